/*
 * Prints the letter once for each address of a chosen range, with the address's values put into
 * its merge fields. The list is read through once to count the addresses and find problems, and
 * again from the start for each letter viewed and for the print run, because a pass only goes
 * forward. One Merge holds what the letters have in common, and both the view and the run make
 * their letters from it. Print options are asked after the range, and the printer is opened only
 * when the run reaches its first address.
 */
#include "editor/commands/mail_merge.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "editor/commands/movement.h"
#include "editor/commands/printing.h"
#include "editor/dialogs/line_input.h"
#include "editor/files/address_list.h"
#include "editor/files/host_steps.h"
#include "editor/text/merge_fill.h"
#include "editor/text/numbers.h"
#include "editor/text/shorten.h"
#include "platform/addresses/address_source.h"
#include "platform/cp437.h"
#include "platform/scan_codes.h"

namespace quarlo {
namespace {

const std::string kListPrompt = "Address list (file or database)-->";
const std::string kFirstPrompt = "First address-->";
const std::string kLastPrompt = "Last address-->";


// One pass over the list.
class AddressPass {
 public:
  // Opens the list at its start. The callback given to the opening answers true once Esc is read
  // from the keyboard, and it takes the keys it polls.
  AddressPass(platform::Programs& programs, platform::Input& input, const std::string& source)
      : file_(WithStep(FailureStep::ReadAddressList,
                       [&] {
                         return programs.OpenAddressList(
                             source, programs.Setting("QUARLO_ADDRESS_CHARSET").value_or(""),
                             [&input] { return Key::FromBytes(input.PollKeyNow()) == key::kEsc; });
                       })),
        stream_(*file_) {}
  AddressRead Next() {
    return WithStep(FailureStep::ReadAddressList, [&] { return stream_.Next(); });
  }

 private:
  // Declared before stream_, which is built on *file_: members are initialised in this order and
  // destroyed in reverse, so the file outlives the stream.
  std::unique_ptr<platform::File> file_;
  AddressStream stream_;
};

// The list as a whole: its field names and how many addresses it has, or
// what is wrong with it.
struct ListSummary {
  std::vector<std::string> names;
  int count = 0;
  std::string problem;
};
// Reads to the end or to the first bad entry. After a bad entry the count covers only the
// addresses before it, so callers test problem before they look at count.
ListSummary Summarise(platform::Programs& programs, platform::Input& input, const std::string& source) {
  ListSummary summary;
  AddressPass pass(programs, input, source);
  for (;;) {
    AddressRead read = pass.Next();
    switch (read.kind) {
      case AddressRead::Kind::Fields:
        summary.names = std::move(read.values);
        break;
      case AddressRead::Kind::Record:
        // The sum is made as a long and checked before it goes back into the int.
        summary.count = CheckWord(static_cast<long>(summary.count) + 1, FailureStep::ReadAddressList);
        break;
      case AddressRead::Kind::End:
        return summary;
      case AddressRead::Kind::Bad:
        summary.problem = read.problem;
        return summary;
    }
  }
}

// The values of address n (1-based) of a list known to hold it.
std::vector<std::string> AddressAt(platform::Programs& programs, platform::Input& input, const std::string& source,
                                   int n) {
  // Opens the list anew for each call and reads up to address n, so a later address takes a longer
  // read.
  AddressPass pass(programs, input, source);
  for (int i = 0;;) {
    AddressRead read = pass.Next();
    // The && lets i grow on records only, so the field names are not counted: for n = 2 the reads
    // Fields, Record, Record return the third. A list that ends early gives no values.
    if (read.kind == AddressRead::Kind::Record && ++i == n) return read.values;
    if (read.kind == AddressRead::Kind::End || read.kind == AddressRead::Kind::Bad) return {};
  }
}

// Everything a letter of the merge is made from.
struct Merge {
  // The letter and the suite settings are borrowed and must outlive the Merge; the other members
  // are its own. It is initialised by position, so a change in the order of members must be made
  // where it is built too.
  const Letter& letter;
  const SuiteConfig& suite;
  SenderFill sender;
  AddressFields parts;
  MergeFields fields;
  std::vector<std::string> names;
  int wrapWidth;

  // Works on a copy of the sender's fill, so nothing of one address is carried into the next
  // letter.
  FormLetterFill FillFor(const std::vector<std::string>& values) const {
    FormLetterFill fill = sender.fill;
    fill.customer = CustomerBlock(parts, values, sender.senderCountry);
    fill.salutation = SalutationName(parts, values);
    return fill;
  }
  // The letter's lines with the address's merge fields filled, a line grown
  // past 79 characters broken onto more.
  template <class F>
  void ForEachLine(const std::vector<std::string>& values, F&& f) const {
    // Fields are filled before the line is broken, since its length is known only with the values
    // in it. Blank lines after the last used one are left out.
    const int last = LastUsedLine(letter);
    for (int i = 1; i <= last; ++i) {
      for (const std::string& line : BreakFilledLine(fields.Fill(TrimTrailingBlanks(letter[i]), values), wrapWidth))
        f(line);
    }
  }
  // Who the letter goes to, for a CUPS job's title.
  std::string Addressee(const std::vector<std::string>& values) const {
    const std::vector<std::string> block = CustomerBlock(parts, values, sender.senderCountry);
    const int company = parts[AddressPart::Company];
    // A negative company index means the list has no such field, and it is tested before it is
    // used as a subscript. The value is put through OneLine to compare it with a line of the
    // block.
    const bool firstIsCompany = company >= 0 && !block.empty() && block[0] == OneLine(values[static_cast<std::size_t>(company)]);
    // Puts the second line before the company: a block starting "Firm", "Ann" gives "Ann, Firm". A
    // block with the company alone gives just that.
    if (block.size() > 1 && firstIsCompany) return block[1] + ", " + block[0];
    return block.empty() ? "" : block[0];
  }
  std::vector<std::pair<std::string, std::string>> NamedValues(const std::vector<std::string>& values) const {
    std::vector<std::pair<std::string, std::string>> named;
    // Stops at the shorter of the two lists, so a name without a value, or a value without a name,
    // is left out.
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) named.emplace_back(names[i], OneLine(values[i]));
    return named;
  }
};

// The printed text of one letter, line by line, as View shows it.
std::vector<std::string> PrintedLines(const Merge& merge, const std::vector<std::string>& values) {
  // Uses default print options, as the user is asked for the real ones only after the range is
  // settled.
  PrintLayout layout(PrintOptions{}, merge.suite.printer, merge.suite.formLetter, true, merge.FillFor(values));
  std::vector<std::string> lines;
  const auto take = [&](const PrintSection& section) {
    for (const PrintPiece& piece : section.pieces) {
      // Line pieces count as text, and so do byte pieces that end in CR LF; other bytes, such as
      // printer control strings without a line end, are not shown. The two bytes of the line end
      // are cut off below.
      const bool line = piece.kind == PrintPiece::Kind::Line ||
                        (piece.kind == PrintPiece::Kind::Bytes && piece.bytes.size() >= 2 &&
                         piece.bytes.compare(piece.bytes.size() - 2, 2, "\r\n") == 0);
      if (line) lines.push_back(piece.bytes.substr(0, piece.bytes.size() - 2));
    }
  };
  // Calls the layout in the same order as the print run does: opening, each line, closing.
  take(layout.Opening());
  merge.ForEachLine(values, [&](const std::string& line) { take(layout.Line(line)); });
  take(layout.Closing());
  return lines;
}

// A range of addresses to print, or nothing to go back.
struct Range {
  int first = 1;
  int last = 1;
};

// V: the merged letter of one address after another in the text area.
std::optional<Range> ViewLetters(Screen& screen, platform::Input& input, platform::Programs& programs,
                                 const Merge& merge, const std::string& source, int count) {
  int shown = 1;
  int top = 0;
  std::vector<std::string> lines = PrintedLines(merge, AddressAt(programs, input, source, shown));
  // The rows above the message row, which keeps the key help.
  const int rows = MessageRow(screen) - 1;
  for (;;) {
    for (int row = 1; row <= rows; ++row) {
      // Rows past the end of the letter come out as blanks. Each row is brought to the full screen
      // width, so nothing of the letter shown before stays behind a shorter line.
      const std::size_t i = static_cast<std::size_t>(top + row - 1);
      std::string text = i < lines.size() ? lines[i] : std::string();
      text.resize(platform::kScreenColumns, ' ');
      PutText(screen, text, row, 1, screen.palette.TextAttribute());
    }
    ShowMessage(screen, "Address " + std::to_string(shown) + " of " + std::to_string(count) +
                            "  PgDn/PgUp: next/previous  Enter: print from here  Esc: back");
    const Key k = WaitKey(screen, input);
    if (k == key::kEsc) return std::nullopt;
    // Enter on address 3 of 10 gives the range 3 to 10.
    if (k == key::kEnter) return Range{shown, count};
    const int step = k == key::Plain(platform::scan::kPgDn) ? 1 : k == key::Plain(platform::scan::kPgUp) ? -1 : 0;
    if (step != 0) {
      // At either end of the list the shown letter stays, and the list is not read again.
      if (shown + step < 1 || shown + step > count) {
        ErrorTone(screen);
        continue;
      }
      shown += step;
      top = 0;
      lines = PrintedLines(merge, AddressAt(programs, input, source, shown));
    } else if (k == key::Plain(platform::scan::kDown)) {
      // Stops when the last line is on the bottom row: 60 lines on 24 rows let top reach 36. The
      // inner max keeps top at 0 for a letter shorter than the screen.
      top = std::min(top + 1, std::max(0, static_cast<int>(lines.size()) - rows));
    } else if (k == key::Plain(platform::scan::kUp)) {
      top = std::max(top - 1, 0);
    }
  }
}

// R: the first and the last address to print; nothing when either answer
// is given up or out of the list.
std::optional<Range> AskRange(Screen& screen, platform::Input& input, int count) {
  const Answer first = AskOnMessageLine(screen, input, kFirstPrompt);
  if (first.cancelled()) return std::nullopt;
  const Answer last = AskOnMessageLine(screen, input, kLastPrompt);
  if (last.cancelled()) return std::nullopt;
  Range range;
  // An empty answer stands for that end of the list: with 10 addresses, empty and 4 give 1 to 4. A
  // first address after the last, such as 8 and 3, gives no range.
  range.first = first.text.empty() ? 1 : ReadTypedNumber(first.text, FailureStep::ReadAddressList);
  range.last = last.text.empty() ? count : ReadTypedNumber(last.text, FailureStep::ReadAddressList);
  if (range.first < 1 || range.last > count || range.first > range.last) return std::nullopt;
  return range;
}

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What the run did, for the last row.
std::string Outcome(const std::vector<platform::PrintReport>& reports, int letters, bool stopped) {
  std::string where;
  // The first report speaks for the whole run, and the number of reports gives the number of PDFs
  // or jobs. Twelve letters in one CUPS job to "office" read "12 letters printed to CUPS office, 1
  // job".
  if (!reports.empty()) {
    const platform::PrintReport& report = reports.front();
    const std::string target = ShortenMiddle(report.target, 34);
    switch (report.where) {
      case platform::PrintReport::Where::kPdfFile:
        where = reports.size() > 1 ? Plural(static_cast<int>(reports.size()), "PDF", "PDFs") + " from " + target
                                   : target;
        break;
      case platform::PrintReport::Where::kCups:
        where = "CUPS" + (report.target.empty() ? std::string() : " " + target) + ", " +
                Plural(static_cast<int>(reports.size()), "job", "jobs");
        break;
      case platform::PrintReport::Where::kFile:
      case platform::PrintReport::Where::kCommand:
        where = target;
        break;
    }
  }
  return (stopped ? "Stopped: " : "") + Plural(letters, "letter", "letters") + " printed to " + where;
}

// The run: each address of the range as one letter.
class MergeRun {
 public:
  MergeRun(Screen& screen, platform::Input& input, platform::Printers& printers, platform::Programs& programs,
           const Merge& merge, const PrintOptions& options, const std::string& letterName)
      : screen_(screen),
        input_(input),
        printers_(printers),
        programs_(programs),
        merge_(merge),
        options_(options),
        letterName_(letterName),
        setup_(printers.Printer()) {}

  // Prints the range; the row-25 message says what went where.
  std::string Print(const std::string& source, const Range& range, int count) {
    // A new pass, so the addresses before the range are read again and skipped. n is the place in
    // the whole list, while printed counts the letters of this run.
    AddressPass pass(programs_, input_, source);
    int n = 0;
    int printed = 0;
    bool stopped = false;
    std::unique_ptr<platform::PrintRun> run;
    for (;;) {
      AddressRead read = pass.Next();
      if (read.kind == AddressRead::Kind::Bad) throw Failure{FailureStep::ReadAddressList, dos_error::kInputPastEnd, read.problem};
      if (read.kind == AddressRead::Kind::End) break;
      // n grows on records only, because || stops at the first true test. For the range 3 to 5,
      // the first two records make n 1 and 2 and are passed over.
      if (read.kind != AddressRead::Kind::Record || ++n < range.first) continue;
      ShowMessage(screen_, "Letter " + std::to_string(n) + " of " + std::to_string(count) + " (Esc stops)");
      const std::vector<std::string>& values = read.values;
      // Either each letter gets a printer run of its own, or one run opened at the first letter
      // takes them all. In the first case the run before is finished, and its report kept, before
      // the next is opened.
      if (!run || setup_.runPerLetter) {
        if (run) reports_.push_back(run->Finish());
        const std::string addressee = merge_.Addressee(values);
        // Letter "offer" to "Ann" gets the title "offer - Ann" when each letter has its own run.
        // An unnamed letter then takes the addressee alone, and a shared run the letter's name
        // alone.
        const std::string title =
            setup_.runPerLetter && !addressee.empty() ? letterName_ + (letterName_.empty() ? "" : " - ") + addressee : letterName_;
        run = printers_.OpenPrinter(
            {title, LetterPdfName(merge_.suite, letterName_), options_.letterhead, n, merge_.NamedValues(values)},
            [this] { return Key::FromBytes(input_.PollKeyNow()) == key::kEsc; },
            [this](const platform::RenderProgress& progress) { ShowRenderProgress(screen_, progress); });
      } else if (!SendSection(screen_, input_, *run, ControlBytes(merge_.suite.printer.pageBreak), false) ||
                 (options_.singleSheet && !AskNextSheet(screen_, input_))) {
        stopped = true;
        break;
      }
      PrintLayout layout(options_, merge_.suite.printer, merge_.suite.formLetter, true, merge_.FillFor(values));
      // Each letter starts the printer afresh (control string 3): a
      // rendered run lays out each letter from there as a letter of its own.
      bool going = Send(*run, layout.Opening());
      // Once a send fails, going stays false and the remaining lines are walked through without
      // being sent.
      merge_.ForEachLine(values, [&](const std::string& line) { going = going && Send(*run, layout.Line(line)); });
      if (going) going = Send(*run, layout.Closing());
      ++printed;
      // Ends at the last address without reading further in the list. Esc is not looked for after
      // that letter, as there is nothing left to stop.
      if (!going || n >= range.last) {
        stopped = !going;
        break;
      }
      if (EscTyped()) {
        stopped = true;
        break;
      }
    }
    // There is no run if the list ended before the first address of the range. A stopped run is
    // finished as well, so its report reaches the outcome.
    if (run) {
      // The form feed goes into the run and so has to be asked for before Finish. Rendered and
      // stopped runs skip it.
      if (!setup_.rendered && !stopped)
        AskFormFeed(screen_, input_, *run, PrintLayout(options_, merge_.suite.printer, merge_.suite.formLetter, true));
      ClearMessageLine(screen_);
      ShowMessage(screen_, "Finishing the run...");
      reports_.push_back(run->Finish());
    }
    return Outcome(reports_, printed, stopped);
  }

 private:
  bool Send(platform::PrintRun& run, const PrintSection& section) {
    return SendSection(screen_, input_, run, section, options_.singleSheet);
  }
  // Esc stops the run after the letter being printed; other keys are dropped.
  bool EscTyped() {
    // Reads the waiting keys until one is Esc or none is left, so keys typed during a letter do
    // not pile up for later prompts.
    for (std::string k = input_.PollKeyNow(); !k.empty(); k = input_.PollKeyNow())
      if (Key::FromBytes(k) == key::kEsc) return true;
    return false;
  }

  // The references are borrowed for the length of the run; setup_ is read once at construction, so
  // every letter is handled by the same printer setup.
  Screen& screen_;
  platform::Input& input_;
  platform::Printers& printers_;
  platform::Programs& programs_;
  const Merge& merge_;
  const PrintOptions& options_;
  const std::string& letterName_;
  const platform::PrinterSetup setup_;
  // One report for each finished printer run, in order; Outcome reads them at the end.
  std::vector<platform::PrintReport> reports_;
};

// A problem shown on the last row with a tone; editing goes on.
Next Report(Screen& screen, platform::Input& input, const Letter& letter, View& view, TypingModes& modes,
            const std::string& problem) {
  // The letter is redrawn and editing resumed first, so the note appears over the editing screen.
  // With that already done, the return goes to the edit loop and not to ResumeEditing.
  RedrawTextArea(screen, letter, view);
  ResumeEditing(screen, input, letter, view, modes);
  ErrorTone(screen);
  ShowNoteUntilKey(screen, ShortenMiddle(problem, 79));
  MakeTextColoursCurrent(screen);
  return Next::EditLoop;
}

}  // namespace

Next MergeWithAddressList(Screen& screen, platform::Input& input, platform::Clock& clock,
                          platform::UserFiles& userFiles, platform::Printers& printers, platform::Programs& programs,
                          const Letter& letter, View& view, TypingModes& modes, const SuiteConfig& suite,
                          MergeState& state, const std::string& letterName) {
  // The setting goes before the list used last. The password is taken out here, so it is neither
  // shown in the field nor offered.
  const std::string given = platform::addresses::WithoutPassword(programs.Setting("QUARLO_ADDRESSES").value_or(""));
  const std::string offered = given.empty() ? state.lastList : given;
  BeginMessageLine(screen);
  screen.display.Print(kListPrompt);
  const auto [row, column] = screen.display.Cursor();
  // Cuts the name to fit the row: with the cursor at column 35, 43 characters are shown. The max
  // keeps a negative width from turning into a huge size_t.
  screen.display.Print(offered.substr(0, static_cast<std::size_t>(std::max(0, 78 - column))));
  // Back to the start of the field, so that typing begins over the offered name.
  screen.display.Locate(row, column);
  const Answer answer = ReadInputLine(screen, input, offered, OfferedText::ReplacedByTyping);
  if (answer.cancelled() || answer.text.empty()) return Next::ResumeEditing;
  // The field shows what fits of a long name offered; Enter takes it whole.
  const std::string source =
      !offered.empty() && offered.compare(0, answer.text.size(), answer.text) == 0 ? offered : answer.text;
  // Kept before the list is read, so the name is offered again even if reading it fails. The full
  // source, with any password in it, lives only as long as this command.
  state.lastList = platform::addresses::WithoutPassword(source);

  ShowMessage(screen, "Reading the address list...");
  const ListSummary summary = Summarise(programs, input, source);
  if (!summary.problem.empty()) return Report(screen, input, letter, view, modes, summary.problem);
  if (summary.count == 0) return Report(screen, input, letter, view, modes, "The address list holds no address");
  SenderFill sender = FillFromSender(programs, clock, userFiles);
  if (!sender.problem.empty()) return Report(screen, input, letter, view, modes, sender.problem);
  // Set once for the whole merge, so the view and every letter carry the same date even when the
  // run passes midnight. A date from the sender's own data is left alone.
  if (!sender.fill.date) sender.fill.date = LongDateToday(programs, clock);
  // sender is moved from here and must not be used below.
  const Merge merge{letter, suite, std::move(sender), FindAddressFields(summary.names), MergeFields(summary.names),
                    summary.names, modes.wrapWidth};

  // A merge field that no field of the list has is named before anything is printed.
  std::vector<std::string_view> lines;
  for (int i = 1; i <= LastUsedLine(letter); ++i) lines.push_back(letter[i]);
  if (const std::string unknown = merge.fields.FirstUnknown(lines); !unknown.empty()) {
    ErrorTone(screen);
    ShowMessage(screen, ShortenMiddle("No field \"" + unknown + "\" in the list: it stays as it is  [Enter]=Go on  [Esc]=Abort", 79));
    // Esc gives up; any other key goes on, with the unknown field left in the text.
    if (WaitKey(screen, input) == key::kEsc) {
      RedrawTextArea(screen, letter, view);
      return Next::ResumeEditing;
    }
  }

  std::optional<Range> range;
  // Comes back to the question until there is a range: leaving the view with Esc, or a refused
  // range, leaves it empty.
  while (!range) {
    ShowMessage(screen, std::to_string(summary.count) + " addresses: [Enter]=Print all  [V]iew  [R]ange  [Esc]=Abort");
    const Key k = WaitKey(screen, input).upper();
    if (k == key::kEsc) {
      RedrawTextArea(screen, letter, view);
      return Next::ResumeEditing;
    }
    if (k == key::kEnter) range = Range{1, summary.count};
    if (k == key::Char('V')) {
      range = ViewLetters(screen, input, programs, merge, source, summary.count);
      RedrawTextArea(screen, letter, view);
    }
    if (k == key::Char('R')) {
      range = AskRange(screen, input, summary.count);
      if (!range) ErrorTone(screen);
    }
  }

  const std::optional<PrintOptions> options = AskPrintOptions(screen, input);
  // Drawn before the answer is tested, so the letter is back on the screen whether the user goes
  // on or gives up.
  RedrawTextArea(screen, letter, view);
  if (!options) return Next::ResumeEditing;
  const std::string outcome = WithStep(FailureStep::PrinterOutput, [&] {
    return MergeRun(screen, input, printers, programs, merge, *options, letterName)
        .Print(source, *range, summary.count);
  });
  RedrawTextArea(screen, letter, view);
  return ResumeEditingWithNote(screen, input, letter, view, modes, ShortenMiddle(outcome, 79));
}

}  // namespace quarlo

#include "editor/commands/printing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "editor/commands/sender_fill.h"
#include "editor/dialogs/open_retry.h"
#include "editor/commands/movement.h"
#include "editor/dialogs/line_input.h"
#include "editor/files/host_steps.h"
#include "editor/files/letter_files.h"
#include "editor/files/record_reader.h"
#include "editor/text/numbers.h"
#include "editor/text/shorten.h"
#include "platform/scan_codes.h"

namespace quarlo {
namespace {

const std::string kPageLengthPrompt = "Enter the page length (Standard paper is 66 lines)->";
const std::string kStoredLetterPrompt = "Enter name of stored letter-->";
const std::string kOptionsPrompt =
    "[Enter]=Print  [Esc]=Abort  [0,1-9]=Tab Right  [S]=Single Sheet  [L]=Letterhead";
const std::string kNextSheetPrompt = "Press [Enter] when next page ready, or [Esc] to abort";
const std::string kStopPrompt = "Stop printing (Y/N)? ";
const std::string kFormFeedPrompt = "Press [F] for FormFeed or any key to continue";
const std::string kPreviewKeys = "  [PgDn]/[PgUp]=Page  [Esc]=Back to the options";
constexpr int kPaperAttribute = 0x70;  // black on grey: the sheet of a preview
constexpr std::size_t kMessageWidth = 79;

// A prompt printed from column 1 of the message line; the cursor stays after it.
void Prompt(Screen& screen, const std::string& text) {
  BeginMessageLine(screen);
  screen.display.Print(text);
}

const char* FlagLabel(bool on) { return on ? "YES" : "NO "; }

void ShowOptionsRow(Screen& screen, const PrintOptions& options) {
  // The row above the message row.
  const int row = MessageRow(screen) - 1;
  PutText(screen, kBlankRow, row, 1, screen.palette.TextAttribute());
  screen.display.SetCursorVisible(false);
  screen.display.Locate(row, 1);
  struct Piece {
    int foreground;
    std::string text;
  };
  // The labels grey, the values red.
  using namespace pc_colour;
  const Piece pieces[] = {
      {kLightGrey, "Space to Tab Right: "}, {kLightRed, FormatPrintedNumber(options.tabRight)},
      {kLightGrey, "  Single Sheet: "},     {kLightRed, FlagLabel(options.singleSheet)},
      {kLightGrey, "  Letterhead: "},       {kLightRed, FlagLabel(options.letterhead)},
  };
  for (const Piece& piece : pieces) {
    screen.display.SetPrintForeground(piece.foreground);
    screen.display.Print(piece.text);
  }
  screen.display.SetPrintForeground(kWhite);
}

}  // namespace

void ShowPreview(Screen& screen, platform::Input& input, const platform::print::PageLayout& pages) {
  const int rows = MessageRow(screen) - 1;
  const int count = static_cast<int>(pages.pages.size());
  for (int page = 0;;) {
    const std::vector<std::string> picture = platform::print::PagePicture(pages, static_cast<std::size_t>(page), rows);
    const int column = std::max(1, (static_cast<int>(kBlankRow.size()) - static_cast<int>(picture.front().size())) / 2 + 1);
    MakeTextColoursCurrent(screen);
    for (int row = 1; row <= rows; ++row) {
      PutText(screen, kBlankRow, row, 1, screen.palette.TextAttribute());
      PutText(screen, picture[static_cast<std::size_t>(row - 1)], row, column, kPaperAttribute);
    }
    ClearMessageLine(screen);
    ShowMessage(screen, "Page " + std::to_string(page + 1) + " of " + std::to_string(count) + kPreviewKeys);
    screen.display.SetCursorVisible(false);
    const Key typed = WaitKey(screen, input);
    if (typed == key::kEsc) return;
    if (typed == key::Plain(platform::scan::kPgDn) && page + 1 < count) ++page;
    if (typed == key::Plain(platform::scan::kPgUp) && page > 0) --page;
  }
}

std::optional<PrintOptions> AskPrintOptions(Screen& screen, platform::Input& input, const PrintPreview& preview) {
  PrintOptions options;
  for (;;) {
    ShowOptionsRow(screen, options);
    Prompt(screen, kOptionsPrompt);
    const Key k = WaitKey(screen, input).upper();
    if (k == key::kEsc) return std::nullopt;
    if (k == key::kEnter) return options;
    if (k == key::Char('V') && preview) preview(options);
    const std::optional<int> digit = k.digit();
    if (digit == 0) {
      options.tabRight = 1;
    } else if (digit) {
      options.tabRight = CheckWord(static_cast<long>(options.tabRight) + *digit, FailureStep::PrintOptions);
    } else if (k == key::Char('S')) {
      options.singleSheet = !options.singleSheet;
    } else if (k == key::Char('L')) {
      options.letterhead = !options.letterhead;
    }
  }
}

namespace {

// Asks on the message line and puts the print cursor back where the
// scrolling display goes on.
template <class Ask>
auto AskDuringRun(Screen& screen, Ask ask) {
  const auto [row, column] = screen.display.Cursor();
  const auto answer = ask();
  screen.display.Locate(row, column);
  return answer;
}

// Esc typed while the run goes on asks whether to stop it; true for Y. Any
// other key is read here and dropped.
bool UserStopsRun(Screen& screen, platform::Input& input) {
  if (Key::FromBytes(input.PollKeyNow()) != key::kEsc) return false;
  return AskDuringRun(screen,
                      [&] { return AskYesNo(screen, input, kStopPrompt, OtherKeys::MeanNo, QuestionShown::AsPrompt); });
}

// The lines to print: the letter in the editor up to its last used line, or
// every record of a stored letter.
class LineSource {
 public:
  explicit LineSource(const Letter& letter) : letter_(letter), last_(LastUsedLine(letter)) {}
  // Every record of a stored letter is printed; the byte limit is on one
  // line, and a line that never ends within it ends the letter.
  LineSource(const Letter& letter, std::unique_ptr<platform::File> file)
      : letter_(letter),
        file_(std::move(file)),
        reader_(std::make_unique<RecordReader>(*file_, std::numeric_limits<std::uint64_t>::max())) {}
  // The next line; nothing after the last.
  std::optional<std::string> Next() {
    if (!reader_) {
      if (i_ > last_) return std::nullopt;
      return std::string(letter_[i_++]);
    }
    if (cut_) return std::nullopt;
    std::optional<std::string> line =
        WithStep(FailureStep::ReadStoredLetter, [&] { return reader_->Next(kTextFileByteLimit); });
    cut_ = line && reader_->continued();
    return line;
  }

 private:
  const Letter& letter_;
  std::unique_ptr<platform::File> file_;
  std::unique_ptr<RecordReader> reader_;
  int last_ = 0;
  int i_ = 1;
  bool cut_ = false;
};

}  // namespace

platform::print::LinePart LinePartOf(PrintPart part) {
  using platform::print::LinePart;
  switch (part) {
    case PrintPart::Date:
      return LinePart::kDate;
    case PrintPart::Sender:
      return LinePart::kSender;
    case PrintPart::Customer:
      return LinePart::kCustomer;
    case PrintPart::Text:
      break;
  }
  return LinePart::kText;
}

RunBytes BytesOf(const PrintSection& run) {
  RunBytes out;
  for (const PrintPiece& piece : run.pieces) {
    const std::size_t begin = out.bytes.size();
    out.bytes += piece.bytes;
    const platform::print::LinePart part = LinePartOf(piece.part);
    if (piece.kind == PrintPiece::Kind::Line && part != platform::print::LinePart::kText)
      out.marks.push_back({part, begin, out.bytes.size()});
  }
  return out;
}

std::string RunMessage(const platform::PrintReport& report) {
  using Where = platform::PrintReport::Where;
  std::string said;
  std::string target = report.target;
  if (report.where == Where::kPdfFile || report.where == Where::kCups) {
    said = "Printed " + std::to_string(report.pages) + (report.pages == 1 ? " page to " : " pages to ");
    if (report.where == Where::kCups) said += target.empty() ? "CUPS' default queue" : "CUPS queue ";
  } else {
    std::string count = std::to_string(report.bytes);
    for (int at = static_cast<int>(count.size()) - 3; at > 0; at -= 3) count.insert(static_cast<std::size_t>(at), ",");
    said = "Sent " + count + (report.bytes == 1 ? " byte to " : " bytes to ");
    if (report.where == Where::kCommand) target = "|" + target;
  }
  return said + ShortenMiddle(target, kMessageWidth - std::min(said.size(), kMessageWidth));
}

std::string RenderProgressText(const platform::RenderProgress& progress) {
  if (progress.pages <= 0) return "Making the PDF (Esc stops)";
  const int page = std::min(progress.pagesDone + 1, progress.pages);
  return "Making the PDF: page " + std::to_string(page) + " of " + std::to_string(progress.pages) + " (Esc stops)";
}

void ShowRenderProgress(Screen& screen, const platform::RenderProgress& progress) {
  ShowMessage(screen, RenderProgressText(progress));
}

bool SendSection(Screen& screen, platform::Input& input, platform::PrintRun& printer, const PrintSection& section,
                 bool singleSheet) {
  for (const PrintPiece& piece : section.pieces) {
    if (piece.kind == PrintPiece::Kind::Bytes) printer.Write(piece.bytes);
    if (piece.kind == PrintPiece::Kind::Line) printer.WritePart(LinePartOf(piece.part), piece.bytes);
    if (piece.kind == PrintPiece::Kind::PageEnd && singleSheet && !AskNextSheet(screen, input)) return false;
  }
  if (section.fault) throw *section.fault;
  return true;
}

bool AskNextSheet(Screen& screen, platform::Input& input) {
  return AskDuringRun(screen, [&] {
    Prompt(screen, kNextSheetPrompt);
    return WaitKey(screen, input) != key::kEsc;
  });
}

void AskFormFeed(Screen& screen, platform::Input& input, platform::PrintRun& printer, const PrintLayout& layout) {
  ClearMessageLine(screen);
  Prompt(screen, kFormFeedPrompt);
  if (WaitKey(screen, input).upper() == key::Char('F')) SendSection(screen, input, printer, layout.FormFeed(), false);
}

namespace {

// One print run on its open printer: sends what the layout gives, echoes
// the letter's lines, and asks where the run waits or may stop.
class PrintRun {
 public:
  // rendered: the run is put on pages (PDF, CUPS), whose last page ends
  // anyway, so there is no form feed to ask for.
  PrintRun(Screen& screen, platform::Input& input, platform::PrintRun& printer, const SuiteConfig& suite,
           const PrintOptions& options, PrintSource kind, FormLetterFill fill, bool rendered)
      : screen_(screen),
        input_(input),
        printer_(printer),
        options_(options),
        rendered_(rendered),
        layout_(options, suite.printer, suite.formLetter, kind == PrintSource::FormLetter, std::move(fill)) {}

  // The lines come from openSource, opened once the run has begun.
  void Body(const std::function<LineSource()>& openSource) {
    Send(layout_.Opening());
    LineSource source = openSource();
    bool firstLine = true;
    while (const std::optional<std::string> next = source.Next()) {
      const std::string& line = *next;
      if (!Send(layout_.Line(line))) return;
      // Each line below the previous one; at the last text row the rows above scroll.
      if (!firstLine) screen_.display.PrintNewLine();
      firstLine = false;
      screen_.display.Print(line);
      if (UserStopsRun(screen_, input_)) return;
    }
    Send(layout_.Closing());
    if (!rendered_) AskFormFeed(screen_, input_, printer_, layout_);
  }

 private:
  // False when the user gives up at the next sheet.
  bool Send(const PrintSection& section) {
    return SendSection(screen_, input_, printer_, section, options_.singleSheet);
  }

  Screen& screen_;
  platform::Input& input_;
  platform::PrintRun& printer_;
  const PrintOptions& options_;
  const bool rendered_;
  PrintLayout layout_;
};

}  // namespace

std::string LetterPdfName(const SuiteConfig& suite, const std::string& letterName) {
  if (letterName.empty()) return suite.letterDirectory + "LETTER.pdf";
  const std::string path = ResolveLetterPath(suite, letterName);
  const std::size_t dot = path.rfind('.'), directory = path.find_last_of("\\/:");
  const bool extension = dot != std::string::npos && (directory == std::string::npos || dot > directory);
  return (extension ? path.substr(0, dot) : path) + ".pdf";
}

namespace {

// A run writes its lines over the text area; however it ends (done,
// stopped or failed), the letter around the cursor is shown again before
// editing goes on, so that the screen shows where the cursor is.
class TextAreaAfterRun {
 public:
  TextAreaAfterRun(Screen& screen, const Letter& letter, const View& view)
      : screen_(screen), letter_(letter), view_(view) {}
  ~TextAreaAfterRun() { RedrawTextArea(screen_, letter_, view_); }
  TextAreaAfterRun(const TextAreaAfterRun&) = delete;
  TextAreaAfterRun& operator=(const TextAreaAfterRun&) = delete;

 private:
  Screen& screen_;
  const Letter& letter_;
  const View& view_;
};

}  // namespace

Next Print(Screen& screen, platform::Input& input, platform::Clock& clock, platform::Files& files,
           platform::UserFiles& userFiles, platform::Printers& printers, platform::Programs& programs,
           const Letter& letter, View& view, TypingModes& modes, const SuiteConfig& suite,
           const std::string& letterName, PrintSource source) {
  std::string storedName;
  if (source == PrintSource::Stored) {
    const Answer answer = AskOnMessageLine(screen, input, kStoredLetterPrompt);
    if (answer.cancelled()) return Next::ResumeEditing;
    storedName = answer.text;
  }
  // A form letter takes the date and the sender from the sender file when there is one.
  FormLetterFill fill;
  if (source == PrintSource::FormLetter) {
    const SenderFill sender = FillFromSender(programs, clock, userFiles);
    if (!sender.problem.empty()) {
      ErrorTone(screen);
      ShowNoteUntilKey(screen, ShortenMiddle(sender.problem, 79));
      RedrawTextArea(screen, letter, view);
      return Next::ResumeEditing;
    }
    fill = sender.fill;
  }
  const platform::PrinterSetup setup = printers.Printer();
  const auto openSource = [&] {
    if (storedName.empty()) return LineSource(letter);
    return LineSource(
        letter, OpenWithRetry(screen, input, files, letter, view, ResolveLetterPath(suite, storedName), storedName));
  };
  const auto preview = [&](const PrintOptions& chosen) {
    // The run laid out as it would be sent, without sending it.
    std::vector<std::string> lines;
    LineSource lineSource = openSource();
    while (std::optional<std::string> line = lineSource.Next()) lines.push_back(std::move(*line));
    const RunBytes run =
        BytesOf(LayOutRun(lines, chosen, suite.printer, suite.formLetter, source == PrintSource::FormLetter, fill));
    platform::print::LayoutOptions layout = setup.layout;
    layout.letterhead = chosen.letterhead;
    ShowPreview(screen, input, platform::print::LayOut(platform::print::ReadEscP(run.bytes, run.marks), layout));
    RedrawTextArea(screen, letter, view);
  };
  const std::optional<PrintOptions> options =
      AskPrintOptions(screen, input, setup.rendered ? PrintPreview(preview) : nullptr);
  if (!options) {
    RedrawTextArea(screen, letter, view);
    return Next::ResumeEditing;
  }
  platform::PrintReport report{};
  {
  const TextAreaAfterRun textAreaBack(screen, letter, view);
  MakeTextColoursCurrent(screen);
  screen.display.ClearScreen();
  const std::string notice = "Now printing " + ShortenMiddle(storedName, 60);
  ClearMessageLine(screen);
  ShowMessage(screen, notice);
  MakeTextColoursCurrent(screen);
  screen.display.Locate(1, 1);
  WithStep(FailureStep::PrinterOutput, [&] {
    // The run is titled with the letter it prints (a PDF's title, a CUPS
    // job's name). A printer that makes the run wait (a full pipe, a command
    // still busy) is watched the same way as the lines.
    const std::string title = storedName.empty() ? letterName : storedName;
    std::unique_ptr<platform::PrintRun> printer = printers.OpenPrinter(
        {title, LetterPdfName(suite, title), options->letterhead, 0, {}},
        [&screen, &input] { return UserStopsRun(screen, input); },
        [&screen](const platform::RenderProgress& progress) { ShowRenderProgress(screen, progress); });
    PrintRun(screen, input, *printer, suite, *options, source, fill, setup.rendered).Body(openSource);
    // The run is over (also when stopped): the spooler's status is checked
    // here, which may mean waiting for it; the notice says what goes on
    // instead of the question answered last.
    ClearMessageLine(screen);
    ShowMessage(screen, notice);
    report = printer->Finish();
  });
  }
  // Where the run went, until the next key.
  return ResumeEditingWithNote(screen, input, letter, view, modes, RunMessage(report));
}

Next AskPageLength(Screen& screen, platform::Input& input, PrintSettings& print) {
  const Answer answer = AskOnMessageLine(screen, input, kPageLengthPrompt);
  if (!answer.cancelled() && !answer.text.empty()) print.pageLength = ReadTypedNumber(answer.text, FailureStep::AskPageLength);
  return Next::RunMenu;
}

}  // namespace quarlo

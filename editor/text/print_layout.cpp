/*
 * Lays out a letter as sections of print pieces: raw bytes, text lines and page ends. Opening,
 * then Line for each line of the letter, then Closing share a running count of the lines on the
 * page, so they must be called in that order, as LayOutRun does. A Failure on the way does not
 * leave the section being built: it becomes that section's fault, and the pieces made before it
 * are kept.
 */
#include "editor/text/print_layout.h"

#include <algorithm>

#include "editor/text/letter.h"
#include "editor/text/numbers.h"
#include "platform/dos_errors.h"

namespace quarlo {
namespace {

const std::string kCrLf = "\r\n";
const std::string kDatePlaceholder = "DATE OF LETTER";
const std::string kSenderPlaceholder = "YOUR NAME AND ADDRESS HERE";
const std::string kCustomerPlaceholder = "CUSTOMER'S NAME AND ADDRESS HERE";
constexpr int kAddressLines = 5;
// Closing picks the signature and the enclosures by their places 4 and 6, so adding or moving a
// line means changing those indexes.
const char* const kClosingLines[] = {
    "", "", "", "", "YOUR CUSTOM SIGNED BY", "", "ENCLOSED:  YOUR LIST OF ENCLOSED ITEMS", "",
};

}  // namespace

// Builds one section; a Failure thrown while building it becomes its fault.
struct PrintLayout::Out {
  PrintSection section;
  void Bytes(std::string bytes) { section.pieces.push_back({PrintPiece::Kind::Bytes, std::move(bytes)}); }
  void Line(std::string bytes, PrintPart part = PrintPart::Text) {
    section.pieces.push_back({PrintPiece::Kind::Line, std::move(bytes), part});
  }
  // The valid bytes in front of a bad number are taken over first; only then does the throw end
  // the section.
  void Control(const std::string& controlString) {
    PrintSection bytes = ControlBytes(controlString);
    for (PrintPiece& piece : bytes.pieces) section.pieces.push_back(std::move(piece));
    if (bytes.fault) throw *bytes.fault;
  }
  template <class F>
  static PrintSection Build(F&& f) {
    Out out;
    try {
      f(out);
    } catch (const Failure& failure) {
      out.section.fault = failure;
    }
    // A member of a local object is not moved by a plain return, so without std::move the pieces
    // would be copied.
    return std::move(out.section);
  }
};

std::string PrintSection::Bytes() const {
  std::string bytes;
  for (const PrintPiece& piece : pieces) bytes += piece.bytes;
  return bytes;
}

PrintSection ControlBytes(const std::string& controlString) {
  PrintSection out;
  // The added colon ends the last number, so the loop needs no special case: "27:69" gives the
  // bytes 27 and 69. A part without a number reads as 0 and gives a zero byte.
  std::string rest = controlString + ":";
  for (auto colon = rest.find(':'); colon != std::string::npos; colon = rest.find(':')) {
    const double value = RoundHalfEven(LeadingNumber(rest.substr(0, colon)));
    // Rounding comes first, so 255.4 passes as 255 and 255.5 fails as 256.
    if (!(value >= 0 && value <= 255)) {
      out.fault = Failure{FailureStep::SendControlString, dos_error::kIllegalFunctionCall};
      break;
    }
    out.pieces.push_back({PrintPiece::Kind::Bytes, std::string(1, static_cast<char>(static_cast<int>(value)))});
    rest.erase(0, colon + 1);
  }
  return out;
}

namespace {

// A text line: tabRight - 1 blanks, the text, CR LF.
std::string TextLine(const PrintOptions& options, const std::string& text) {
  // An empty text gets no indent. The max keeps a tabRight of 0 or less from becoming a huge count
  // in the string constructor.
  const std::string indent = text.empty() ? "" : std::string(std::max(0, options.tabRight - 1), ' ');
  return indent + text + kCrLf;
}

// Lines holding one blank, n of them (0 counts as 1, negative prints
// nothing); the n used.
int BlankLineCount(int n) { return n == 0 ? 1 : n; }
// Has to stand after kCrLf, since constants of one file are initialised in the order they are
// written.
const std::string kBlankPrintedLine = " " + kCrLf;

// The number at the start of a setting; text without one counts 0.
int SettingCount(const std::string& setting) { return ReadTypedNumber(setting, FailureStep::PrinterOutput); }

// Adds in long so that the sum is checked before it is narrowed; an overflow becomes the section's
// fault through Build.
int AddLines(int count, int n) { return CheckWord(static_cast<long>(count) + n, FailureStep::PrinterOutput); }

}  // namespace

PrintSection PrintLayout::Opening() {
  return Out::Build([&](Out& out) {
    out.Control(printer_.startOfRun);
    if (printer_.emphasisOn) out.Control(printer_.emphasis);
    // An ordinary letter gets only the printer's start strings.
    if (!formLetter_) return;
    struct Block {
      // A reference into the settings, which is fine because the blocks live only during this
      // call.
      const std::string& linesBefore;
      std::vector<std::string> lines;
      PrintPart part;
    };
    // In print order. A placeholder stands in only where the fill has no value; a customer block
    // that is set but empty prints no lines, though the blank lines before it remain.
    const Block blocks[] = {
        {settings_.linesBeforeDate, {fill_.date.value_or(kDatePlaceholder)}, PrintPart::Date},
        {settings_.linesBeforeSender,
         fill_.sender.value_or(std::vector<std::string>(kAddressLines, kSenderPlaceholder)), PrintPart::Sender},
        {settings_.linesBeforeCustomer,
         fill_.customer.value_or(std::vector<std::string>(kAddressLines, kCustomerPlaceholder)), PrintPart::Customer},
    };
    for (const Block& block : blocks) {
      // Letterhead paper carries the sender already.
      if (options_.letterhead && block.part == PrintPart::Sender) continue;
      const int n = BlankLineCount(SettingCount(block.linesBefore));
      for (int i = 0; i < n; ++i) out.Bytes(kBlankPrintedLine);
      // A negative setting prints no blank lines but is still added, which lowers the count.
      pageLines_ = AddLines(pageLines_, n);
      for (const std::string& line : block.lines) out.Line(TextLine(options_, line), block.part);
      pageLines_ = AddLines(pageLines_, static_cast<int>(block.lines.size()));
    }
    const int n = BlankLineCount(SettingCount(settings_.linesBeforeSalutation));
    for (int i = 0; i < n; ++i) out.Bytes(kBlankPrintedLine);
    pageLines_ = AddLines(pageLines_, n);
    // The salutation and the blank line after it are not counted.
    out.Line(TextLine(options_, settings_.salutationWord + " " + fill_.salutation.value_or("SALUTATION") +
                                     settings_.salutationText));
    out.Bytes(kBlankPrintedLine);
  });
}

PrintSection PrintLayout::Line(std::string_view line) {
  return Out::Build([&](Out& out) {
    pageLines_ = AddLines(pageLines_, 1);
    // The check comes before the line is written, so the line that passes the limit is printed
    // after the page break.
    if (pageLines_ > options_.BodyLimit()) {
      out.Control(printer_.pageBreak);
      pageLines_ = 0;
      out.section.pieces.push_back({PrintPiece::Kind::PageEnd, {}});
    }
    // A blank line is trimmed to nothing and so goes out as a bare CR LF without an indent.
    out.Line(TextLine(options_, TrimTrailingBlanks(line)));
  });
}

PrintSection PrintLayout::Closing() {
  return Out::Build([&](Out& out) {
    if (!formLetter_) return;
    for (const char* text : kClosingLines) {
      std::string line = text;
      if (line == kClosingLines[4] && fill_.signature) line = *fill_.signature;
      // Enclosures that are set but empty print a blank line instead of the placeholder, so the
      // closing keeps its number of lines.
      if (line == kClosingLines[6] && fill_.enclosures)
        line = fill_.enclosures->empty() ? "" : "Enclosures: " + *fill_.enclosures;
      out.Line(TextLine(options_, line));
    }
  });
}

PrintSection PrintLayout::FormFeed() const {
  return Out::Build([&](Out& out) { out.Control(printer_.pageBreak); });
}

PrintSection LayOutRun(std::span<const std::string> lines, const PrintOptions& options,
                       const PrinterStrings& printer, const FormLetterSettings& settings, bool formLetter,
                       const FormLetterFill& fill) {
  PrintLayout layout(options, printer, settings, formLetter, fill);
  PrintSection run;
  // Takes over a section's pieces even when it has a fault, so the run holds everything up to the
  // failing place. The result false tells the caller to stop.
  auto add = [&](PrintSection section) {
    for (PrintPiece& piece : section.pieces) run.pieces.push_back(std::move(piece));
    run.fault = section.fault;
    return !run.fault;
  };
  if (!add(layout.Opening())) return run;
  for (const std::string& line : lines)
    if (!add(layout.Line(line))) return run;
  // The result can be ignored, since nothing follows and add has already stored a fault in run.
  add(layout.Closing());
  return run;
}

}  // namespace quarlo

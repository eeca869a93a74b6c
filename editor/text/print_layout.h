#pragma once
// What a print run sends, laid out from the letter's lines, the run's
// options, the printer's control strings and the form-letter settings: the
// bytes of each printed line with its indent, the control strings as bytes,
// and where the pages break. No host: the print command sends, echoes and
// asks; a run per address is this layout once per address.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text/flow.h"

namespace quarlo {

// What the session keeps of printing.
struct PrintSettings {
  int pageLength = 66;  // shown on the status page only
};

// The options of one run, as the options dialogue sets them.
struct PrintOptions {
  int tabRight = 1;  // the left indent is tabRight - 1 blanks
  bool singleSheet = false;
  bool letterhead = false;  // no sender block, 47 lines a page
  int BodyLimit() const { return letterhead ? 47 : 57; }
};

// The printer control strings a run sends: numbers separated by colons, each
// one byte ("27:64" is ESC @).
struct PrinterStrings {
  std::string startOfRun;   // string 3
  std::string pageBreak;    // string 4
  std::string emphasis;     // string 5
  bool emphasisOn = false;  // string 6 is "Y"
};

// The texts and blank-line counts of the form-letter blocks. The counts are
// kept as written; a run reads their numbers.
struct FormLetterSettings {
  std::string salutationText;         // slot 1, after "SALUTATION"
  std::string linesBeforeDate;        // slot 2
  std::string linesBeforeSender;      // slot 3
  std::string linesBeforeSalutation;  // slot 4
  std::string linesBeforeCustomer;    // slot 16
  std::string salutationWord;         // slot 23, before "SALUTATION"
};

// What goes into a form letter's places instead of their placeholder texts
// ("DATE OF LETTER", five lines "YOUR NAME AND ADDRESS HERE", five lines
// "CUSTOMER'S NAME AND ADDRESS HERE", "SALUTATION"); a place left empty
// prints its placeholder. A filled address block prints its own lines.
struct FormLetterFill {
  std::optional<std::string> date;
  std::optional<std::vector<std::string>> sender;
  std::optional<std::vector<std::string>> customer;
  std::optional<std::string> salutation;
  // The closing's "YOUR CUSTOM SIGNED BY" and "YOUR LIST OF ENCLOSED ITEMS".
  std::optional<std::string> signature;
  std::optional<std::string> enclosures;
};

// The part of a form letter a printed line belongs to, for a layout that
// places them (the body, the salutation and the closing are text).
enum class PrintPart { Text, Date, Sender, Customer };

// One piece of a run, each one write: bytes (a blank line, one byte of a
// control string), a printed line of text with its part, or the end of a
// page, where a run on single sheets waits for the next sheet.
struct PrintPiece {
  enum class Kind { Bytes, Line, PageEnd } kind;
  std::string bytes;
  PrintPart part = PrintPart::Text;
  bool operator==(const PrintPiece&) const = default;
};

// A stretch of a run; when a setting or a control string cannot be used,
// the pieces before the fault and the fault, which the run reports there.
struct PrintSection {
  std::vector<PrintPiece> pieces;
  std::optional<Failure> fault;
  // Every byte of the pieces, in order.
  std::string Bytes() const;
};

// The pieces of a run in the order they go out, keeping the page count from
// one call to the next.
class PrintLayout {
 public:
  PrintLayout(const PrintOptions& options, const PrinterStrings& printer, const FormLetterSettings& settings,
              bool formLetter, FormLetterFill fill = {})
      : options_(options), printer_(printer), settings_(settings), formLetter_(formLetter), fill_(std::move(fill)) {}
  // The start-of-run string, the emphasis when it is on, and a form letter's
  // date, sender, customer and salutation blocks.
  PrintSection Opening();
  // A line of the letter: a page break first when the page is full, then the
  // line without its trailing blanks, indented, with CR LF.
  PrintSection Line(std::string_view line);
  // A form letter's signature and enclosure lines; nothing for a letter.
  PrintSection Closing();
  // The page-break string, for the form feed asked for at the end.
  PrintSection FormFeed() const;

 private:
  struct Out;
  const PrintOptions options_;
  const PrinterStrings printer_;
  const FormLetterSettings settings_;
  const bool formLetter_;
  const FormLetterFill fill_;
  int pageLines_ = 0;
};

// A whole run of these lines, without stops or questions: Opening, every
// line, Closing; the first fault ends it.
PrintSection LayOutRun(std::span<const std::string> lines, const PrintOptions& options,
                       const PrinterStrings& printer, const FormLetterSettings& settings, bool formLetter,
                       const FormLetterFill& fill = {});

// The bytes of a control string, one piece each: each colon-ended part is
// one byte ("27:64" is 27, 64; "" is 0). A part outside 0..255 is a fault
// after the bytes before it.
PrintSection ControlBytes(const std::string& controlString);

}  // namespace quarlo

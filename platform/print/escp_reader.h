#pragma once
// Reads a print run as an ESC/P dot-matrix printer would: code page 437
// text at 10 characters per inch and 6 lines per inch on 66-line pages, CR,
// LF and form feeds, and the control strings for bold, underline and
// italics. Everything else the printer would obey (fonts, spacing, images)
// prints nothing and is dropped.

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::print {

constexpr int kColumns = 80;
constexpr int kLinesPerPage = 66;

struct Style {
  bool bold = false;
  bool underline = false;
  bool italic = false;
  bool operator==(const Style&) const = default;
};

struct Cell {
  std::uint8_t character = ' ';  // code page 437
  Style style;
  bool operator==(const Cell&) const = default;
};

// A line from column 1; it ends after its last printed cell.
using Line = std::vector<Cell>;

// The part of a form letter a printed line belongs to. The printing command
// says which bytes of the run are which part, so the layout can place them.
enum class LinePart : std::uint8_t { kText, kDate, kSender, kCustomer };

// The bytes [begin, end) of the run print lines of `part`.
struct PartMark {
  LinePart part;
  std::size_t begin;
  std::size_t end;
  bool operator==(const PartMark&) const = default;
};

// A page from line 1; it ends after its last printed line. parts[i] is the
// part of lines[i]: the part of the bytes that ended the line.
struct Page {
  std::vector<Line> lines;
  std::vector<LinePart> parts;
  // The printer was reset (ESC @) after earlier pages and before anything on
  // this one: a letter of its own begins here, as each letter of a mail
  // merge does.
  bool newLetter = false;
  bool operator==(const Page&) const = default;
};

// The pages of a run: each ends at a form feed or after 66 lines. The page
// still in the printer at the end counts only when something was printed on
// it (or it is the only one). A line longer than 80 columns goes on in the
// next line, as the printer's full line buffer does.
// marks: the parts, in the order of the bytes; lines outside them are text.
std::vector<Page> ReadEscP(std::string_view bytes, const std::vector<PartMark>& marks = {});

}  // namespace platform::print

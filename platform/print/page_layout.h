#pragma once
// Where the lines of a print run go on the sheet. `grid` is the dot-matrix
// printer's page: 80 columns at 10 characters an inch and 66 lines at 6 an
// inch, centred. `letter` sets the text between an office letter's margins
// in the largest type (up to 12 pt) that takes the run's longest line.
// `window` is `letter` with a form letter's customer address in the window
// of an envelope (DIN 5008 form B on A4, a #10 envelope on US Letter). The
// computation is plain arithmetic: the renderer draws what it returns, and
// the editor's preview shows it as characters.

#include <optional>
#include <string>
#include <vector>

#include "platform/print/escp_reader.h"
#include "platform/print/paper.h"

namespace platform::print {

enum class Layout { kLetter, kWindow, kGrid };

// QUARLO_LAYOUT's value: "window" or "grid" (any case); anything else is letter.
Layout LayoutNamed(const std::string& name);
std::string NameOf(Layout layout);

struct Sheet {
  double width;  // points
  double height;
};
Sheet SheetOf(PaperSize paper);

constexpr double kPointsPerMm = 72 / 25.4;
// DejaVu Sans Mono: a character's advance and the line's ascent, in ems.
constexpr double kAdvance = 1233.0 / 2048;
constexpr double kAscent = 1901.0 / 2048;

struct Box {
  double left, top, width, height;  // points from the sheet's top left corner
};

// Cells put on a page: the first cell's left edge at x, on the baseline, each
// cell columnWidth wide.
struct Placed {
  double x;
  double baseline;
  double columnWidth;
  Line cells;
  bool operator==(const Placed&) const = default;
};

struct LaidPage {
  std::vector<Placed> texts;
};

struct LayoutOptions {
  PaperSize paper = PaperSize::kA4;
  Layout layout = Layout::kLetter;
  bool letterhead = false;  // page 1 leaves the top free for a printed letterhead
};

struct PageLayout {
  Sheet sheet;
  double columnWidth;  // of the text; the type size is columnWidth / kAdvance
  double pitch;        // from one baseline to the next
  Box text;            // where the lines go on a page after the first
  double firstTop;     // where page 1's lines begin
  int linesPerPage;    // what fits between the margins at that pitch
  std::optional<Box> window;  // the address field, when the address was put in it
  std::vector<LaidPage> pages;
  double TypeSize() const { return columnWidth / kAdvance; }
};

// The pages of a run (as ReadEscP gives them) laid out. In letter and window
// a page of the run that does not fit between the margins breaks earlier:
// its last lines begin the next page.
PageLayout LayOut(const std::vector<Page>& run, const LayoutOptions& options);

// Page `page` of a layout as a picture of characters `rows` high, as wide as
// keeps the sheet's proportions on a screen whose cells are twice as high as
// wide. Each cell shows the first character printed in it (code page 437),
// a blank where nothing is printed, so the margins are blank columns and rows.
std::vector<std::string> PagePicture(const PageLayout& layout, std::size_t page, int rows);

}  // namespace platform::print

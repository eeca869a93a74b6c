#include "platform/print/page_layout.h"

#include <strings.h>

#include <algorithm>
#include <cmath>

namespace platform::print {
namespace {

constexpr double kInch = 72;
constexpr double kMm = kPointsPerMm;

// The dot-matrix grid.
constexpr double kGridColumn = kInch / 10;
constexpr double kGridLine = kInch / 6;
constexpr double kGridBaseline = 9;  // below the top of a grid line

constexpr double kLargestType = 12;  // points
constexpr double kUsualPitch = 1.2;  // line pitch in type sizes, when there is room
constexpr double kTightestPitch = 1.15;
constexpr double kReturnLineType = 7;
constexpr double kSmallestType = 5;

struct Margins {
  double left, right, top, bottom;
  double letterheadTop;  // page 1's top with a letterhead
};

Margins MarginsOf(PaperSize paper) {
  if (paper == PaperSize::kLetter) return {kInch, kInch, kInch, kInch, 2 * kInch};
  return {25 * kMm, 20 * kMm, 20 * kMm, 20 * kMm, 45 * kMm};
}

// An envelope's window on the sheet: the field, the part the address is
// written in, the return line above it (A4 only) and where page 1's text
// goes on below it.
struct Envelope {
  Box field;
  Box address;
  std::optional<double> returnBaseline;
  double textTop;
};

Envelope EnvelopeOf(PaperSize paper) {
  if (paper == PaperSize::kLetter) {
    // A #10 envelope: 7/8" from the left, 2" from the top, 4" x 1 1/8".
    const Box field{0.875 * kInch, 2 * kInch, 4 * kInch, 1.125 * kInch};
    return {field, {kInch, field.top + kInch / 16, 3.75 * kInch, 1 * kInch}, std::nullopt,
            field.top + field.height + kInch / 3};
  }
  // DIN 5008 form B: 20 mm from the left, 45 mm from the top, 85 x 45 mm;
  // the first 17.7 mm for the return line and remarks, then the address.
  const Box field{20 * kMm, 45 * kMm, 85 * kMm, 45 * kMm};
  return {field, {25 * kMm, field.top + 17.7 * kMm, 80 * kMm, 27.3 * kMm}, field.top + 16 * kMm, 98.46 * kMm};
}

struct FlowLine {
  Line cells;
  LinePart part;
};
using Chunk = std::vector<FlowLine>;  // the lines of one page of the run

Chunk ChunkOf(const Page& page) {
  Chunk chunk;
  for (std::size_t i = 0; i < page.lines.size(); ++i)
    chunk.push_back({page.lines[i], i < page.parts.size() ? page.parts[i] : LinePart::kText});
  return chunk;
}

bool Blank(const Line& line) {
  return std::all_of(line.begin(), line.end(), [](const Cell& c) { return c.character == ' ' && !c.style.underline; });
}

std::size_t Indent(const Line& line) {
  std::size_t i = 0;
  while (i < line.size() && line[i].character == ' ' && !line[i].style.underline) ++i;
  return i;
}

// The line without its blanks at either end.
Line Trimmed(const Line& line) {
  std::size_t end = line.size();
  while (end > 0 && line[end - 1].character == ' ' && !line[end - 1].style.underline) --end;
  const std::size_t begin = std::min(Indent(line), end);
  return Line(line.begin() + static_cast<std::ptrdiff_t>(begin), line.begin() + static_cast<std::ptrdiff_t>(end));
}

Line CellsOf(const std::string& text) {
  Line line;
  for (char c : text) line.push_back(Cell{static_cast<std::uint8_t>(c), Style{}});
  return line;
}

PageLayout GridLayout(const std::vector<Page>& run, Sheet sheet) {
  PageLayout layout{sheet, kGridColumn, kGridLine, {}, 0, kLinesPerPage, std::nullopt, {}};
  layout.text = {(sheet.width - kColumns * kGridColumn) / 2,
                 std::max(0.0, (sheet.height - kLinesPerPage * kGridLine) / 2), kColumns * kGridColumn,
                 kLinesPerPage * kGridLine};
  layout.firstTop = layout.text.top;
  for (const Page& page : run) {
    LaidPage& laid = layout.pages.emplace_back();
    for (std::size_t row = 0; row < page.lines.size(); ++row)
      if (!page.lines[row].empty())
        laid.texts.push_back({layout.text.left, layout.text.top + static_cast<double>(row) * kGridLine + kGridBaseline,
                              kGridColumn, page.lines[row]});
  }
  return layout;
}

// Page 1 of a form letter with its address in the window: the sender at the
// top, the address in the window, the date and the rest below it; the
// blank lines that placed the blocks on the grid are left out.
struct WindowOpening {
  std::vector<Line> sender;
  std::vector<Line> customer;
  Chunk text;  // what flows below the window
};

std::optional<WindowOpening> OpeningOf(const Chunk& page1) {
  std::size_t lastCustomer = page1.size();
  for (std::size_t i = 0; i < page1.size(); ++i)
    if (page1[i].part == LinePart::kCustomer) lastCustomer = i;
  if (lastCustomer == page1.size()) return std::nullopt;
  WindowOpening opening;
  Chunk dates;
  for (std::size_t i = 0; i <= lastCustomer; ++i) {
    const FlowLine& line = page1[i];
    switch (line.part) {
      case LinePart::kSender:
        opening.sender.push_back(line.cells);
        break;
      case LinePart::kCustomer:
        opening.customer.push_back(line.cells);
        break;
      case LinePart::kDate:
        dates.push_back(line);
        break;
      case LinePart::kText:
        if (!Blank(line.cells)) opening.text.push_back(line);
        break;
    }
  }
  opening.text.insert(opening.text.end(), dates.begin(), dates.end());
  std::size_t rest = lastCustomer + 1;
  while (rest < page1.size() && Blank(page1[rest].cells)) ++rest;
  if (!opening.text.empty() && rest < page1.size()) opening.text.push_back({Line{}, LinePart::kText});
  opening.text.insert(opening.text.end(), page1.begin() + static_cast<std::ptrdiff_t>(rest), page1.end());
  return opening;
}

}  // namespace

Layout LayoutNamed(const std::string& name) {
  if (strcasecmp(name.c_str(), "window") == 0) return Layout::kWindow;
  if (strcasecmp(name.c_str(), "grid") == 0) return Layout::kGrid;
  return Layout::kLetter;
}

std::string NameOf(Layout layout) {
  switch (layout) {
    case Layout::kWindow:
      return "window";
    case Layout::kGrid:
      return "grid";
    case Layout::kLetter:
      break;
  }
  return "letter";
}

Sheet SheetOf(PaperSize paper) {
  if (paper == PaperSize::kLetter) return Sheet{8.5 * kInch, 11 * kInch};
  return Sheet{210 * kMm, 297 * kMm};
}

namespace {

PageLayout LayOutLetter(const std::vector<Page>& run, const LayoutOptions& options) {
  const Sheet sheet = SheetOf(options.paper);
  if (options.layout == Layout::kGrid) return GridLayout(run, sheet);

  const Margins margins = MarginsOf(options.paper);
  std::vector<Chunk> chunks;
  for (const Page& page : run) chunks.push_back(ChunkOf(page));
  std::optional<WindowOpening> opening;
  if (options.layout == Layout::kWindow && !chunks.empty()) {
    opening = OpeningOf(chunks[0]);
    if (opening) chunks[0] = opening->text;
  }
  const Envelope envelope = EnvelopeOf(options.paper);

  // The type: the largest up to 12 points that takes the longest line.
  std::size_t longest = 1;
  for (const Page& page : run)
    for (const Line& line : page.lines) longest = std::max(longest, line.size());
  const Box text{margins.left, margins.top, sheet.width - margins.left - margins.right,
                 sheet.height - margins.top - margins.bottom};
  const double columnWidth = std::min(kLargestType * kAdvance, text.width / static_cast<double>(longest));
  const double size = columnWidth / kAdvance;
  const double bottom = sheet.height - margins.bottom;
  double firstTop = options.letterhead ? margins.letterheadTop : margins.top;
  if (opening) firstTop = std::max(firstTop, envelope.textTop);

  // The pitch: the usual one, closer where the run's pages need it, but
  // never closer than the tightest.
  double pitch = kUsualPitch * size;
  for (std::size_t i = 0; i < chunks.size(); ++i)
    if (!chunks[i].empty())
      pitch = std::min(pitch, (bottom - (i == 0 ? firstTop : text.top)) / static_cast<double>(chunks[i].size()));
  pitch = std::max(pitch, kTightestPitch * size);
  const auto capacity = [&](double top) { return std::max(1, static_cast<int>(std::floor((bottom - top) / pitch + 1e-6))); };

  PageLayout layout{sheet, columnWidth, pitch, text, firstTop, capacity(text.top),
                    opening ? std::optional(envelope.field) : std::nullopt, {}};
  // Lines flow onto the pages; a page of the run that does not fit breaks
  // early, and then the next page goes on from there instead of breaking
  // again where the run did.
  std::vector<std::vector<Line>> pages(1);
  bool brokeEarly = false;
  for (std::size_t c = 0; c < chunks.size(); ++c) {
    if (c > 0 && !brokeEarly) pages.emplace_back();
    brokeEarly = false;
    for (const FlowLine& line : chunks[c]) {
      if (static_cast<int>(pages.back().size()) == capacity(pages.size() == 1 ? firstTop : text.top)) {
        pages.emplace_back();
        brokeEarly = true;
      }
      pages.back().push_back(line.cells);
    }
  }
  // A page of blank lines left at the end by an early break is not printed.
  while (pages.size() > 1 && std::all_of(pages.back().begin(), pages.back().end(), Blank)) pages.pop_back();

  const double ascent = kAscent * size;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    LaidPage& laid = layout.pages.emplace_back();
    const double top = p == 0 ? firstTop : text.top;
    if (p > 0) {
      // "- 2 -" in the middle of the top margin.
      const Line number = CellsOf("- " + std::to_string(p + 1) + " -");
      laid.texts.push_back({(sheet.width - static_cast<double>(number.size()) * columnWidth) / 2,
                            margins.top / 2 + ascent / 2, columnWidth, number});
    }
    for (std::size_t row = 0; row < pages[p].size(); ++row)
      if (!pages[p][row].empty())
        laid.texts.push_back({text.left, top + static_cast<double>(row) * pitch + ascent, columnWidth, pages[p][row]});
  }

  if (opening && !layout.pages.empty()) {
    std::vector<Placed>& page1 = layout.pages.front().texts;
    // The sender between the top margin and the window.
    if (!opening->sender.empty()) {
      const double senderPitch = std::min(pitch, (envelope.field.top - margins.top) / static_cast<double>(opening->sender.size()));
      for (std::size_t i = 0; i < opening->sender.size(); ++i)
        page1.push_back({text.left, margins.top + static_cast<double>(i) * senderPitch + ascent, columnWidth, opening->sender[i]});
      if (envelope.returnBaseline) {
        // The return line: the sender's lines in one, small, above the address.
        Line returnLine;
        for (const Line& line : opening->sender) {
          const Line part = Trimmed(line);
          if (part.empty()) continue;
          if (!returnLine.empty()) {
            const Line comma = CellsOf(", ");
            returnLine.insert(returnLine.end(), comma.begin(), comma.end());
          }
          returnLine.insert(returnLine.end(), part.begin(), part.end());
        }
        // Small, down to the smallest type; what does not fit then is left off.
        const double column = std::max(kSmallestType * kAdvance,
                                       std::min(kReturnLineType * kAdvance,
                                                envelope.address.width / static_cast<double>(std::max<std::size_t>(1, returnLine.size()))));
        returnLine.resize(std::min(returnLine.size(), static_cast<std::size_t>(envelope.address.width / column)));
        if (!returnLine.empty()) page1.push_back({envelope.address.left, *envelope.returnBaseline, column, returnLine});
      }
    }
    // The address, without its indent, in the window; smaller and closer
    // when it would not fit.
    std::size_t indent = std::string::npos, widest = 1;
    for (const Line& line : opening->customer)
      if (!Blank(line)) indent = std::min(indent, Indent(line));
    if (indent == std::string::npos) indent = 0;
    std::vector<Line> address;
    for (const Line& line : opening->customer) {
      address.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(std::min(indent, line.size())), line.end());
      widest = std::max(widest, address.back().size());
    }
    const Box zone = envelope.address;
    const double addressPitch = std::min(pitch, zone.height / static_cast<double>(address.size()));
    const double addressColumn = std::min({columnWidth, zone.width / static_cast<double>(widest),
                                           addressPitch / kTightestPitch * kAdvance});
    const double addressAscent = kAscent * addressColumn / kAdvance;
    for (std::size_t i = 0; i < address.size(); ++i)
      if (!address[i].empty())
        page1.push_back({zone.left, zone.top + static_cast<double>(i) * addressPitch + addressAscent, addressColumn, address[i]});
  }
  return layout;
}

}  // namespace

PageLayout LayOut(const std::vector<Page>& run, const LayoutOptions& options) {
  // Each letter of the run (a mail merge has many) is laid out as if it were
  // alone: its own first page, window and page numbers.
  if (std::none_of(run.begin(), run.end(), [](const Page& page) { return page.newLetter; }))
    return LayOutLetter(run, options);
  std::vector<std::vector<Page>> letters(1);
  for (const Page& page : run) {
    if (page.newLetter && !letters.back().empty()) letters.emplace_back();
    letters.back().push_back(page);
  }
  PageLayout layout = LayOutLetter(letters.front(), options);
  for (std::size_t i = 1; i < letters.size(); ++i) {
    PageLayout next = LayOutLetter(letters[i], options);
    for (LaidPage& page : next.pages) layout.pages.push_back(std::move(page));
  }
  return layout;
}

std::vector<std::string> PagePicture(const PageLayout& layout, std::size_t page, int rows) {
  rows = std::max(rows, 1);
  const int columns = std::max(1, static_cast<int>(std::lround(2.0 * rows * layout.sheet.width / layout.sheet.height)));
  std::vector<std::string> picture(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), ' '));
  if (page >= layout.pages.size()) return picture;
  const auto cell = [](double at, double whole, int cells) {
    return std::clamp(static_cast<int>(std::floor(at / whole * cells)), 0, cells - 1);
  };
  for (const Placed& text : layout.pages[page].texts) {
    // The middle of the characters' height: a third of the type above the baseline.
    const double middle = text.baseline - text.columnWidth / kAdvance / 3;
    std::string& row = picture[static_cast<std::size_t>(cell(middle, layout.sheet.height, rows))];
    for (std::size_t i = 0; i < text.cells.size(); ++i) {
      const std::uint8_t c = text.cells[i].character;
      if (c == ' ') continue;
      const double x = text.x + (static_cast<double>(i) + 0.5) * text.columnWidth;
      char& shown = row[static_cast<std::size_t>(cell(x, layout.sheet.width, columns))];
      if (shown == ' ') shown = static_cast<char>(c);
    }
  }
  return picture;
}

}  // namespace platform::print

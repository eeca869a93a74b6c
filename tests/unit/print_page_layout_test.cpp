// The page layout of rendered print runs: type size, margins, pitch, page
// breaks and the envelope window, computed without drawing anything.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/print/page_layout.h"

namespace print = platform::print;
using print::LinePart;

namespace {

constexpr double kMm = print::kPointsPerMm;
constexpr double kInch = 72;

struct RunLine {
  std::string text;
  LinePart part = LinePart::kText;
};

print::Page PageOf(const std::vector<RunLine>& lines) {
  print::Page page;
  for (const RunLine& line : lines) {
    page.lines.emplace_back();
    for (char c : line.text) page.lines.back().push_back(print::Cell{static_cast<std::uint8_t>(c), {}});
    page.parts.push_back(line.part);
  }
  return page;
}

// A plain page of n lines of `columns` characters.
print::Page Lines(int n, int columns) {
  std::vector<RunLine> lines;
  for (int i = 0; i < n; ++i) lines.push_back({std::string(static_cast<std::size_t>(columns), 'x')});
  return PageOf(lines);
}

std::string TextOf(const print::Placed& placed) {
  std::string text;
  for (const print::Cell& cell : placed.cells) text += static_cast<char>(cell.character);
  return text;
}

// The top of a line whose baseline is given, as pdftotext measures it.
double TopOf(const print::Placed& placed) {
  return placed.baseline - print::kAscent * placed.columnWidth / print::kAdvance;
}

TEST(PageLayout, TypeSizeMarginsAndPitchFollowThePaperTheLetterheadAndTheLongestLine) {
  struct Case {
    const char* what;
    print::PaperSize paper;
    bool letterhead;
    int columns;  // the longest line: 79 and Tab Right - 1
    double typeSize, left, top, firstTop, textWidth;
  };
  const double a4Width = 165 * kMm, letterWidth = 6.5 * kInch;
  const Case cases[] = {
      {"A4, 79 columns", print::PaperSize::kA4, false, 79, a4Width / 79 / print::kAdvance, 25 * kMm, 20 * kMm, 20 * kMm, a4Width},
      {"A4 letterhead", print::PaperSize::kA4, true, 79, a4Width / 79 / print::kAdvance, 25 * kMm, 20 * kMm, 45 * kMm, a4Width},
      {"A4 Tab Right 11", print::PaperSize::kA4, false, 89, a4Width / 89 / print::kAdvance, 25 * kMm, 20 * kMm, 20 * kMm, a4Width},
      {"A4 short lines: 12 pt", print::PaperSize::kA4, false, 40, 12, 25 * kMm, 20 * kMm, 20 * kMm, a4Width},
      {"Letter, 79 columns", print::PaperSize::kLetter, false, 79, letterWidth / 79 / print::kAdvance, kInch, kInch, kInch, letterWidth},
      {"Letter letterhead Tab Right 6", print::PaperSize::kLetter, true, 84, letterWidth / 84 / print::kAdvance, kInch, kInch, 2 * kInch, letterWidth},
  };
  for (const Case& c : cases) {
    const print::PageLayout layout = print::LayOut({Lines(57, c.columns), Lines(3, 10)}, {c.paper, print::Layout::kLetter, c.letterhead});
    EXPECT_NEAR(layout.TypeSize(), c.typeSize, 1e-6) << c.what;
    EXPECT_LE(layout.TypeSize(), 12) << c.what;
    EXPECT_NEAR(layout.text.left, c.left, 1e-6) << c.what;
    EXPECT_NEAR(layout.text.top, c.top, 1e-6) << c.what;
    EXPECT_NEAR(layout.firstTop, c.firstTop, 1e-6) << c.what;
    // The longest line ends inside the right margin.
    EXPECT_LE(c.columns * layout.columnWidth, c.textWidth + 1e-6) << c.what;
    // The pitch is never closer than 1.15 times the type, never wider than 1.2.
    EXPECT_GE(layout.pitch, 1.15 * layout.TypeSize() - 1e-9) << c.what;
    EXPECT_LE(layout.pitch, 1.2 * layout.TypeSize() + 1e-9) << c.what;
    ASSERT_FALSE(layout.pages.empty()) << c.what;
    const print::Placed& first = layout.pages[0].texts.at(0);
    EXPECT_NEAR(first.x, c.left, 1e-6) << c.what;
    EXPECT_NEAR(TopOf(first), c.firstTop, 1e-6) << c.what;
    // Every line above the bottom margin.
    for (const print::LaidPage& page : layout.pages)
      for (const print::Placed& placed : page.texts)
        EXPECT_LE(placed.baseline, layout.sheet.height - c.top + 1e-6) << c.what << " " << TextOf(placed);
  }
}

TEST(PageLayout, PagesBreakWhereTheRunDoesWhenTheyFitAndEarlierWhenTheyDoNot) {
  struct Case {
    const char* what;
    print::PaperSize paper;
    bool letterhead;
    int columns;
    std::vector<int> runPages;  // lines on each page of the run
    std::vector<int> pages;     // lines on each laid-out page
  };
  const Case cases[] = {
      // 79 columns: 9.8 pt, 58 lines fit at 1.2 times.
      {"A4 79 columns", print::PaperSize::kA4, false, 79, {57, 58, 5}, {57, 58, 5}},
      {"A4 letterhead", print::PaperSize::kA4, true, 79, {47, 48, 5}, {47, 48, 5}},
      // 12 pt: 52 lines at 1.15 times; the rest goes on, and the run's own
      // break after it is not made again.
      {"A4 12 pt", print::PaperSize::kA4, false, 40, {57, 58, 5}, {52, 52, 16}},
      {"Letter 12 pt", print::PaperSize::kLetter, false, 40, {57, 58, 5}, {46, 46, 28}},
      // 9.8 pt: 57 lines at 1.15 times, one short of a later page's 58.
      {"Letter 79 columns", print::PaperSize::kLetter, false, 79, {57, 58}, {57, 57, 1}},
      {"Letter letterhead 12 pt", print::PaperSize::kLetter, true, 60, {47, 48}, {41, 46, 8}},
  };
  for (const Case& c : cases) {
    std::vector<print::Page> run;
    for (int n : c.runPages) run.push_back(Lines(n, c.columns));
    const print::PageLayout layout = print::LayOut(run, {c.paper, print::Layout::kLetter, c.letterhead});
    std::vector<int> pages;
    for (std::size_t p = 0; p < layout.pages.size(); ++p)
      pages.push_back(static_cast<int>(layout.pages[p].texts.size()) - (p > 0 ? 1 : 0));  // less the page number
    EXPECT_EQ(pages, c.pages) << c.what;
  }
}

TEST(PageLayout, PagesAfterTheFirstAreNumberedInTheMiddleOfTheTopMargin) {
  const print::PageLayout layout = print::LayOut({Lines(10, 79), Lines(10, 79), Lines(1, 79)}, {});
  ASSERT_EQ(layout.pages.size(), 3u);
  EXPECT_EQ(TextOf(layout.pages[0].texts[0]), std::string(79, 'x'));
  for (int p : {1, 2}) {
    const print::Placed& number = layout.pages[p].texts[0];
    EXPECT_EQ(TextOf(number), "- " + std::to_string(p + 1) + " -");
    EXPECT_NEAR(number.x + 2.5 * number.columnWidth, layout.sheet.width / 2, 1e-6);
    EXPECT_LT(number.baseline, 20 * kMm);
    EXPECT_GT(TopOf(number), 5 * kMm);
  }
}

TEST(PageLayout, GridIsTheDotMatrixPageCentred) {
  const print::PageLayout a4 = print::LayOut({PageOf({{"A"}, {""}, {"  B"}})}, {print::PaperSize::kA4, print::Layout::kGrid});
  EXPECT_EQ(a4.columnWidth, 7.2);
  EXPECT_EQ(a4.pitch, 12);
  ASSERT_EQ(a4.pages.at(0).texts.size(), 2u);
  EXPECT_NEAR(a4.pages[0].texts[0].x, (595.2756 - 576) / 2, 1e-3);
  EXPECT_NEAR(a4.pages[0].texts[0].baseline, (841.8898 - 792) / 2 + 9, 1e-3);
  EXPECT_NEAR(a4.pages[0].texts[1].baseline, (841.8898 - 792) / 2 + 24 + 9, 1e-3);
  EXPECT_EQ(TextOf(a4.pages[0].texts[1]), "  B");
  const print::PageLayout letter = print::LayOut({Lines(66, 80), Lines(66, 80)}, {print::PaperSize::kLetter, print::Layout::kGrid});
  EXPECT_EQ(letter.pages.size(), 2u);
  EXPECT_EQ(letter.pages[1].texts.size(), 66u);  // no page number
  EXPECT_EQ(letter.pages[1].texts[0].x, 18);
  EXPECT_EQ(letter.pages[1].texts[0].baseline, 9);
  EXPECT_EQ(print::LayoutNamed("Window"), print::Layout::kWindow);
  EXPECT_EQ(print::LayoutNamed("GRID"), print::Layout::kGrid);
  EXPECT_EQ(print::LayoutNamed(""), print::Layout::kLetter);
  EXPECT_EQ(print::LayoutNamed("letterx"), print::Layout::kLetter);
}

// A form letter's first page as the printing command sends it: blank lines,
// the date, the sender, the customer, the salutation, the text.
print::Page FormLetter(int indent, bool sender) {
  const std::string in(static_cast<std::size_t>(indent), ' ');
  std::vector<RunLine> lines{{" "}, {in + "DATE OF LETTER", LinePart::kDate}};
  if (sender) {
    lines.push_back({" "});
    for (int i = 0; i < 5; ++i) lines.push_back({in + "YOUR NAME AND ADDRESS HERE", LinePart::kSender});
  }
  lines.push_back({" "});
  lines.push_back({" "});
  for (int i = 0; i < 5; ++i) lines.push_back({in + "CUSTOMER'S NAME AND ADDRESS HERE", LinePart::kCustomer});
  lines.push_back({" "});
  lines.push_back({in + "Dear SALUTATION"});
  lines.push_back({" "});
  for (int i = 0; i < 30; ++i) lines.push_back({in + std::string(79, 'x')});
  return PageOf(lines);
}

TEST(PageLayout, WindowPutsTheCustomerInTheEnvelopesWindowAndTheDateAndTextBelowIt) {
  struct Case {
    const char* what;
    print::PaperSize paper;
    bool letterhead;
    int indent;
    print::Box field;
    double addressLeft, addressTop, textTop;
    bool returnLine;
  };
  const Case cases[] = {
      {"A4", print::PaperSize::kA4, false, 0, {20 * kMm, 45 * kMm, 85 * kMm, 45 * kMm}, 25 * kMm, 62.7 * kMm, 98.46 * kMm, true},
      {"A4 letterhead Tab Right 11", print::PaperSize::kA4, true, 10, {20 * kMm, 45 * kMm, 85 * kMm, 45 * kMm}, 25 * kMm, 62.7 * kMm, 98.46 * kMm, false},
      {"Letter", print::PaperSize::kLetter, false, 0, {0.875 * kInch, 2 * kInch, 4 * kInch, 1.125 * kInch}, kInch, 2 * kInch + kInch / 16, 3.125 * kInch + kInch / 3, false},
      {"Letter letterhead", print::PaperSize::kLetter, true, 4, {0.875 * kInch, 2 * kInch, 4 * kInch, 1.125 * kInch}, kInch, 2 * kInch + kInch / 16, 3.125 * kInch + kInch / 3, false},
  };
  for (const Case& c : cases) {
    const print::PageLayout layout = print::LayOut({FormLetter(c.indent, !c.letterhead), Lines(5, 79)}, {c.paper, print::Layout::kWindow, c.letterhead});
    ASSERT_TRUE(layout.window.has_value()) << c.what;
    EXPECT_NEAR(layout.window->left, c.field.left, 1e-6) << c.what;
    EXPECT_NEAR(layout.window->top, c.field.top, 1e-6) << c.what;
    EXPECT_NEAR(layout.window->width, c.field.width, 1e-6) << c.what;
    EXPECT_NEAR(layout.window->height, c.field.height, 1e-6) << c.what;
    std::vector<const print::Placed*> customer, sender, returnLine;
    const print::Placed* date = nullptr;
    const print::Placed* salutation = nullptr;
    for (const print::Placed& placed : layout.pages.at(0).texts) {
      const std::string text = TextOf(placed);
      if (text.find("CUSTOMER") != std::string::npos) customer.push_back(&placed);
      if (text.find("YOUR NAME") == 0 || text.find("YOUR NAME") == static_cast<std::size_t>(c.indent))
        (placed.columnWidth < layout.columnWidth ? returnLine : sender).push_back(&placed);
      else if (text.find("YOUR NAME") != std::string::npos) returnLine.push_back(&placed);
      if (text.find("DATE OF LETTER") != std::string::npos) date = &placed;
      if (text.find("Dear") != std::string::npos) salutation = &placed;
    }
    ASSERT_EQ(customer.size(), 5u) << c.what;
    // Every address line inside the window, its indent left off.
    EXPECT_NEAR(customer[0]->x, c.addressLeft, 1e-6) << c.what;
    EXPECT_NEAR(TopOf(*customer[0]), c.addressTop, 1e-6) << c.what;
    EXPECT_EQ(TextOf(*customer[0]), "CUSTOMER'S NAME AND ADDRESS HERE") << c.what;
    for (const print::Placed* line : customer) {
      EXPECT_GE(line->x, c.field.left) << c.what;
      EXPECT_LE(line->x + static_cast<double>(line->cells.size()) * line->columnWidth, c.field.left + c.field.width) << c.what;
      EXPECT_GE(TopOf(*line), c.field.top) << c.what;
      EXPECT_LE(line->baseline, c.field.top + c.field.height) << c.what;
    }
    // The sender above the window, its return line small inside it (A4).
    EXPECT_EQ(sender.size(), c.letterhead ? 0u : 5u) << c.what;
    for (const print::Placed* line : sender) EXPECT_LT(line->baseline, c.field.top) << c.what;
    EXPECT_EQ(returnLine.size(), c.returnLine ? 1u : 0u) << c.what;
    for (const print::Placed* line : returnLine) {
      EXPECT_GT(line->baseline, c.field.top) << c.what;
      EXPECT_LT(line->baseline, TopOf(*customer[0])) << c.what;
      EXPECT_LE(line->x + static_cast<double>(line->cells.size()) * line->columnWidth, c.field.left + c.field.width) << c.what;
    }
    // The date first below the window, then one blank line, the salutation.
    ASSERT_NE(date, nullptr) << c.what;
    ASSERT_NE(salutation, nullptr) << c.what;
    EXPECT_NEAR(TopOf(*date), c.textTop, 1e-6) << c.what;
    EXPECT_NEAR(salutation->baseline - date->baseline, 2 * layout.pitch, 1e-6) << c.what;
    // Page 2 as in letter.
    EXPECT_EQ(TextOf(layout.pages.at(1).texts.at(0)), "- 2 -") << c.what;
    EXPECT_NEAR(TopOf(layout.pages[1].texts.at(1)), layout.text.top, 1e-6) << c.what;
  }
}

TEST(PageLayout, EachLetterOfAMergeIsLaidOutAsALetterAlone) {
  // Three letters of two, one and one pages: each starts on a first page of
  // its own, and only a letter's later pages are numbered, from 2.
  print::Page second = Lines(10, 79), third = Lines(10, 79);
  second.newLetter = third.newLetter = true;
  const print::PageLayout layout = print::LayOut({Lines(10, 79), Lines(10, 79), second, third}, {});
  ASSERT_EQ(layout.pages.size(), 4u);
  EXPECT_EQ(TextOf(layout.pages[1].texts[0]), "- 2 -");
  for (int p : {2, 3}) {
    EXPECT_EQ(TextOf(layout.pages[p].texts[0]), std::string(79, 'x')) << p;
    EXPECT_NEAR(TopOf(layout.pages[p].texts[0]), TopOf(layout.pages[0].texts[0]), 1e-6) << p;
  }
  // In window, every letter's customer goes into the window.
  print::Page later = FormLetter(0, true);
  later.newLetter = true;
  const print::PageLayout window = print::LayOut({FormLetter(0, true), later}, {print::PaperSize::kA4, print::Layout::kWindow});
  ASSERT_EQ(window.pages.size(), 2u);
  for (const print::LaidPage& page : window.pages) {
    const auto customer = std::find_if(page.texts.begin(), page.texts.end(), [](const print::Placed& placed) {
      return TextOf(placed) == "CUSTOMER'S NAME AND ADDRESS HERE";
    });
    ASSERT_NE(customer, page.texts.end());
    EXPECT_NEAR(customer->x, 25 * kMm, 0.01);
  }
}

TEST(PageLayout, WindowWithoutACustomerBlockIsLetter) {
  const std::vector<print::Page> run{Lines(20, 79)};
  const print::PageLayout window = print::LayOut(run, {print::PaperSize::kA4, print::Layout::kWindow});
  const print::PageLayout letter = print::LayOut(run, {print::PaperSize::kA4, print::Layout::kLetter});
  EXPECT_FALSE(window.window.has_value());
  EXPECT_EQ(window.pages.at(0).texts, letter.pages.at(0).texts);
}

TEST(PagePicture, TheSheetScaledToTheRowsWithItsMarginsBlank) {
  // A4 at 24 rows: 34 columns. 79 columns of text from 25 mm to 190 mm.
  const print::PageLayout layout = print::LayOut({Lines(57, 79), PageOf({{"Zzz"}})}, {});
  const std::vector<std::string> picture = print::PagePicture(layout, 0, 24);
  ASSERT_EQ(picture.size(), 24u);
  ASSERT_EQ(picture[0].size(), 34u);
  const std::size_t left = static_cast<std::size_t>(25.0 / 210 * 34), right = static_cast<std::size_t>(190.0 / 210 * 34);
  const double lastMiddle = layout.pages[0].texts.back().baseline - layout.TypeSize() / 3;
  const std::size_t first = static_cast<std::size_t>(20.0 / 297 * 24), last = static_cast<std::size_t>(lastMiddle / layout.sheet.height * 24);
  EXPECT_EQ(last, 20u);  // 57 lines end at 257 mm
  for (std::size_t r = 0; r < picture.size(); ++r) {
    const bool text = r >= first && r <= last;
    EXPECT_EQ(picture[r], text ? std::string(left, ' ') + std::string(right - left + 1, 'x') + std::string(33 - right, ' ')
                               : std::string(34, ' '))
        << "row " << r;
  }
  // Page 2: its number in the middle of the top row, the text at 20 mm.
  const std::vector<std::string> two = print::PagePicture(layout, 1, 24);
  EXPECT_EQ(two[0], std::string(16, ' ') + "-2" + std::string(16, ' '));
  // "Zzz" is one cell wide: the first character shows.
  EXPECT_EQ(two[1], std::string(left, ' ') + "Z" + std::string(34 - left - 1, ' '));
  // US Letter is wider for its height; a page that is not there is blank paper.
  const print::PageLayout letter = print::LayOut({Lines(1, 10)}, {print::PaperSize::kLetter});
  EXPECT_EQ(print::PagePicture(letter, 0, 24)[0].size(), 37u);
  EXPECT_EQ(print::PagePicture(letter, 5, 10), std::vector<std::string>(10, std::string(15, ' ')));
}

}  // namespace

// The ESC/P reader: bytes of a print run in, pages of styled cells out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/print/escp_reader.h"

namespace {

using platform::print::Page;
using platform::print::ReadEscP;

// Pages as text: one string per line, the cells' characters.
std::vector<std::vector<std::string>> TextOf(const std::vector<Page>& pages) {
  std::vector<std::vector<std::string>> out;
  for (const Page& page : pages) {
    // The page is added before its lines are read, so a page without lines still gives an entry.
    // The blank sheet between two form feeds shows up as {} this way.
    out.emplace_back();
    for (const auto& line : page.lines) {
      std::string text;
      // The cast brings a code page 437 byte such as 0x82 back to the char that stands in the
      // expected literals.
      for (const auto& cell : line) text += static_cast<char>(cell.character);
      out.back().push_back(text);
    }
  }
  return out;
}

// The styles of the first page's lines, one digit a cell: 1 bold, 2
// underline, 4 italics, added.
std::vector<std::string> StylesOf(const std::vector<Page>& pages) {
  std::vector<std::string> out;
  // at(0) throws when there is no page, so the test fails there and does not read past the vector.
  for (const auto& line : pages.at(0).lines) {
    std::string digits;
    for (const auto& cell : line)
      digits += static_cast<char>('0' + cell.style.bold + 2 * cell.style.underline +
                                  4 * cell.style.italic);
    out.push_back(digits);
  }
  return out;
}

// Both ends are included and each line ends in CR LF: Lines(1, 2) is "L1\r\nL2\r\n". If first is
// greater than last, the run is empty.
std::string Lines(int first, int last) {
  std::string run;
  for (int i = first; i <= last; ++i) run += "L" + std::to_string(i) + "\r\n";
  return run;
}

// The expected text for a run from Lines: the same labels without CR LF, so LineTexts(1, 66) is
// the full first page of Lines(1, 67).
std::vector<std::string> LineTexts(int first, int last) {
  std::vector<std::string> lines;
  for (int i = first; i <= last; ++i) lines.push_back("L" + std::to_string(i));
  return lines;
}

struct LayoutCase {
  const char* what;
  std::string run;
  // {{}} is one page without lines, which differs from no page at all.
  std::vector<std::vector<std::string>> pages;
};

// Whole results are compared, so a stray empty line or page at the end fails a row too. In "abc\r
// d" the CR goes back to column 0, the two blanks leave a and b standing, and d replaces c: "abd".
TEST(EscPReader, LineBreaksFormFeedsAndPageLengthMakeThePages) {
  const LayoutCase cases[] = {
      {"CR LF ends a line", "Hello\r\nWorld\r\n", {{"Hello", "World"}}},
      {"LF alone also returns the carriage", "ab\ncd", {{"ab", "cd"}}},
      {"CR alone prints over the line", "abc\rX", {{"Xbc"}}},
      {"a blank prints nothing over a character", "abc\r  d", {{"abd"}}},
      {"blank lines and indents stay", "a\r\n\r\n   b\r\n", {{"a", "", "   b"}}},
      {"a form feed starts the next page", "p1\r\n\fp2\r\n", {{"p1"}, {"p2"}}},
      {"a form feed at the end adds no page", "p1\r\n\f", {{"p1"}}},
      {"two form feeds leave a blank sheet", "p1\f\fp3", {{"p1"}, {}, {"p3"}}},
      {"blank lines after the last form feed add no page", "p1\f \r\n \r\n", {{"p1"}}},
      {"an empty run is one blank page", "", {{}}},
      {"a run of a form feed alone is one blank page", "\x1b@\f", {{}}},
      {"the 67th line goes on the next page", Lines(1, 67), {LineTexts(1, 66), {"L67"}}},
      {"a line past 80 columns goes on in the next line",
       std::string(85, 'x'),
       {{std::string(80, 'x'), "xxxxx"}}},
      {"code page 437 bytes print as they are", "\x82t\xc9\xcd\xbb", {{"\x82t\xc9\xcd\xbb"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(ReadEscP(c.run)), c.pages) << c.what;
}

struct DroppedCase {
  const char* what;
  // Bytes that hold a NUL need the s suffix in the table. A plain literal would end at the first
  // NUL and lose the rest of the sequence.
  std::string bytes;
};

TEST(EscPReader, AResetAfterAPageBreakBeginsANewLetter) {
  // The literal is split before "EC" because E and C are hex digits and would be read as part of
  // \x1b. The two resets after the last form feed must not add a fourth page.
  const std::vector<platform::print::Page> pages = ReadEscP("\x1b@A\r\n\x0c\x1b@B\r\n\x0c\x1b" "EC\r\n\x0c\x1b@\x1b@");
  // ASSERT stops the test here, since the lines below index pages 0 to 2.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_FALSE(pages[0].newLetter);  // the first letter is the run's start
  EXPECT_TRUE(pages[1].newLetter);
  EXPECT_FALSE(pages[2].newLetter);  // ESC E is no reset
  // A reset in the middle of a page begins nothing.
  EXPECT_FALSE(ReadEscP("A\x0c" "B\x1b@C")[1].newLetter);
}

// Each sequence stands between A and B. A reader that takes too few bytes can print a parameter or
// data, and one that takes too many swallows the B. The graphics rows check the computed length:
// ESC K with 3 columns has 3 data bytes, while ESC * in mode 0x21 with 2 columns has 2 * 3 = 6.
TEST(EscPReader, OtherControlStringsAndControlBytesPrintNothing) {
  using namespace std::string_literals;
  const DroppedCase cases[] = {
      {"reset", "\x1b@"},
      {"letter quality and its parameter",
       "\x1b"
       "x1"},
      {"page length in lines",
       "\x1b"
       "C\x42"},
      {"page length in inches",
       "\x1b"
       "C\0\x0b"s},
      {"master select", "\x1b!\x08"},
      {"line spacing",
       "\x1b"
       "3\x24"},
      {"double strike, a command without parameters", "\x1bG"},
      {"8-dot graphics and their data",
       "\x1bK\x03\x00"
       "abc"s},
      {"24-dot graphics and their data",
       "\x1b*\x21\x02\x00"
       "abcdef"s},
      {"horizontal tab stops up to the NUL",
       "\x1b"
       "D\x08\x10\x00"s},
      {"an extended command and its data",
       "\x1b(c\x04\x00"
       "abcd"s},
      {"shift out, shift in, DC2, tab, backspace, delete, NUL", "\x0e\x0f\x12\t\b\x7f\0"s},
      {"BEL and DC4", "\x07\x14"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextOf(ReadEscP("A" + c.bytes + "B")),
              (std::vector<std::vector<std::string>>{{"AB"}}))
        << c.what;
  }
  // Sequences cut off at the end of the run take what there is.
  for (const std::string& end : {"\x1b"s, "\x1b-"s,
                                 "\x1bK\x05\x00"
                                 "ab"s,
                                 "\x1b"
                                 "D\x08"s}) {
    // ESC K announces 5 data bytes here but 2 follow, and the tab list of ESC D has no closing
    // NUL. Both must end with the run and print nothing.
    EXPECT_EQ(TextOf(ReadEscP("A" + end)), (std::vector<std::vector<std::string>>{{"A"}}));
  }
}

struct StyleCase {
  const char* what;
  std::string run;
  std::vector<std::string> text;
  // One string for each line of text and one digit for each of its characters, as StylesOf builds
  // them.
  std::vector<std::string> styles;
};

TEST(EscPReader, BoldUnderlineAndItalicsFollowTheControlStrings) {
  using namespace std::string_literals;
  // With bold, italics and underline on, x gives 1 + 4 + 2 = 7, and y after ESC @ gives 0, hence
  // "70". An unknown ESC - value keeps the current state: after ESC - 2 the value 7 leaves b
  // underlined.
  const StyleCase cases[] = {
      {"ESC E and ESC F",
       "a\x1b"
       "Ebc\x1b"
       "Fd",
       {"abcd"},
       {"0110"}},
      {"ESC - 1 and ESC - 0 as bytes",
       "\x1b-\x01"
       "ab\x1b-\x00"
       "c"s,
       {"abc"},
       {"220"}},
      {"ESC - as digits", "\x1b-1ab\x1b-0c", {"abc"}, {"220"}},
      {"ESC - 2 is underline too; other values change nothing",
       "\x1b-2a\x1b-\x07"
       "b\x1b-0c",
       {"abc"},
       {"220"}},
      {"ESC 4 and ESC 5",
       "\x1b"
       "4a\x1b"
       "5b",
       {"ab"},
       {"40"}},
      {"styles add up",
       "\x1b"
       "E\x1b"
       "4\x1b-1x",
       {"x"},
       {"7"}},
      {"ESC @ switches every style off",
       "\x1b"
       "E\x1b"
       "4\x1b-1x\x1b@y",
       {"xy"},
       {"70"}},
      {"styles go on over line breaks",
       "\x1b"
       "Ea\r\nb",
       {"a", "b"},
       {"1", "1"}},
      {"an underlined blank is printed", "a\x1b-1  \x1b-0", {"a  "}, {"022"}},
  };
  for (const auto& c : cases) {
    const auto pages = ReadEscP(c.run);
    // c.text is wrapped as a single page, so a row also fails if the run makes a second one. That
    // is why looking at the first page is enough for the styles.
    EXPECT_EQ(TextOf(pages), (std::vector<std::vector<std::string>>{c.text})) << c.what;
    EXPECT_EQ(StylesOf(pages), c.styles) << c.what;
  }
  // An underlined blank on the last page keeps that page.
  EXPECT_EQ(ReadEscP("a\f\x1b-1 ").size(), 2u);
}

}  // namespace

namespace {

TEST(ReadEscP, MarkedBytesGiveTheirLinesTheirPart) {
  using platform::print::LinePart;
  const std::string run = "a\r\nDATE\r\n\r\nC1\r\nC2\r\n\fb\r\nC3\r\n";
  // find returns npos for a text that is not in the run, so a changed run needs its marks changed
  // as well.
  const auto at = [&](const char* text) { return run.find(text); };
  // A mark's end is one past its last byte. DATE starts at 3, and + 6 takes in its four letters
  // and CR LF, ending at 9 where the blank line begins. The first customer mark skips that line's
  // CR LF and runs from 11 up to the form feed at 19.
  const auto pages = ReadEscP(run, {{LinePart::kDate, at("DATE"), at("DATE") + 6},
                                    {LinePart::kCustomer, at("\r\nC1") + 2, at("\f")},
                                    {LinePart::kCustomer, at("C3"), run.size()}});
  ASSERT_EQ(pages.size(), 2u);
  // The blank line between the date and C1 lies outside both marks and stays text.
  EXPECT_EQ(pages[0].parts, (std::vector<LinePart>{LinePart::kText, LinePart::kDate, LinePart::kText,
                                                   LinePart::kCustomer, LinePart::kCustomer}));
  EXPECT_EQ(pages[1].parts, (std::vector<LinePart>{LinePart::kText, LinePart::kCustomer}));
  // Without marks every line is text, one part for each line.
  const auto plain = ReadEscP(run);
  // Five parts for a, DATE, the blank line, C1 and C2: the blank line has its entry too, which
  // keeps parts and lines in step.
  EXPECT_EQ(plain[0].parts, std::vector<LinePart>(5, LinePart::kText));
}

}  // namespace

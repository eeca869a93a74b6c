// The print layout on its own, with no host: the bytes of plain and form
// letters, the indent, the page rule with its counts, the fill of the
// form-letter places, and where a bad setting or control string stops a run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/text/print_layout.h"
#include "platform/dos_errors.h"

namespace quarlo::testing {
namespace {

const PrinterStrings kEscP{"27:64", "12", "27:69", false};  // the fallbacks: ESC @, form feed, ESC E
const FormLetterSettings kSettings{"", "", "", "", "", "Dear"};

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("L" + std::to_string(i));
  return lines;
}

// The numbers of the lines that follow a page end, which comes right after
// the page-break string.
std::vector<int> LinesAfterPageEnds(const PrintSection& run) {
  std::vector<int> after;
  for (std::size_t k = 0; k + 1 < run.pieces.size(); ++k)
    if (run.pieces[k].kind == PrintPiece::Kind::PageEnd) {
      EXPECT_EQ(run.pieces[k - 1].bytes, "\x0c");
      after.push_back(std::stoi(run.pieces[k + 1].bytes.substr(run.pieces[k + 1].bytes.find('L') + 1)));
    }
  return after;
}

struct LayoutPageCase {
  const char* name;
  bool formLetter;
  PrintOptions options;
  FormLetterSettings settings;
  std::vector<int> linesAfterPageEnds;  // of 120 lines
};

class LayoutPageTest : public ::testing::TestWithParam<LayoutPageCase> {};

TEST_P(LayoutPageTest, PagesEndBeforeTheRightLines) {
  const LayoutPageCase& c = GetParam();
  const PrintSection run = LayOutRun(Numbered(120), c.options, kEscP, c.settings, c.formLetter);
  EXPECT_FALSE(run.fault);
  EXPECT_EQ(LinesAfterPageEnds(run), c.linesAfterPageEnds);
}

FormLetterSettings WithDateRun(const char* run) {
  FormLetterSettings s = kSettings;
  s.linesBeforeDate = run;
  return s;
}
FormLetterSettings WithSalutationRun(const char* run) {
  FormLetterSettings s = kSettings;
  s.linesBeforeSalutation = run;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LayoutPageTest,
    ::testing::Values(
        // 57 lines on page 1, and 58 on every later page (the line that
        // overflows is counted on the page it opens).
        LayoutPageCase{"Plain", false, {}, kSettings, {58, 116}},
        LayoutPageCase{"Letterhead", false, {1, false, true}, kSettings, {48, 96}},
        LayoutPageCase{"SingleSheetsBreakAlike", false, {1, true, false}, kSettings, {58, 116}},
        // The opening counts 15 lines (one blank line before each block).
        LayoutPageCase{"FormLetter", true, {}, kSettings, {43, 101}},
        // A run of 0 prints one blank line, a negative run none and lowers
        // the count by as much; text without a number counts 0.
        LayoutPageCase{"ZeroRunIsOne", true, {}, WithDateRun("0"), {43, 101}},
        LayoutPageCase{"NegativeRun", true, {}, WithDateRun("-2"), {46, 104}},
        LayoutPageCase{"TextRunIsOne", true, {}, WithDateRun("words"), {43, 101}},
        LayoutPageCase{"LongRun", true, {}, WithDateRun("10"), {34, 92}},
        // The salutation and its blank line are not counted; the run before
        // it is.
        LayoutPageCase{"SalutationRun", true, {}, WithSalutationRun("5"), {39, 97}},
        // Letterhead: no sender block, 47 lines.
        LayoutPageCase{"FormLetterhead", true, {1, false, true}, kSettings, {39, 87}},
        // The indent does not change the page.
        LayoutPageCase{"Indented", true, {9, false, false}, kSettings, {43, 101}}),
    [](const auto& info) { return std::string(info.param.name); });

const std::string kPlaceholders =
    " \r\nDATE OF LETTER\r\n"
    " \r\nYOUR NAME AND ADDRESS HERE\r\nYOUR NAME AND ADDRESS HERE\r\nYOUR NAME AND ADDRESS HERE\r\n"
    "YOUR NAME AND ADDRESS HERE\r\nYOUR NAME AND ADDRESS HERE\r\n"
    " \r\nCUSTOMER'S NAME AND ADDRESS HERE\r\nCUSTOMER'S NAME AND ADDRESS HERE\r\n"
    "CUSTOMER'S NAME AND ADDRESS HERE\r\nCUSTOMER'S NAME AND ADDRESS HERE\r\n"
    "CUSTOMER'S NAME AND ADDRESS HERE\r\n"
    " \r\nDear SALUTATION\r\n \r\n";
const std::string kClosing =
    "\r\n\r\n\r\n\r\nYOUR CUSTOM SIGNED BY\r\n\r\nENCLOSED:  YOUR LIST OF ENCLOSED ITEMS\r\n\r\n";

struct BytesCase {
  const char* name;
  std::vector<std::string> lines;
  bool formLetter;
  PrintOptions options;
  PrinterStrings printer;
  FormLetterFill fill;
  std::string bytes;
};

class LayoutBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(LayoutBytesTest, SendsTheseBytes) {
  const BytesCase& c = GetParam();
  const PrintSection run = LayOutRun(c.lines, c.options, c.printer, kSettings, c.formLetter, c.fill);
  EXPECT_FALSE(run.fault);
  EXPECT_EQ(run.Bytes(), c.bytes);
}

const PrinterStrings kEmphasisOn{"27:64", "12", "27:69", true};

INSTANTIATE_TEST_SUITE_P(
    Runs, LayoutBytesTest,
    ::testing::Values(
        BytesCase{"TrailingBlanksGoAndEachLineEndsInCrLf", {"Hello", "", "World   "}, false, {}, kEscP, {},
                  "\x1b@Hello\r\n\r\nWorld\r\n"},
        BytesCase{"NoLinesIsTheStartStringAlone", {}, false, {}, kEscP, {}, "\x1b@"},
        BytesCase{"EmphasisFollowsTheStartString", {"A"}, false, {}, kEmphasisOn, {}, "\x1b@\x1b" "EA\r\n"},
        // Tab Right n indents n - 1 blanks, never an empty line.
        BytesCase{"IndentOnlyOnText", {"A", "  ", "B"}, false, {4, false, false}, kEscP, {},
                  "\x1b@   A\r\n\r\n   B\r\n"},
        BytesCase{"FormLetterBetweenItsBlocks", {"Text"}, true, {}, kEscP, {},
                  "\x1b@" + kPlaceholders + "Text\r\n" + kClosing},
        BytesCase{"AFillReplacesThePlaceholders",
                  {"Text"},
                  true,
                  {},
                  kEscP,
                  {"1 May 2027", std::vector<std::string>{"A. Sender", "1 Road"},
                   std::vector<std::string>{"B. Customer", "2 Lane", "Town"}, "Ms Customer", std::nullopt, std::nullopt},
                  "\x1b@ \r\n1 May 2027\r\n \r\nA. Sender\r\n1 Road\r\n \r\nB. Customer\r\n2 Lane\r\nTown\r\n"
                  " \r\nDear Ms Customer\r\n \r\nText\r\n" +
                      kClosing},
        BytesCase{"SignatureAndEnclosuresFilled",
                  {},
                  true,
                  {},
                  kEscP,
                  {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "Anna Schmidt", "Price list"},
                  "\x1b@" + kPlaceholders + "\r\n\r\n\r\n\r\nAnna Schmidt\r\n\r\nEnclosures: Price list\r\n\r\n"},
        BytesCase{"AnEmptyStartStringIsOneZeroByte", {"A"}, false, {}, {"", "12", "", false}, {},
                  std::string("\0A\r\n", 4)},
        BytesCase{"PiecesRoundHalfToEven", {}, false, {}, {"64.5:65.5:27", "12", "", false}, {}, "@B\x1b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintLayoutTest, AShorterFillMovesThePageEnds) {
  FormLetterFill fill;
  fill.sender = std::vector<std::string>{"One line"};
  fill.customer = std::vector<std::string>{"One", "Two"};
  const PrintSection run = LayOutRun(Numbered(120), {}, kEscP, kSettings, true, fill);
  // 15 - 4 - 3 counted lines in the opening: 8.
  EXPECT_EQ(LinesAfterPageEnds(run), (std::vector<int>{50, 108}));
}

TEST(PrintLayoutTest, EachLineAndControlByteIsOneWrite) {
  const std::vector<std::string> lines = {"A", "B"};
  const PrintSection run = LayOutRun(lines, {}, kEscP, kSettings, false);
  ASSERT_EQ(run.pieces.size(), 4u);
  EXPECT_EQ(run.pieces[0].bytes, "\x1b");
  EXPECT_EQ(run.pieces[1].bytes, "@");
  EXPECT_EQ(run.pieces[2].bytes, "A\r\n");
}

TEST(PrintLayoutTest, FormLetterLinesCarryTheirParts) {
  const std::vector<std::string> lines = {"Text"};
  std::string parts;
  for (const PrintPiece& piece : LayOutRun(lines, {}, kEscP, kSettings, true).pieces)
    if (piece.kind == PrintPiece::Kind::Line) parts += "TDSC"[static_cast<int>(piece.part)];
  // The date, five sender and five customer lines; the salutation, the text
  // and the eight closing lines are text.
  EXPECT_EQ(parts, "DSSSSSCCCCCTT" + std::string(8, 'T'));
}

TEST(PrintLayoutTest, TheFormFeedIsThePageBreakString) {
  PrintLayout layout({}, {"", "27:12", "", false}, kSettings, false);
  EXPECT_EQ(layout.FormFeed().Bytes(), "\x1b\x0c");
}

struct FaultCase {
  const char* name;
  PrinterStrings printer;
  FormLetterSettings settings;
  int lines;
  std::string bytesBefore;  // what is sent before the fault
  FailureStep step;
  int code;
};

class LayoutFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LayoutFaultTest, StopsAfterTheBytesBefore) {
  const FaultCase& c = GetParam();
  const PrintSection run = LayOutRun(Numbered(c.lines), {}, c.printer, c.settings, true);
  ASSERT_TRUE(run.fault);
  EXPECT_EQ(run.fault->failureStep, c.step);
  EXPECT_EQ(run.fault->failureCode, c.code);
  EXPECT_EQ(run.Bytes(), c.bytesBefore);
}

FormLetterSettings HugeRuns() {
  FormLetterSettings s = kSettings;
  s.linesBeforeDate = "30000";
  s.linesBeforeSender = "30000";
  return s;
}

std::string Blanks(int n) {
  std::string b;
  for (int i = 0; i < n; ++i) b += " \r\n";
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LayoutFaultTest,
    ::testing::Values(
        FaultCase{"StartStringOutOfRange", {"27:256", "12", "", false}, kSettings, 1, "\x1b",
                  FailureStep::SendControlString, dos_error::kIllegalFunctionCall},
        FaultCase{"PageBreakOutOfRange", {"", "12:-1", "", false}, kSettings, 60,
                  std::string(1, '\0') + kPlaceholders +
                      [] {
                        std::string b;
                        for (int i = 1; i <= 42; ++i) b += "L" + std::to_string(i) + "\r\n";
                        return b;
                      }() + "\x0c",
                  FailureStep::SendControlString, dos_error::kIllegalFunctionCall},
        // The count of the page's lines is a 16-bit number.
        FaultCase{"PageCountOverflows", {"", "12", "", false}, HugeRuns(), 1,
                  std::string(1, '\0') + Blanks(30000) + "DATE OF LETTER\r\n" + Blanks(30000),
                  FailureStep::PrinterOutput, dos_error::kOverflow}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarlo::testing

// The text layer's editing functions on their own, as tables of input
// lines, arguments and the lines they give: typing into a line, word wrap,
// tab stops, block moves, replacing over a range, and refilling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/text/blocks.h"
#include "editor/text/letter.h"
#include "editor/text/line_edit.h"
#include "editor/text/refill.h"
#include "editor/text/replace.h"

namespace quarlo::testing {
namespace {

using Lines = std::vector<std::string>;

Letter LetterOf(const Lines& lines) {
  Letter letter;
  for (std::size_t i = 0; i < lines.size(); ++i) letter.SetLine(static_cast<int>(i) + 1, lines[i]);
  return letter;
}

// Lines 1..LastUsedLine without their trailing blanks.
Lines LinesOf(const Letter& letter) {
  Lines out;
  // Blank lines between texts are kept as "", but those after the last used line are not listed,
  // so an expected table never ends in "".
  for (int n = 1; n <= LastUsedLine(letter); ++n) out.push_back(TrimTrailingBlanks(letter[n]));
  return out;
}

// Each line gets a text that names its first position, so a test on a full letter can tell which
// lines moved and which fell off the end.
std::string Numbered(int n) { return "L" + std::to_string(n); }
Lines NumberedLines(int count) {
  Lines out;
  for (int n = 1; n <= count; ++n) out.push_back(Numbered(n));
  return out;
}

// ---- One line.

TEST(LineEditTableTest, InsertDeleteAndDeleteWord) {
  // This is 79 characters, a full line. The last one differs from the others so that losing it
  // shows in the result.
  const std::string full = std::string(78, 'a') + "z";
  // Columns count from 0, and 79 is valid as the place just after a full line. DeleteWordAt takes
  // everything from the cursor to the end of the word and one blank after it: at column 5 of "one
  // two three" it removes "wo ", which leaves "one t" joined to "three". On a blank it removes
  // just that blank.
  const struct {
    const char* name;
    // A plain function pointer lets the delete functions stand in the table as they are. The
    // lambdas fix the character to insert and capture nothing, which is what lets them convert to
    // this type.
    std::string (*edit)(const std::string&, int);
    std::string line;
    int column;
    std::string after;  // without trailing blanks
  } cases[] = {
      {"insert in the middle", [](const std::string& l, int c) { return InsertCharacter(l, c, 'X'); }, "abc", 1, "aXbc"},
      {"insert at the start", [](const std::string& l, int c) { return InsertCharacter(l, c, 'X'); }, "abc", 0, "Xabc"},
      {"insert after the text", [](const std::string& l, int c) { return InsertCharacter(l, c, 'X'); }, "abc", 5, "abc  X"},
      {"insert into a full line drops its last character",
       [](const std::string& l, int c) { return InsertCharacter(l, c, 'X'); }, full, 0, "X" + std::string(78, 'a')},
      {"backspace in the middle", DeleteBefore, "abc", 2, "ac"},
      {"backspace after the first character", DeleteBefore, "abc", 1, "bc"},
      {"backspace at the end of a full line", DeleteBefore, full, 79, std::string(78, 'a')},
      {"del under the cursor", DeleteAt, "abc", 1, "ac"},
      {"del past the text", DeleteAt, "abc", 10, "abc"},
      {"word from its start, with one blank", DeleteWordAt, "one two three", 4, "one three"},
      {"word from its middle", DeleteWordAt, "one two three", 5, "one tthree"},
      {"at a blank: the blank goes", DeleteWordAt, "one two three", 3, "onetwo three"},
      {"the last word", DeleteWordAt, "one two", 4, "one"},
      {"a word filling the line to its end", DeleteWordAt, full, 70, std::string(70, 'a')},
  };
  for (const auto& c : cases) {
    // The line is padded to its full width before the edit, and the result must have that width
    // again: a deletion has to fill up at the end and an insertion has to drop a character.
    const std::string after = c.edit(FixedWidth(c.line), c.column);
    EXPECT_EQ(after.size(), static_cast<std::size_t>(kLineWidth)) << c.name;
    EXPECT_EQ(TrimTrailingBlanks(after), c.after) << c.name;
  }
}

TEST(LineEditTableTest, TabStopsOfTheRuler) {
  const std::string ruler = "....[....[....";
  const struct {
    int column;  // 0-based cursor column
    // The stop numbers are compared directly with the 0-based column: next is the smallest stop
    // above it, previous the largest below it. The '[' signs are stops 5 and 10, so column 4 gives
    // 5 as next, although the cursor is on that very sign, and column 5 has no previous stop.
    int next, previous;  // 1-based stops, -1: none
  } cases[] = {
      {2, 5, -1}, {4, 5, -1}, {5, 10, -1}, {6, 10, 5}, {9, 10, 5}, {10, -1, 5}, {11, -1, 10}, {13, -1, 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NextTabStop(ruler, c.column), c.next) << c.column;
    EXPECT_EQ(PreviousTabStop(ruler, c.column), c.previous) << c.column;
  }
}

TEST(LineEditTableTest, WordWrapMovesTheLastWordDown) {
  // In the first two cases the last blank is at index 15 and "fox" starts at 16, so the cursor
  // lands at 19 - 16 = 3 and 17 - 16 = 1 on the new line. Without a blank there is nowhere to
  // break: the text stays whole, split is false, and the cursor goes to column 0 of the blank line
  // opened below.
  const struct {
    const char* name;
    Lines before;
    int column, typingLimit;
    Lines after;
    bool split;
    int cursorColumn;
  } cases[] = {
      {"the word after the last blank goes down", {"the quick brown fox", "next"}, 19, 16,
       {"the quick brown", "fox", "next"}, true, 3},
      {"the cursor stays in the moved word", {"the quick brown fox", "next"}, 17, 16,
       {"the quick brown", "fox", "next"}, true, 1},
      {"one word over the width: a blank line opens below", {"abcdefghijklmnop", "next"}, 16, 10,
       {"abcdefghijklmnop", "", "next"}, false, 0},
  };
  for (const auto& c : cases) {
    Letter letter = LetterOf(c.before);
    const WrapResult result = WrapLine(letter, 1, c.column, c.typingLimit);
    EXPECT_EQ(LinesOf(letter), c.after) << c.name;
    EXPECT_EQ(result.split, c.split) << c.name;
    EXPECT_EQ(result.cursorColumn, c.cursorColumn) << c.name;
  }
}

TEST(LineEditTableTest, WordWrapOnLine311LosesTheLastLine) {
  Letter letter = LetterOf(NumberedLines(kLineCapacity));
  letter.SetLine(311, "one two");
  WrapLine(letter, 311, 7, 5);
  EXPECT_EQ(TrimTrailingBlanks(letter[311]), "one");
  EXPECT_EQ(TrimTrailingBlanks(letter[312]), "two");
  EXPECT_EQ(TrimTrailingBlanks(letter[310]), "L310");
}

// ---- Blocks.

TEST(BlockTableTest, MoveAndCopyPutTheBlockBeforeTheTarget) {
  const Lines five = {"A", "B", "C", "D", "E"};
  const struct {
    const char* name;
    BlockKind kind;
    int first, count, target;
    Lines after;
  } cases[] = {
      {"move down", BlockKind::Move, 2, 2, 5, {"A", "D", "B", "C", "E"}},
      {"move up", BlockKind::Move, 4, 1, 1, {"D", "A", "B", "C", "E"}},
      {"move to the end", BlockKind::Move, 1, 2, 6, {"C", "D", "E", "A", "B"}},
      {"move before itself changes nothing", BlockKind::Move, 2, 2, 2, {"A", "B", "C", "D", "E"}},
      {"copy up", BlockKind::Copy, 2, 2, 1, {"B", "C", "A", "B", "C", "D", "E"}},
      {"copy down", BlockKind::Copy, 1, 1, 4, {"A", "B", "C", "A", "D", "E"}},
      {"copy into itself", BlockKind::Copy, 1, 3, 2, {"A", "A", "B", "C", "B", "C", "D", "E"}},
  };
  for (const auto& c : cases) {
    Letter letter = LetterOf(five);
    MoveBlock(letter, c.kind, c.first, c.count, c.target);
    EXPECT_EQ(LinesOf(letter), c.after) << c.name;
  }
}

TEST(BlockTableTest, ACopyIntoAFullLetterLosesItsLastLines) {
  Letter letter = LetterOf(NumberedLines(kLineCapacity));
  // Three lines go in where only 311 and 312 are left. L1 and L2 take them, and L3 is pushed out
  // together with the old L311 and L312.
  MoveBlock(letter, BlockKind::Copy, 1, 3, 311);
  EXPECT_EQ(TrimTrailingBlanks(letter[310]), "L310");
  EXPECT_EQ(TrimTrailingBlanks(letter[311]), "L1");
  EXPECT_EQ(TrimTrailingBlanks(letter[312]), "L2");
}

// ---- Replace over a range.

TEST(ReplaceTableTest, ReplacesOverTheRangeAndBreaksLinesThatGrow) {
  const std::string words = "word word word word word word word word word word word word word word x";  // 71
  // The search goes on behind each substitute, so "a" to "aa" turns "aa" into "aaaa" with 2
  // replacements and comes to an end. With Matching::Any the "van" inside "advantage" counts too,
  // giving 3 instead of 2.
  const struct {
    const char* name;
    Lines before;
    std::string oldWord, newWord;
    int first, last;
    Matching matching;
    Lines after;
    // lastLine is the end of the range after the edit, not of the letter: the first case has three
    // lines and gives 2. Lines added by a break move it down, so range 1 to 1 ends at 2 in the
    // case that breaks. There "x" grows to 20 characters, 70 + 20 = 90 is over 79, and the
    // substitute goes to a line of its own.
    int lastLine, replaced;
    bool linesInserted;
  } cases[] = {
      {"every match in the range", {"a cat and a cat", "cat", "cat"}, "cat", "lion", 1, 2, Matching::Any,
       {"a lion and a lion", "lion", "cat"}, 2, 3, false},
      {"the substitute is not searched again", {"aa"}, "a", "aa", 1, 1, Matching::Any, {"aaaa"}, 1, 2, false},
      {"anywhere, inside words too", {"van advantage van"}, "van", "VAN", 1, 1, Matching::Any,
       {"VAN adVANtage VAN"}, 1, 3, false},
      {"whole words only", {"van advantage van"}, "van", "VAN", 1, 1, Matching::WholeWord,
       {"VAN advantage VAN"}, 1, 2, false},
      {"a shorter substitute", {"one  two"}, "one", "1", 1, 1, Matching::Any, {"1  two"}, 1, 1, false},
      {"a line that grows past 79 breaks at its last blank", {words, "after"}, "x", "abcdefghijklmnopqrst", 1, 1,
       Matching::Any,
       {"word word word word word word word word word word word word word word", "abcdefghijklmnopqrst", "after"},
       2, 1, true},
      {"nothing to replace", {"text"}, "none", "x", 1, 1, Matching::Any, {"text"}, 1, 0, false},
  };
  for (const auto& c : cases) {
    Letter letter = LetterOf(c.before);
    const ReplaceResult result = ReplaceInRange(letter, c.oldWord, c.newWord, c.first, c.last, c.matching);
    EXPECT_EQ(LinesOf(letter), c.after) << c.name;
    EXPECT_EQ(result.lastLine, c.lastLine) << c.name;
    EXPECT_EQ(result.replaced, c.replaced) << c.name;
    EXPECT_EQ(result.linesInserted, c.linesInserted) << c.name;
    EXPECT_FALSE(result.refused) << c.name;
  }
}

TEST(ReplaceTableTest, Line312ThatWouldBreakKeepsItsText) {
  Letter letter;
  const std::string line(75, 'a');
  // The line has 2 + 70 + 2 = 74 characters. With "longer text" for "x" it would have 84, more
  // than 79, and below the last line there is none to take the part broken off.
  letter.SetLine(kLineCapacity, "b " + line.substr(0, 70) + " x");
  // This is a separate copy, so the replacement cannot change it along with the letter.
  const std::string before(letter[kLineCapacity]);
  const ReplaceResult result = ReplaceInRange(letter, "x", "longer text", kLineCapacity, kLineCapacity);
  EXPECT_TRUE(result.refused);
  EXPECT_EQ(std::string(letter[kLineCapacity]), before);
}

// ---- Refill.

struct RefillCase {
  // This becomes the end of the test's name in googletest, so it may hold no blanks or punctuation
  // and must be unique within its suite.
  const char* name;
  Lines before;
  // The line selects the paragraph for RefillParagraph. The suite for whole letters does not read
  // it, and its cases just give 1.
  int line, width;
  Lines after;
  RefillOutcome outcome;
  // After a refilled paragraph this is the line behind the blank that follows it, counted in the
  // new text: three lines and a blank give 5. A paragraph left alone gives back the line that was
  // asked for, and a whole letter gives 1.
  int nextLine;
};

class RefillParagraphTableTest : public ::testing::TestWithParam<RefillCase> {};

TEST_P(RefillParagraphTableTest, GivesTheseLines) {
  const RefillCase& c = GetParam();
  Letter letter = LetterOf(c.before);
  const RefillResult result = RefillParagraph(letter, c.line, c.width);
  EXPECT_EQ(LinesOf(letter), c.after);
  EXPECT_EQ(result.outcome, c.outcome);
  EXPECT_EQ(result.nextLine, c.nextLine);
}

// At width 10 "aaa bbb ccc" would need 11, so "ccc" goes down. A word of 12 letters at width 5 is
// cut into 5, 5 and 2, and the rest "kl" still takes "mn", since "kl mn" is exactly 5. The cursor
// may be on a middle line: the refill starts at the paragraph's first line all the same.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, RefillParagraphTableTest,
    ::testing::Values(
        RefillCase{"BreaksAtTheWidth", {"aaa bbb", "ccc ddd eee", "", "next"}, 1, 10,
                   {"aaa bbb", "ccc ddd", "eee", "", "next"}, RefillOutcome::Refilled, 5},
        RefillCase{"JoinsShortLines", {"a", "b", "c", "", "next"}, 2, 70, {"a b c", "", "next"},
                   RefillOutcome::Refilled, 3},
        RefillCase{"AWordOverTheWidthIsCut", {"abcdefghijkl", "mn"}, 1, 5, {"abcde", "fghij", "kl mn"},
                   RefillOutcome::Refilled, 5},
        RefillCase{"OnlyTheParagraphOfTheLine", {"a", "b", "", "c", "d"}, 4, 70, {"a", "b", "", "c d"},
                   RefillOutcome::Refilled, 6},
        RefillCase{"OneLineIsLeftAlone", {"a  b", "", "c"}, 1, 70, {"a  b", "", "c"}, RefillOutcome::LeftAlone, 1},
        RefillCase{"ABlankLineIsLeftAlone", {"a", "", "c"}, 2, 70, {"a", "", "c"}, RefillOutcome::LeftAlone, 2}),
    [](const auto& info) { return std::string(info.param.name); });

class RefillLetterTableTest : public ::testing::TestWithParam<RefillCase> {};

TEST_P(RefillLetterTableTest, GivesTheseLines) {
  const RefillCase& c = GetParam();
  Letter letter = LetterOf(c.before);
  const RefillResult result = RefillLetter(letter, c.width);
  EXPECT_EQ(LinesOf(letter), c.after);
  EXPECT_EQ(result.outcome, c.outcome);
  EXPECT_EQ(result.nextLine, c.nextLine);
}

// Here a paragraph of a single line is refilled as well, unlike in RefillParagraph: "d   e"
// shrinks to "d e", and at width 9 "one two three four" breaks into three lines, because "three
// four" would need 10.
INSTANTIATE_TEST_SUITE_P(
    Letters, RefillLetterTableTest,
    ::testing::Values(
        RefillCase{"EveryParagraphAndRunsOfBlanksShrink", {"a  b", "c", "", "d   e"}, 1, 70, {"a b c", "", "d e"},
                   RefillOutcome::Refilled, 1},
        // A "|" or "\\" row where a paragraph would begin stays a row of its
        // own; inside a paragraph it is text.
        RefillCase{"MarkerRowsStayWhereAParagraphBegins", {"a", "b", "", "|keep", "this", "", "\\too", "x"}, 1, 70,
                   {"a b", "", "|keep", "this", "", "\\too", "x"}, RefillOutcome::Refilled, 1},
        RefillCase{"MarkerRowsInsideAParagraphAreText", {"a", "|b"}, 1, 70, {"a |b"}, RefillOutcome::Refilled, 1},
        RefillCase{"BlankLinesStay", {"", "", "a", "", "", "b"}, 1, 70, {"", "", "a", "", "", "b"},
                   RefillOutcome::Refilled, 1},
        RefillCase{"NarrowWidth", {"one two three four"}, 1, 9, {"one two", "three", "four"},
                   RefillOutcome::Refilled, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefillTableTest, ALetterThatWouldNeedMoreThanTheHoldingRoomIsLeftAsItWas) {
  Lines lines;
  // At width 5 no two of these words fit on one line, so each line becomes three and the letter
  // would need 3 * 312 = 936. There is no blank line either, so the single paragraph refilled
  // below is the whole letter and meets the same limit.
  for (int n = 1; n <= kLineCapacity; ++n) lines.push_back("aaaa bbbb cccc");
  Letter letter = LetterOf(lines);
  const Letter before = letter;
  EXPECT_EQ(RefillLetter(letter, 5).outcome, RefillOutcome::Refused);
  // The outcome alone would not show a refill that wrote some lines before it gave up, so the
  // whole letter is compared with the copy.
  EXPECT_TRUE(letter == before);
  EXPECT_EQ(RefillParagraph(letter, 1, 5).outcome, RefillOutcome::Refused);
  EXPECT_TRUE(letter == before);
}

}  // namespace
}  // namespace quarlo::testing

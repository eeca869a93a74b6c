// The letter's lines as one block: writing a line keeps it at 79 characters
// and leaves its neighbours alone, and whole-line shifts stop at line 312.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/text/letter.h"

namespace quarlo::testing {
namespace {

// A letter whose line n reads "Ln".
Letter Numbered() {
  // SetLine numbers lines from 1, so the loop ends on kLineCapacity itself and every line gets a
  // distinct label that betrays any shift.
  Letter letter;
  for (int n = 1; n <= kLineCapacity; ++n) letter.SetLine(n, "L" + std::to_string(n));
  return letter;
}

// Each line without its trailing blanks, index 0 unused.
std::vector<std::string> Texts(const Letter& letter) {
  // One extra entry lets the index equal the line number.
  std::vector<std::string> texts(kLineCapacity + 1);
  for (int n = 1; n <= kLineCapacity; ++n) texts[static_cast<std::size_t>(n)] = TrimTrailingBlanks(letter[n]);
  return texts;
}

TEST(LetterTest, SetLinePadsOrCutsTo79AndTouchesNoOtherLine) {
  const struct {
    int line;
    std::string text;
    std::string stored;
  } cases[] = {
      {1, "", std::string(79, ' ')},
      {2, "abc", "abc" + std::string(76, ' ')},
      {2, std::string(79, 'x'), std::string(79, 'x')},
      {3, std::string(79, 'y') + "spill", std::string(79, 'y')},
      {kLineCapacity, std::string(100, 'z'), std::string(79, 'z')},
  };
  for (const auto& c : cases) {
    Letter letter = Numbered();
    letter.SetLine(c.line, c.text);
    // The expectation starts from a fresh numbered letter and changes one entry, so a write that
    // spills into a neighbour shows up as a difference.
    std::vector<std::string> expected = Texts(Numbered());
    expected[static_cast<std::size_t>(c.line)] = TrimTrailingBlanks(c.stored);
    // The exact comparison is needed because Texts trims trailing blanks and would not notice a
    // line stored without its padding.
    EXPECT_EQ(letter[c.line], c.stored) << "line " << c.line << ", " << c.text.size() << " characters";
    EXPECT_EQ(Texts(letter), expected) << "line " << c.line << ", " << c.text.size() << " characters";
  }
}

TEST(LetterTest, SetLinesLosesWhatFallsPastLine312) {
  Letter letter = Numbered();
  const Letter source = Numbered();
  // Three lines are written from 311 on: L1 lands on 311, L2 on 312, and L3 has no line left and
  // is dropped.
  letter.SetLines(311, source.Lines(1, 3));
  std::vector<std::string> expected = Texts(Numbered());
  expected[311] = "L1";
  expected[312] = "L2";
  EXPECT_EQ(Texts(letter), expected);
}

TEST(LetterTest, InsertBlankLinesPushesTheLastLinesOut) {
  // With {310, 5} only three of the five blanks fit, on 310 to 312, and L310 to L312 are lost. A
  // count of 0 must change nothing.
  const struct {
    int first, count;
  } cases[] = {{1, 1}, {5, 3}, {312, 1}, {310, 5}, {7, 0}};
  for (const auto& c : cases) {
    Letter letter = Numbered();
    InsertBlankLines(letter, c.first, c.count);
    std::vector<std::string> expected = Texts(Numbered());
    // Since index 0 is unused, begin() + first is the entry of line first, and the blanks go in
    // before it. The resize then cuts whatever was pushed past the last line.
    expected.insert(expected.begin() + c.first, static_cast<std::size_t>(c.count), "");
    expected.resize(kLineCapacity + 1);
    EXPECT_EQ(Texts(letter), expected) << c.count << " at line " << c.first;
  }
}

TEST(LetterTest, SplitLineKeepsTheTextBeforeTheColumnAndMovesTheRestBelow) {
  const struct {
    int line, column;
    std::string above, below;
  } cases[] = {
      {1, 0, "", "L1"},
      {1, 1, "L", "1"},
      {1, 2, "L1", ""},
      {1, kLineWidth, "L1", ""},
      {kLineCapacity - 1, 1, "L", "311"},
  };
  for (const auto& c : cases) {
    Letter letter = Numbered();
    SplitLine(letter, c.line, c.column);
    std::vector<std::string> expected = Texts(Numbered());
    expected[static_cast<std::size_t>(c.line)] = c.above;
    expected.insert(expected.begin() + c.line + 1, c.below);
    expected.resize(kLineCapacity + 1);
    EXPECT_EQ(Texts(letter), expected) << "line " << c.line << " at column " << c.column;
  }
}

TEST(LetterTest, LastUsedLineIsTheLastWithANonBlankCharacter) {
  Letter letter;
  EXPECT_EQ(LastUsedLine(letter), 0);
  // 78 blanks and the x make exactly 79 characters, so SetLine does not cut the x off.
  letter.SetLine(1, std::string(78, ' ') + "x");  // the line's last character
  EXPECT_EQ(LastUsedLine(letter), 1);
  letter.SetLine(kLineCapacity, "x");  // the block's last line
  EXPECT_EQ(LastUsedLine(letter), kLineCapacity);
}

}  // namespace
}  // namespace quarlo::testing

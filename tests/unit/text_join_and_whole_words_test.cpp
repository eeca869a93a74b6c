// Text-layer pieces of the modern keys and the whole-word replace: joining a
// line to the one above, the first non-blank column, and where a word
// matches as a whole word.

#include <gtest/gtest.h>

#include "editor/text/line_edit.h"
#include "editor/text/replace.h"

namespace quarlo {
namespace {

// One row of the join table. `column` is the expected return value and also selects the checks:
// from 0 up the lines below must have moved up, at -1 the lower line must still be in place.
struct JoinCase {
  const char* name;
  std::string upper, lower;
  int column;             // -1: refused
  std::string joined;     // line `upper` afterwards (trimmed)
};

class JoinLinesTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinLinesTest, JoinsWhenTheTextFitsAndMovesTheRestUp) {
  const JoinCase& c = GetParam();
  Letter letter;
  letter.SetLine(4, c.upper);
  letter.SetLine(5, c.lower);
  letter.SetLine(6, "below");
  letter.SetLine(kLineCapacity, "last");
  // The returned column is where the lower text begins, counted from 0: "Dear Sir,   " loses its
  // trailing blanks, 9 characters stay, and "thank you" starts at column 9.
  EXPECT_EQ(JoinLines(letter, 4), c.column);
  EXPECT_EQ(TrimTrailingBlanks(letter[4]), c.joined);
  if (c.column >= 0) {
    EXPECT_EQ(TrimTrailingBlanks(letter[5]), "below");
    EXPECT_EQ(TrimTrailingBlanks(letter[kLineCapacity - 1]), "last");
    EXPECT_TRUE(IsBlankLine(letter[kLineCapacity]));
  } else {
    EXPECT_EQ(TrimTrailingBlanks(letter[5]), TrimTrailingBlanks(c.lower));
  }
}

// The last two rows sit on either side of the limit: 40 + 39 = 79 characters still fit, 40 + 40 =
// 80 are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinLinesTest,
    ::testing::Values(JoinCase{"TrailingBlanksOfTheUpperGo", "Dear Sir,   ", "thank you", 9, "Dear Sir,thank you"},
                      JoinCase{"LeadingBlanksOfTheLowerStay", "one", "  two", 3, "one  two"},
                      JoinCase{"BlankUpperLine", "", "text", 0, "text"},
                      JoinCase{"BlankLowerLine", "text", "", 4, "text"},
                      JoinCase{"ExactlySeventyNine", std::string(40, 'a'), std::string(39, 'b'), 40,
                               std::string(40, 'a') + std::string(39, 'b')},
                      JoinCase{"EightyIsRefused", std::string(40, 'a'), std::string(40, 'b'), -1,
                               std::string(40, 'a')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstNonBlankTest, ColumnOfTheFirstCharacter) {
  EXPECT_EQ(FirstNonBlank("    indented"), 4);
  EXPECT_EQ(FirstNonBlank("flush"), 0);
  // A line of nothing but blanks gives 0, not its length.
  EXPECT_EQ(FirstNonBlank("        "), 0);
}

// The results are compared untrimmed, so the blank that ends each expected text is part of what
// ReplaceInLine must return.
struct MatchCase {
  const char* name;
  std::string text, oldWord, newWord;
  std::string any, whole;  // ReplaceInLine's result with each matching
};

class WholeWordReplaceTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WholeWordReplaceTest, ReplacesOnlyWordsStandingAlone) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(ReplaceInLine(c.text, c.oldWord, c.newWord, Matching::Any), c.any);
  EXPECT_EQ(ReplaceInLine(c.text, c.oldWord, c.newWord, Matching::WholeWord), c.whole);
}

// In "van2 2van van" a digit touching the word on either side prevents a whole-word match, so just
// the third one changes. The byte \x82 has the same effect, while commas, brackets and the ends of
// the line do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeWordReplaceTest,
    ::testing::Values(
        MatchCase{"InsideAWord", "the van has an advantage", "van", "lorry", "the lorry has an adlorrytage ",
                  "the lorry has an advantage "},
        MatchCase{"AtTheEdgesAndByPunctuation", "van, (van) van", "van", "car", "car, (car) car ",
                  "car, (car) car "},
        MatchCase{"DigitsCountAsWordCharacters", "van2 2van van", "van", "car", "car2 2car car ", "van2 2van car "},
        MatchCase{"AccentedLetterOfTheCodePage", "van\x82 van", "van", "car", "car\x82 car ", "van\x82 car "},
        MatchCase{"SubstituteHoldingTheWordIsNotSearchedAgain", "a a", "a", "aa", "aa aa ", "aa aa "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarlo

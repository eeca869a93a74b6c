// The pieces of the spelling check that need no host: the words of a line,
// code page 437 <-> UTF-8, a replacement at a place with its line break, the
// word list file, row 25's question; and the Hunspell wrapper on the test
// dictionaries.

#include <gtest/gtest.h>

#include "editor/commands/spelling.h"
#include "editor/files/word_list.h"
#include "editor/text/replace.h"
#include "editor/text/words.h"
#include "platform/spell/hunspell_dictionary.h"

namespace quarlo {
namespace {

// One row of the table below. The column in from counts from 0, and the expected words are in line
// order, as code page 437 bytes like the line itself.
struct WordsCase {
  const char* name;
  std::string line;  // code page 437
  int from;
  std::vector<std::string> words;
};

class WordsOfLineTest : public ::testing::TestWithParam<WordsCase> {};

// Each place is turned back into text by cutting its column and length out of the line, so a place
// that is one column off fails as a wrong string.
TEST_P(WordsOfLineTest, FindsTheWordsFromTheColumnOn) {
  const WordsCase& c = GetParam();
  std::vector<std::string> got;
  for (const WordPlace& w : WordsOfLine(c.line, c.from))
    got.push_back(c.line.substr(static_cast<std::size_t>(w.column), static_cast<std::size_t>(w.length)));
  EXPECT_EQ(got, c.words);
}

// Literals such as "\xE1" "e" are split because a hex escape takes in every hex digit after it,
// and "e" is one. For the start column, "two" begins at 4 in "one two three": from 4 it is found,
// from 5 only "three" is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordsOfLineTest,
    ::testing::Values(
        WordsCase{"BlanksAndPunctuationSeparate", "Dear Sir, (see: p.s.)", 0, {"Dear", "Sir", "see", "p", "s"}},
        WordsCase{"ApostrophesInside", "don't O'Brien rock'n'roll", 0, {"don't", "O'Brien", "rock'n'roll"}},
        WordsCase{"ApostrophesAtTheEdgesAreNotPartOfTheWord", "'quoted' the dogs' 'tis", 0,
                  {"quoted", "the", "dogs", "tis"}},
        WordsCase{"AccentedLettersOfTheCodePage", "M\x81ller caf\x82 Stra\xE1" "e ni\xA4o \x80" "a", 0,
                  {"M\x81ller", "caf\x82", "Stra\xE1" "e", "ni\xA4o", "\x80" "a"}},
        WordsCase{"OtherSignsOfTheCodePageSeparate", "a\xE0" "b c\x9C" "d e\xC4" "f", 0, {"a", "b", "c", "d", "e", "f"}},
        WordsCase{"NumbersAndWordsWithDigitsAreSkipped", "Room 12, A4 paper, 2nd floor, 3.5 x 10'000 ok", 0,
                  {"Room", "paper", "floor", "x", "ok"}},
        WordsCase{"FromTheCursorOn", "one two three", 4, {"two", "three"}},
        WordsCase{"AWordStartedBeforeTheCursorIsLeftOut", "one two three", 5, {"three"}},
        WordsCase{"BlankLine", std::string(79, ' '), 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordConversion, CodePageLettersGoToUtf8AndBack) {
  EXPECT_EQ(Cp437ToUtf8("caf\x82 M\x81ller Stra\xE1" "e"), "café Müller Straße");
  EXPECT_EQ(Utf8ToCp437("café Müller Straße"), "caf\x82 M\x81ller Stra\xE1" "e");
  // The two conversions must undo each other for each byte from 32 to 254 except 127. The bytes
  // below 32, 127 and 255 are outside this promise.
  for (int b = 32; b < 255; ++b) {
    if (b == 127) continue;
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(byte)), byte) << b;
  }
}

// One character that has no place in the code page, or one malformed sequence, makes the whole
// result nullopt; no partial text comes back. "\xC0\xAF" spells "/" in two bytes instead of one
// and "\xED\xA0\x80" is U+D800, both of which UTF-8 forbids.
TEST(WordConversion, WhatTheCodePageCannotHoldGivesNothing) {
  const struct {
    const char* name;
    std::string utf8;
  } cases[] = {
      {"oe ligature", "cœur"},
      {"r with caron", "Dvořák"},
      {"a control glyph", "\u263A"},
      {"a cut sequence", "caf\xC3"},
      {"an overlong slash", "\xC0\xAF"},
      {"a surrogate", "\xED\xA0\x80"},
      {"a stray continuation byte", "a\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), std::nullopt) << c.name;
  // IsUtf8 judges the form alone: "cœur" passes although the code page cannot hold it.
  EXPECT_TRUE(IsUtf8("cœur"));
  EXPECT_FALSE(IsUtf8("caf\xC3"));
}

// A line of `length` characters: words of "x" separated by blanks, ending in `tail`.
std::string LineEndingIn(const std::string& tail, std::size_t length) {
  // Even columns get "x" and odd ones a blank. For " lettr is" and 79 the filler takes columns 0
  // to 69, the tail's own blank is column 70 and "lettr" starts at 71. The columns passed to
  // ReplaceAtColumn below are counted this way.
  std::string line;
  while (line.size() + tail.size() < length) line += line.size() % 2 ? " " : "x";
  // The tail must not be longer than length, because the subtraction is unsigned and would wrap.
  return line.substr(0, length - tail.size()) + tail;
}

TEST(ReplaceAtColumn, ALineThatGrowsPast79BreaksAtItsLastBlank) {
  Letter letter;
  const std::string line = LineEndingIn(" lettr is", 79);  // "lettr" at column 71
  letter.SetLine(1, line);
  letter.SetLine(2, "next");
  const PlaceReplaced placed = ReplaceAtColumn(letter, 1, 71, 5, "letter");
  EXPECT_TRUE(placed.result.linesInserted);
  EXPECT_FALSE(placed.result.refused);
  EXPECT_EQ(placed.result.lastLine, 2);
  // 80 characters: broken after the blank at column 77 (1-based 78).
  EXPECT_EQ(TrimTrailingBlanks(letter[1]), line.substr(0, 70) + " letter");
  EXPECT_EQ(TrimTrailingBlanks(letter[2]), "is");
  EXPECT_EQ(TrimTrailingBlanks(letter[3]), "next");
  // The text after the replacement: the blank before "is" stayed above.
  EXPECT_EQ(placed.line, 1);
  EXPECT_EQ(placed.column, 77);
}

TEST(ReplaceAtColumn, TheTextAfterAMovedReplacementIsFollowedToItsNewLine) {
  Letter letter;
  letter.SetLine(1, LineEndingIn(" Thsi, ok", 79));
  const PlaceReplaced placed = ReplaceAtColumn(letter, 1, 71, 4, "This is");  // a suggestion with a blank
  EXPECT_EQ(TrimTrailingBlanks(letter[2]), "is, ok");
  EXPECT_EQ(placed.line, 2);
  EXPECT_EQ(placed.column, 2);
}

TEST(ReplaceAtColumn, ALineThatDoesNotGrowPast79StaysWhole) {
  Letter letter;
  const std::string line = LineEndingIn(" Thsi", 79);
  letter.SetLine(1, line);
  // Four characters replace four, so the line stays at exactly 79, which still fits. The column
  // returned is 75 + 4 = 79, one past the last character.
  const PlaceReplaced placed = ReplaceAtColumn(letter, 1, 75, 4, "This");
  EXPECT_FALSE(placed.result.linesInserted);
  EXPECT_EQ(letter[1], line.substr(0, 75) + "This");
  EXPECT_TRUE(IsBlankLine(letter[2]));
  EXPECT_EQ(placed.column, 79);
}

TEST(ReplaceAtColumn, Line312IsNotBrokenAndKeepsItsText) {
  Letter letter;
  const std::string line = LineEndingIn(" lettr", 79);
  letter.SetLine(kLineCapacity, line);
  // Columns 74 to 78 hold "lettr", so the longer word would need 80 characters. On the last line
  // this is refused as a whole, and the misspelling stays as it was.
  const PlaceReplaced placed = ReplaceAtColumn(letter, kLineCapacity, 74, 5, "letter");
  EXPECT_TRUE(placed.result.refused);
  EXPECT_EQ(letter[kLineCapacity], line);
}

// Blanks around a word and the CR are trimmed, and empty lines and the second "Quarlo" are
// dropped. So are words with broken UTF-8, with a control character, or of 101 letters. The last
// word counts without a line end, and writing uses a bare LF.
TEST(WordListFile, OneUtf8WordALine) {
  EXPECT_EQ(ParseWordList("Quarlo\r\n  Ordeville \n\nM\xC3\xBCller\nQuarlo\nbad\xC3\nctl\x01x\n" + std::string(101, 'a') +
                          "\nlast"),
            (std::vector<std::string>{"Quarlo", "Ordeville", "Müller", "last"}));
  EXPECT_EQ(WordListBytes({"Quarlo", "Müller"}), "Quarlo\nMüller\n");
  EXPECT_EQ(ParseWordList(WordListBytes({"Quarlo", "Müller"})), (std::vector<std::string>{"Quarlo", "Müller"}));
  EXPECT_TRUE(ParseWordList("").empty());
}

TEST(WordQuestionText, TheWordTheSuggestionsAndTheAnswers) {
  EXPECT_EQ(AskAboutWordText("lettr", {"letter", "latter"}).text,
            "Not in dictionary: lettr 1=letter 2=latter [A]dd [I]gnore [Esc]");
  EXPECT_EQ(AskAboutWordText("xqz", {}).text, "Not in dictionary: xqz [A]dd [I]gnore [Esc]");

  // Seven suggestions go in, but the numbering stops at 6.
  const WordQuestion six = AskAboutWordText("bat", {"bar", "bay", "bet", "bit", "ban", "bot", "bad"});
  EXPECT_EQ(six.choices, 6);
  EXPECT_EQ(six.text, "Not in dictionary: bat 1=bar 2=bay 3=bet 4=bit 5=ban 6=bot [A]dd [I]gnore [Esc]");

  // Only what fits in 80 columns; the answers always show.
  const WordQuestion crowded = AskAboutWordText("Accomodation", {"Accommodation", "Accommodations", "Accommodating"});
  // The prompt with the word takes 31 columns and the answers 21. The first suggestion adds 16,
  // which makes 68; the second would add 17 more and reach 85, past the 80 columns.
  EXPECT_EQ(crowded.choices, 1);
  EXPECT_LE(crowded.text.size(), 80u);
  // The answers keep their 21 columns at the end, which leaves 59 for the prompt and the word, so
  // an overlong word cannot push them off the row.
  const WordQuestion longWord = AskAboutWordText(std::string(79, 'x'), {"y"});
  EXPECT_EQ(longWord.choices, 0);
  EXPECT_EQ(longWord.text.size(), 80u);
  EXPECT_EQ(longWord.text.substr(59), " [A]dd [I]gnore [Esc]");
}

// The language is put in lower case and its underscore becomes a hyphen.
TEST(DictionaryPackage, IsTheDebianPackageName) {
  EXPECT_EQ(DictionaryPackage("en_US"), "hunspell-en-us");
  EXPECT_EQ(DictionaryPackage("de_DE"), "hunspell-de-de");
  EXPECT_EQ(DictionaryPackage("fr"), "hunspell-fr");
}

// An empty first setting counts as unset. The encoding after "." and the modifier after "@" are
// cut from lang, and "C" and "POSIX" name no language, so they give en_US.
TEST(SpellingLanguage, QuarloDictThenLangThenEnUs) {
  const struct {
    const char* quarloDict;
    const char* lang;
    const char* language;
  } cases[] = {
      {"de_DE", "en_GB.UTF-8", "de_DE"}, {nullptr, "en_GB.UTF-8", "en_GB"}, {"", "fr_FR@euro", "fr_FR"},
      {nullptr, "C.UTF-8", "en_US"},     {nullptr, "POSIX", "en_US"},       {nullptr, nullptr, "en_US"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::spell::ChooseLanguage(c.quarloDict, c.lang), c.language) << c.lang;
}

// The directory that does not exist comes first, so each successful open also shows that the
// search goes on past it.
const std::vector<std::string> kTestDictionaries = {"/nonexistent", QUARLO_TEST_FIXTURES "/spell"};

TEST(HunspellDictionary, KnowsSuggestsAndAccepts) {
  const auto dictionary = platform::spell::OpenHunspell(kTestDictionaries, "en_ZZ");
  ASSERT_NE(dictionary, nullptr);
  EXPECT_TRUE(dictionary->Knows("letter"));
  EXPECT_TRUE(dictionary->Knows("café"));
  EXPECT_FALSE(dictionary->Knows("lettr"));
  EXPECT_EQ(dictionary->Suggest("lettr"), std::vector<std::string>{"letter"});
  EXPECT_EQ(dictionary->Suggest("cafe"), std::vector<std::string>{"café"});
  // Accept works on the open dictionary: the next Knows must already find the word.
  dictionary->Accept("Quarlo");
  EXPECT_TRUE(dictionary->Knows("Quarlo"));
}

// Callers pass and receive UTF-8 whatever encoding the dictionary uses, so Knows, Suggest and
// Accept each have to convert.
TEST(HunspellDictionary, An8BitDictionaryStillTakesAndGivesUtf8) {
  const auto dictionary = platform::spell::OpenHunspell(kTestDictionaries, "de_ZZ");
  ASSERT_NE(dictionary, nullptr);
  EXPECT_TRUE(dictionary->Knows("Straße"));
  EXPECT_TRUE(dictionary->Knows("Müller"));
  EXPECT_FALSE(dictionary->Knows("cœur"));  // no such character in the dictionary's encoding
  EXPECT_EQ(dictionary->Suggest("Muller"), std::vector<std::string>{"Müller"});
  dictionary->Accept("Grüße");
  EXPECT_TRUE(dictionary->Knows("Grüße"));
}

TEST(HunspellDictionary, NoneForAMissingLanguageOrAPathAsAName) {
  EXPECT_EQ(platform::spell::OpenHunspell(kTestDictionaries, "xx_XX"), nullptr);
  // Joined to this directory, the name would lead to the en_ZZ dictionary that the tests above
  // open, so it must be the slash in the name that is refused.
  EXPECT_EQ(platform::spell::OpenHunspell({QUARLO_TEST_FIXTURES}, "spell/en_ZZ"), nullptr);
  EXPECT_EQ(platform::spell::OpenHunspell(kTestDictionaries, ""), nullptr);
}

}  // namespace
}  // namespace quarlo

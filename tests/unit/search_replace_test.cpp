// The search phrase (F5 S), F10 and F9, and replacing a word (menu 3 R).

#include "tests/unit/command_fixture.h"

#include "editor/text/replace.h"

#include "editor/commands/search_replace.h"

namespace quarlo::testing {
namespace {

class SearchTest : public CommandTest {
 protected:
  // Puts the cursor on a line and column, as the edit loop would have it.
  void PlaceCursor(int line, int column) {
    // The view is set directly, then the edit loop runs to take the position up. Lines count from
    // 1 and cursorColumn from 0, so the screen column is one more than cursorColumn.
    s.doc().view.currentLine = line;
    s.doc().view.cursorColumn = column;
    Continue();
  }
  // The attribute of every cell of a row, as a string of 'H' (highlight)
  // and '.' (anything else), for columns first..first + length - 1.
  std::string HighlightMap(int row, int first, int length) const {
    std::string map;
    for (int c = first; c < first + length; ++c) map += host.Attribute(row, c) == s.screen.palette.current.highlight ? 'H' : '.';
    return map;
  }
};

struct Place {
  int line, column;
};

// One search run: the letter, the phrase, where the cursor starts and where each F10 must land. An
// empty found list means that the first F10 already fails.
struct FindCase {
  const char* name;
  std::vector<std::string> letter;
  std::string phrase;
  Place start;
  std::vector<Place> found;  // after each F10; one more F10 then reports not found
};

class FindNextTest : public SearchTest, public ::testing::WithParamInterface<FindCase> {};

// Each F10 starts from where the last one landed, so the list also checks that the search moves on
// by one character. In "aaaaa" the phrase "aa" is found at columns 0, 1, 2 and 3, and not again at
// 4, where one letter is left.
TEST_P(FindNextTest, JumpsToEachOccurrenceAfterTheCursorInTurn) {
  const FindCase& c = GetParam();
  SetLetter(c.letter);
  s.search.phrase = c.phrase;
  PlaceCursor(c.start.line, c.start.column);
  for (const Place& p : c.found) {
    Keys({F(10)});
    ASSERT_EQ(s.doc().view.currentLine, p.line);
    ASSERT_EQ(s.doc().view.cursorColumn, p.column);
    EXPECT_EQ(host.Cursor().row, p.line - s.doc().view.topLine + 1);
    EXPECT_EQ(host.Cursor().column, p.column + 1);
    const int row = p.line - s.doc().view.topLine + 1;
    // The map is read one cell beyond the phrase. For "aa" found at column 0 of "aaaaa" it must be
    // "HH.", which shows that the overlapping occurrence at column 1 is not highlighted along with
    // it.
    const int length = static_cast<int>(c.phrase.size());
    // The occurrence is highlighted, the cell after it is not.
    EXPECT_EQ(HighlightMap(row, p.column + 1, length + 1), std::string(length, 'H') + ".");
  }
  // A failed search must leave the cursor where it was: on the last place found, or on the start
  // if there was none.
  const Place last = c.found.empty() ? c.start : c.found.back();
  Keys({F(10)});
  EXPECT_EQ(host.Text(25, 1, 22), "Search word not found ");
  EXPECT_EQ(s.doc().view.currentLine, last.line);
  EXPECT_EQ(s.doc().view.cursorColumn, last.column);
  EXPECT_EQ(host.Cursor().row, last.line - s.doc().view.topLine + 1);
  EXPECT_EQ(host.Cursor().column, last.column + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindNextTest,
    ::testing::Values(
        // One character after the cursor: from line 1 the first "aa" of line 2
        // is at column 0, and each F10 finds the overlapping next one.
        FindCase{"OverlappingOccurrences", {"x", "aaaaa"}, "aa", {1, 0}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        FindCase{"OnlyOccurrenceBeforeTheCursor", {"the cat sat", "dog"}, "cat", {1, 6}, {}},
        FindCase{"OnlyOccurrenceAtTheCursor", {"the cat sat"}, "cat", {1, 4}, {}},
        FindCase{"NeverBackToTheTop", {"cat", "", "dog"}, "cat", {3, 0}, {}},
        FindCase{"NextLinesFromTheirFirstColumn", {"cat", "cat", "x cat"}, "cat", {1, 0}, {{2, 0}, {3, 2}}},
        FindCase{"CaseSensitiveAndInsideWords", {"The end", "other"}, "the", {1, 0}, {{2, 1}}},
        FindCase{"BlanksCountLikeLetters", {"a  b a b"}, "a b", {1, 0}, {{1, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchTest, FoundOffTheScreenMovesTheView) {
  struct Case {
    int line, top;
  };
  for (const Case& c : {Case{100, 100}, Case{300, 289}, Case{20, 1}}) {
    s.doc().view.topLine = 1;
    s.doc().view.currentLine = 1;
    for (int i = 1; i <= kLineCapacity; ++i) SetLine(i, "");
    SetLine(c.line, "  needle");
    RedrawTextArea(s.screen, s.doc().letter, s.doc().view);
    s.search.phrase = "needle";
    PlaceCursor(1, 0);
    Keys({F(10)});
    EXPECT_EQ(s.doc().view.currentLine, c.line);
    EXPECT_EQ(s.doc().view.topLine, c.top) << c.line;
    EXPECT_EQ(host.Text(c.line - c.top + 1, 3, 6), "needle");
    EXPECT_EQ(HighlightMap(c.line - c.top + 1, 2, 8), ".HHHHHH.") << c.line;
    EXPECT_EQ(host.Cursor().column, 3);
  }
}

TEST_F(SearchTest, EmptyPhraseIsReportedAndWaitsForAKey) {
  struct Case {
    std::string key;
    const char* message;
  };
  for (const Case& c : {Case{F(10), "No Search word or phrase!! Press <ENTER> to Continue!"},
                        Case{F(9), "No Search phrase or word!! Press <ENTER> to Continue!"}}) {
    SetLetter({"text"});
    s.search.phrase.clear();
    host.tones.clear();
    std::string shown;
    host.beforeKeyRead = [&] {
      // One key left means that the function key has been read and the command is now waiting for
      // the "z", so row 25 holds the message at that moment.
      if (host.KeysLeft() == 1) shown = host.Row(25);
    };
    // Any key ends the wait, although the message names Enter.
    Keys({c.key, "z"});  // the z answers the wait and is not typed
    EXPECT_EQ(shown.substr(0, 53), c.message);
    ASSERT_EQ(host.tones.size(), 1u);
    EXPECT_EQ(host.tones[0].frequency, 3000);
    EXPECT_EQ(LineText(1), "text");
    EXPECT_EQ(s.doc().view.cursorColumn, 0);
  }
}

// What row 25 shows while the command works, before editing resumes.
TEST_F(SearchTest, WorkingMessagesNameThePhrase) {
  struct Case {
    Command command;
    const char* message;
  };
  SetLetter({"x aa"});
  s.search.phrase = "aa";
  for (const Case& c : {Case{MenuCommand(3, 'N'), "Searching for-->aa "}, Case{MenuCommand(3, 'A'), "Highlighting-->aa "}}) {
    // The command is called directly, without the edit loop after it, so its message is still on
    // row 25 when the test looks.
    EXPECT_EQ(c.command(s), Next::ResumeEditing);
    EXPECT_EQ(host.Text(25, 1, static_cast<int>(std::string(c.message).size())), c.message);
    EXPECT_EQ(host.Attribute(25, 1), s.screen.palette.current.message);
  }
}

// Blanks before the phrase are part of it and those after it are dropped. An empty answer clears
// the old phrase, which is why each case first sets one.
TEST_F(SearchTest, EnteringThePhraseKeepsLeadingBlanks) {
  struct Case {
    const char* typed;
    const char* phrase;
  };
  for (const Case& c : {Case{"  the cat  ", "  the cat"}, Case{"", ""}, Case{"Dear", "Dear"}}) {
    s.search.phrase = "old";
    std::string prompt;
    host.beforeKeyRead = [&] {
      // Kept from the first key read alone, since later reads would show the typed characters
      // after the prompt.
      if (prompt.empty()) prompt = host.Text(25, 1, 32);
    };
    host.Type(std::string(c.typed) + "\r");
    EXPECT_EQ(MenuCommand(3, 'S')(s), Next::RunMenu);
    EXPECT_EQ(prompt, "Enter search word or phrase---> ");
    EXPECT_EQ(s.search.phrase, c.phrase);
  }
}

TEST_F(SearchTest, HighlightShowsEveryOccurrenceOnTheScreenUntilRedrawn) {
  SetLetter({"baaab aa", "none", "xaa"});
  SetLine(30, "aa on the next page");
  s.search.phrase = "aa";
  PlaceCursor(2, 1);
  Keys({F(9)});
  // The two "aa" in "baaab" share their middle letter, so columns 2 to 4 are lit as one stretch;
  // the separate "aa" lights columns 7 and 8.
  EXPECT_EQ(HighlightMap(1, 1, 9), ".HHH..HH.");  // overlapping ones too
  EXPECT_EQ(HighlightMap(2, 1, 5), ".....");
  EXPECT_EQ(HighlightMap(3, 1, 4), ".HH.");
  EXPECT_EQ(s.doc().view.currentLine, 2);
  EXPECT_EQ(s.doc().view.cursorColumn, 1);
  EXPECT_EQ(LineText(1), "baaab aa");
  Keys({kPgDn});
  EXPECT_EQ(host.Text(5, 1, 2), "aa");  // line 30 on the new page of 26..49
  EXPECT_EQ(HighlightMap(5, 1, 3), "...");
}

// One run of the replace command. The four answers are typed as they stand, and an empty one for a
// line number takes the default.
struct ReplaceCase {
  const char* name;
  std::vector<std::string> letter;
  std::string oldWord, newWord, firstLine, lastLine;  // the answers
  std::vector<std::string> after;                      // the letter's first after.size() lines
};

class ReplaceTest : public CommandTest, public ::testing::WithParamInterface<ReplaceCase> {};
class ReplaceCommandTest : public CommandTest {};

// Types the four answers in the order they are asked, then compares both the letter and the
// screen. A cancelled run is checked the same way, with the unchanged text as the expected result.
TEST_P(ReplaceTest, ReplacesInTheRange) {
  const ReplaceCase& c = GetParam();
  SetLetter(c.letter);
  host.Type(c.oldWord + "\r" + c.newWord + "\r" + c.firstLine + "\r" + c.lastLine + "\r");
  Run(MenuCommand(3, 'R'));
  EXPECT_EQ(LetterText(static_cast<int>(c.after.size())), c.after);
  // Every changed line is shown as it now stands.
  for (std::size_t i = 0; i < c.after.size(); ++i) {
    std::string shown = c.after[i];
    // Padded to the full width, so that remains of a longer old line on the screen would fail the
    // comparison.
    shown.resize(kLineWidth, ' ');
    EXPECT_EQ(host.Text(static_cast<int>(i) + 1, 1, kLineWidth), shown) << "row " << i + 1;
  }
  EXPECT_EQ(s.doc().view.currentLine, 1);
}

// With " cat " between them these make 30 + 5 + 40 = 75 characters, which still fits. Thirteen
// letters in place of "cat" make it 85, which does not.
const std::string k30a = std::string(30, 'a'), k40b = std::string(40, 'b');
// Words of four letters with single blanks between them, 5 * count - 1 characters in all: 16 words
// fill 79 columns, 15 take 74.
std::string Abcd(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? " abcd" : "abcd");
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceTest,
    ::testing::Values(
        ReplaceCase{"InsideAWord", {"concatenate"}, "cat", "dog", "", "", {"condogenate"}},
        ReplaceCase{"EmptySubstituteDeletes", {"the cat and the dog"}, "the", "", "", "", {" cat and  dog"}},
        ReplaceCase{"SubstituteNotSearchedAgain", {"banana"}, "a", "aa", "", "", {"baanaanaa"}},
        ReplaceCase{"CaseSensitive", {"Cat cat"}, "cat", "dog", "", "", {"Cat dog"}},
        ReplaceCase{"DefaultRangeIsTheWholeText", {"cat", "cat", "", "cat"}, "cat", "dog", "", "",
                    {"dog", "dog", "", "dog"}},
        ReplaceCase{"StartZeroIsLineOne", {"cat", "cat"}, "cat", "dog", "0", "", {"dog", "dog"}},
        ReplaceCase{"OnlyTheRange", {"cat", "cat", "cat"}, "cat", "dog", "2", "2.4", {"cat", "dog", "cat"}},
        ReplaceCase{"DefaultEndBeforeStartDoesTheStartLine", {"cat"}, "cat", "dog", "3", "",
                    {"cat"}},
        ReplaceCase{"EndBeforeStartCancels", {"cat"}, "cat", "dog", "9", "5", {"cat"}},
        ReplaceCase{"EndPastTheLetterCancels", {"cat"}, "cat", "dog", "", "313", {"cat"}},
        ReplaceCase{"StartPastTheLetterCancels", {"cat"}, "cat", "dog", "313", "", {"cat"}},
        ReplaceCase{"NegativeStartCancels", {"cat"}, "cat", "dog", "-1", "", {"cat"}},
        // 75 characters made 85: broken at the last blank at or before 78;
        // the line below moves down and the range follows it.
        ReplaceCase{"LengthenedLineIsBroken",
                    {k30a + " cat " + k40b, "cat end", "cat tail"}, "cat", "dogdogdogdogd", "1", "2",
                    {k30a + " dogdogdogdogd", k40b, "dogdogdogdogd end", "cat tail"}},
        ReplaceCase{"BlankAt79IsNoBreak", {"c " + std::string(75, 'q') + " z"}, "c", "cc", "", "",
                    {"cc", std::string(75, 'q') + " z"}},
        // A text filling all 79 columns is too long once its blank is added.
        ReplaceCase{"FullLineIsBrokenUnchanged", {Abcd(16), "next"}, "zzz", "y", "", "",
                    {Abcd(15), "abcd", "next"}},
        ReplaceCase{"NoBlankBreaksAt78", {std::string(70, 'q') + "cat"}, "cat", std::string(12, 'r'), "", "",
                    {std::string(70, 'q') + std::string(8, 'r'), std::string(4, 'r')}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplaceCommandTest, EmptyWordToReplaceAsksNothingMore) {
  SetLetter({"cat"});
  std::vector<std::string> prompts;
  host.beforeKeyRead = [&] { prompts.push_back(host.Text(25, 1, 17)); };
  host.Type("\r");
  Run(MenuCommand(3, 'R'));
  EXPECT_EQ(prompts.front(), "Word to Replace->");
  EXPECT_EQ(prompts.size(), 2u);  // the answer, then the edit loop's own poll
  EXPECT_EQ(LineText(1), "cat");
}

// Esc is tried at each of the four questions, and at the second both with and without text typed.
// Nothing may be replaced before the last answer is in, so both lines must still read "cat".
TEST_F(ReplaceCommandTest, EscAtAnyQuestionChangesNothing) {
  for (const char* keys : {"cat\x1b", "cat\rdog\x1b", "cat\r\x1b", "cat\rdog\r2\x1b", "cat\r\r\r\x1b"}) {
    SetLetter({"cat", "cat"});
    host.Type(keys);
    EXPECT_EQ(MenuCommand(3, 'R')(s), Next::ResumeEditing);
    EXPECT_EQ(LetterText(2), (std::vector<std::string>{"cat", "cat"})) << keys;
  }
}

TEST_F(ReplaceCommandTest, ReplacePromptsAndTheBlinkingNotice) {
  SetLetter({"cat"});
  std::vector<std::string> rows;
  // Row 25 is recorded before each key is taken, so an entry shows the prompt with the keys typed
  // so far. The answers take 4 + 4 + 2 + 2 = 12 reads, and entries 4 and 8 are the first reads of
  // the second and third questions.
  host.beforeKeyRead = [&] { rows.push_back(host.Row(25)); };
  host.Type("cat\rdog\r2\r3\r");
  EXPECT_EQ(MenuCommand(3, 'R')(s), Next::EditLoop);
  ASSERT_EQ(rows.size(), 12u);  // one read per typed key
  EXPECT_EQ(rows[4].substr(0, 17), "Substitute word->");
  EXPECT_EQ(rows[8].substr(0, 27), "Starting line (DEFAULT=1)? ");
  // Both line questions share the row: the first stays with its answer "2" while the second is
  // answered, and this last read comes after the "3" was shown.
  EXPECT_EQ(rows[11].substr(0, 59), "Starting line (DEFAULT=1)? 2    Ending line (DEFAULT=END)?3");
  EXPECT_EQ(rows[11].substr(0, 59), "Starting line (DEFAULT=1)? 2    Ending line (DEFAULT=END)?3");
}

TEST_F(ReplaceCommandTest, ContinuationLinesPushTheLastLineOut) {
  SetLetter({k30a + " cat " + k40b});
  SetLine(311, "second last");
  SetLine(312, "last line");
  host.Type("cat\rdogdogdogdogd\r1\r1\r");
  Run(MenuCommand(3, 'R'));
  EXPECT_EQ(LineText(2), k40b);
  EXPECT_EQ(LineText(312), "second last");
}

TEST_F(ReplaceCommandTest, BreakingLine312IsAnErrorThatKeepsIt) {
  SetLetter({"x"});
  SetLine(310, "cat");
  SetLine(311, "cat");
  SetLine(312, Abcd(15) + " cat");
  s.doc().view.currentLine = 5;
  s.doc().view.cursorColumn = 2;
  Continue();
  std::string report;
  host.beforeKeyRead = [&] {
    // The read with one key left is the wait after the report, so row 25 shows the error text
    // then.
    if (host.KeysLeft() == 1) report = host.Row(25);
  };
  host.Type("cat\rdogdog\r310\r\r\r");  // the last Enter answers the report
  Run(MenuCommand(3, 'R'));
  EXPECT_EQ(report.substr(0, 35), "ERROR IN LINE  61  ERROR NUMBER  9 ");
  EXPECT_EQ(LineText(310), "dogdog");
  EXPECT_EQ(LineText(311), "dogdog");
  EXPECT_EQ(LineText(312), Abcd(15) + " cat");
  EXPECT_EQ(s.doc().view.currentLine, 5);
  EXPECT_EQ(s.doc().view.cursorColumn, 2);
}

// Matches are taken from left to right without overlap: "aaa" with "aa" made "b" gives "ba".
// Blanks at the end are then cut and one is added, so a line that is all blank, or has all its
// text deleted, comes back as a single blank. Leading blanks stay, as in "  x ".
TEST(ReplaceInLine, TrimsToTheTextAndOneBlank) {
  struct Case {
    std::string text, oldWord, newWord, result;
  };
  for (const Case& c : {Case{"aaa", "aa", "b", "ba "}, Case{"abab", "ab", "", " "},
                        Case{"  x   ", "y", "z", "  x "}, Case{std::string(79, ' '), "a", "b", " "},
                        Case{"xaby", "ab", "a", "xay "}}) {
    EXPECT_EQ(ReplaceInLine(c.text, c.oldWord, c.newWord), c.result) << c.text;
  }
}

}  // namespace
}  // namespace quarlo::testing

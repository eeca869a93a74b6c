// Paragraph re-filling (F2, menu 5 O and E), the format and wrap widths.

#include "tests/unit/command_fixture.h"

#include "editor/commands/refill_commands.h"
#include "editor/text/refill.h"
#include "editor/text/numbers.h"

namespace quarlo::testing {
namespace {

// Refills paragraphs and whole letters to a chosen width and checks the resulting lines, the
// cursor and the window, along with the prompts for line numbers and widths. Most tests load a
// letter, set the width in the session modes, and start the refill with F2 through the edit loop
// or with a command from menu 5. Expected lines are built from equal words, so their lengths are
// easy to work out: n words of length w take n*w + n - 1 columns. Failure tests keep a snapshot of
// the letter from before the command and require it to be unchanged afterwards.
std::string Words(int count, const std::string& word) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? " " : "") + word;
  return out;
}

// Calls the refill with the editor's own parts but without key or menu dispatch. A Failure thrown
// inside is not caught here, so a test that expects one must wrap the call in Run.
Next RefillAt(Editor& s, RefillScope scope) {
  return Refill(s.screen, s.input, s.doc().letter, s.doc().view, s.session.modes, scope);
}

class FormatTest : public CommandTest {};

struct RefillCase {
  const char* name;
  int width;
  bool wholeLetter;
  std::vector<std::string> before;
  std::vector<std::string> after;  // the letter's first after.size() lines
};

class RefillTest : public CommandTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillTest, RefillsToTheFormatWidth) {
  const RefillCase& c = GetParam();
  s.session.modes.formatWidth = c.width;
  SetLetter(c.before);
  // Whole-letter cases go through the menu command and the others through F2 in the edit loop,
  // since the two scopes treat indents and one-line paragraphs differently.
  if (c.wholeLetter) {
    Run(MenuCommand(5, 'E'));
  } else {
    Keys({F(2)});
  }
  // Only as many lines as the case lists are compared. A closing "" in the expected lines
  // therefore checks that nothing of the old text is left below the refilled paragraph.
  EXPECT_EQ(LetterText(static_cast<int>(c.after.size())), c.after);
}

// Together with a blank the two words take 61 columns, so at width 40 they have to be split
// wherever a refill takes place.
const std::string k30x = std::string(30, 'x'), k30y = std::string(30, 'y');

// A line may fill the width exactly. With its five blanks kept, the indented line ending in
// "second" is 40 long; with the indent collapsed to one blank it is 36, and adding " line" would
// make 41. A word of 45 letters is cut at 40, and its last five start the next line. A marker that
// is not at the start of a paragraph is joined like any other word.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefillTest,
    ::testing::Values(
        // Three 59-character lines of five-letter words: six words (35
        // characters) fit in 40, a seventh would end at 41.
        RefillCase{"FiveLetterWordsAtWidth40", 40, false,
                   {Words(10, "abcde"), Words(10, "abcde"), Words(10, "abcde")},
                   {Words(6, "abcde"), Words(6, "abcde"), Words(6, "abcde"), Words(6, "abcde"),
                    Words(6, "abcde"), ""}},
        RefillCase{"LineOfExactlyWidthStaysWhole", 40, false,
                   {"one two", std::string(40, 'X'), "", "next"},
                   {"one two", std::string(40, 'X'), "", "next"}},
        RefillCase{"WordLongerThanWidthIsCut", 40, false,
                   {std::string(45, 'A') + " rest", "more words"},
                   {std::string(40, 'A'), "AAAAA rest more words", ""}},
        RefillCase{"IndentKeptInParagraphMode", 40, false,
                   {"     Indented first line of words", "second line"},
                   {"     Indented first line of words second", "line", ""}},
        RefillCase{"IndentCollapsedInWholeLetter", 40, true,
                   {"     Indented first line of words", "second line"},
                   {" Indented first line of words second", "line", ""}},
        RefillCase{"MarkersKeptOnlyWhereAParagraphBegins", 40, true,
                   {"|  Item   one   |", "", "Para line one", "|continues", "", "\\ back  slash"},
                   {"| Item one |", "", "Para line one |continues", "", "\\ back slash", ""}},
        RefillCase{"MarkerLineRefilledInParagraphMode", 40, false,
                   {"| a   b", "| c"},
                   {"| a   b | c", ""}},
        RefillCase{"TwoLeadingBlankLinesStay", 40, true,
                   {"", "", "para one words", "more"},
                   {"", "", "para one words more", ""}},
        RefillCase{"WholeLetterRefillsAOneLineParagraph", 40, true,
                   {k30x + " " + k30y},
                   {k30x, k30y, ""}},
        RefillCase{"F2LeavesAOneLineParagraph", 40, false,
                   {k30x + " " + k30y},
                   {k30x + " " + k30y, ""}},
        RefillCase{"F2OnABlankLineChangesNothing", 40, false,
                   {"", "a b", "c d"},
                   {"", "a b", "c d"}},
        RefillCase{"LinesAfterTheParagraphMoveUp", 40, false,
                   {"short", "lines", "joined", "", "after"},
                   {"short lines joined", "", "after", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatTest, F2MovesToTheNextParagraphSoRepeatedF2FormatsInTurn) {
  SetLetter({"one", "two", "", "three", "four", "", "five"});
  // Starts away from column 0 so that the move to the start of the next paragraph is visible in
  // the column too.
  s.doc().view.cursorColumn = 2;
  Keys({F(2)});
  EXPECT_EQ(s.doc().view.currentLine, 3);  // the blank line moved up: the next paragraph starts on 3
  EXPECT_EQ(s.doc().view.cursorColumn, 0);
  EXPECT_EQ(host.Cursor().row, 3);
  EXPECT_EQ(host.Cursor().column, 1);
  Keys({F(2)});
  EXPECT_EQ(LetterText(6), (std::vector<std::string>{"one two", "", "three four", "", "five", ""}));
  EXPECT_EQ(s.doc().view.currentLine, 5);
  EXPECT_EQ(host.Row(1).substr(0, 7), "one two");  // redrawn
}

TEST_F(FormatTest, NothingToRefillKeepsTheCursorColumn) {
  SetLetter({"alone"});
  // A one-line paragraph gives F2 nothing to do, so line and column both stay, unlike after a real
  // refill.
  s.doc().view.cursorColumn = 3;
  Keys({F(2)});
  EXPECT_EQ(s.doc().view.currentLine, 1);
  EXPECT_EQ(s.doc().view.cursorColumn, 3);
}

TEST_F(FormatTest, WholeLetterGoesToTheTopAndIsIdempotent) {
  SetLetter({"", "", Words(12, "alpha"), Words(9, "beta"), "", "|  table   row", "", "end  here"});
  s.doc().view.currentLine = 8;
  s.doc().view.topLine = 5;
  Run(MenuCommand(5, 'E'));
  EXPECT_EQ(s.doc().view.currentLine, 1);
  EXPECT_EQ(s.doc().view.cursorColumn, 0);
  EXPECT_EQ(s.doc().view.topLine, 1);
  EXPECT_EQ(BottomLine(s.screen, s.doc().view), 24);
  // The second run works on text that is already filled and must reproduce it exactly, including
  // the two blank lines at the top.
  const auto once = Snapshot();
  Run(MenuCommand(5, 'E'));
  EXPECT_EQ(Snapshot(), once);
  EXPECT_EQ(LineText(1), "");
  EXPECT_EQ(LineText(2), "");
  EXPECT_NE(LineText(3), "");
}

TEST_F(FormatTest, NoticesBlinkOnTheMessageLine) {
  SetLetter({"a", "b"});
  // Called directly and not through the edit loop, which would put the status line back on row 25
  // before the notice could be read.
  RefillAt(s, RefillScope::Letter);
  EXPECT_EQ(host.Text(25, 26, 34), " *** Formatting entire letter *** ");
  // Adding 128 sets the top bit of a text attribute, the blink bit, and leaves the colours as they
  // are.
  EXPECT_EQ(host.Attribute(25, 26), s.screen.palette.current.message + 128);
  RefillAt(s, RefillScope::AtCursor);
  EXPECT_EQ(host.Text(25, 24, 38), " *** Formatting current paragraph *** ");
  EXPECT_EQ(host.Attribute(25, 24), s.screen.palette.current.message + 128);
}

TEST_F(FormatTest, ParagraphNearTheEndOfAFullLetterPushesTheLastLinesOut) {
  // The cursor is placed first so that the edited line is the one F2 stores.
  s.doc().view.currentLine = 300;
  s.doc().view.topLine = 289;
  for (int i = 1; i <= 297; ++i) SetLine(i, "filler " + std::to_string(i));
  SetLine(298, "");
  for (int i = 299; i <= 302; ++i) SetLine(i, Words(16, "abcd"));  // 79 characters each
  SetLine(303, "");
  for (int i = 304; i <= 312; ++i) SetLine(i, "tail " + std::to_string(i));
  // Six words of four letters take 29 columns, and a seventh would end at 34, past the width of
  // 32.
  s.session.modes.formatWidth = 32;
  Keys({F(2)});
  // 64 words, six to a line: eleven lines 299..309, then the blank line.
  for (int i = 299; i <= 308; ++i) EXPECT_EQ(LineText(i), Words(6, "abcd")) << i;
  EXPECT_EQ(LineText(309), Words(4, "abcd"));
  EXPECT_EQ(LineText(310), "");
  EXPECT_EQ(LineText(311), "tail 304");
  EXPECT_EQ(LineText(312), "tail 305");
  EXPECT_EQ(s.doc().view.currentLine, 311);
  // 289 is already the last possible top, so the window cannot move further although the cursor is
  // on row 23.
  EXPECT_EQ(s.doc().view.topLine, 289);
}

// One-line paragraphs of 79 characters become three lines each at width
// 32: the text reaches line 312 halfway through the letter, and the rest of
// the letter is dropped.
TEST_F(FormatTest, WholeLetterDropsTheTextPastTheLastLine) {
  // Each odd line is a paragraph of its own, with a blank line after it. Refilled, it takes three
  // lines and a blank one, so 78 of them fill all 312 lines.
  for (int i = 1; i <= kLineCapacity; i += 2) SetLine(i, Words(16, "abcd"));
  // Marks the very end of the letter. The comparison below accounts for every line up to 312, so
  // it also shows that this text is gone.
  SetLine(311, "|marker");
  s.session.modes.formatWidth = 32;
  Run(MenuCommand(5, 'E'));
  // Steps over groups of four lines. The last group starts at 309, so i + 3 ends on 312 and stays
  // inside the letter.
  for (int i = 1; i <= kLineCapacity; i += 4) {
    ASSERT_EQ(LineText(i), Words(6, "abcd")) << i;
    ASSERT_EQ(LineText(i + 1), Words(6, "abcd")) << i;
    ASSERT_EQ(LineText(i + 2), Words(4, "abcd")) << i;
    ASSERT_EQ(LineText(i + 3), "") << i;
  }
}

// The view stays while the new cursor line is inside it above its last two
// rows; otherwise the cursor line goes to row 20.
TEST_F(FormatTest, ViewMovesWhenTheCursorLineReachesTheLastRows) {
  struct Case {
    int paragraphStart;  // a two-line paragraph that becomes one line
    int cursorLine, top;
  };
  for (const Case& c : {Case{20, 22, 1}, Case{21, 23, 4}, Case{22, 24, 5}}) {
    // Removes the joined paragraph of the previous case, which would otherwise stand above this
    // one.
    for (int i = 1; i <= 40; ++i) SetLine(i, "");
    // The cursor is placed before the text is set, because SetLine refreshes editLine only for the
    // current line.
    s.doc().view.currentLine = c.paragraphStart;
    s.doc().view.topLine = 1;
    SetLine(c.paragraphStart, "one");
    SetLine(c.paragraphStart + 1, "two");
    Keys({F(2)});
    EXPECT_EQ(LineText(c.paragraphStart), "one two");
    EXPECT_EQ(s.doc().view.currentLine, c.cursorLine);
    EXPECT_EQ(s.doc().view.topLine, c.top) << c.paragraphStart;
    EXPECT_EQ(host.Cursor().row, c.cursorLine - c.top + 1);
  }
}

// More refilled text than the holding buffer takes: the error report, and
// the letter, the cursor and the buffer as before.
struct OverflowCase {
  const char* name;
  bool wholeLetter;
};

class FormatOverflowTest : public CommandTest, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(FormatOverflowTest, LeavesTheLetterUnchanged) {
  // The lines are filled without a blank one between them, so they form a single paragraph in both
  // cases.
  const int lastLine = GetParam().wholeLetter ? kLineCapacity : 150;
  for (int i = 1; i <= lastLine; ++i) SetLine(i, std::string(kLineWidth, 'W'));
  s.session.modes.formatWidth = 32;
  // Cursor, window and column all differ from their start values, so a failed refill that reset
  // any of them would be noticed.
  s.doc().view.currentLine = 40;
  s.doc().view.topLine = 30;
  s.doc().view.cursorColumn = 7;
  const auto before = Snapshot();
  std::string report;
  host.beforeKeyRead = [&] {
    // Keeps only the first read, when the report is waiting for Enter, because row 25 may change
    // after that.
    if (report.empty()) report = host.Row(25);
  };
  host.Press(kEnter);
  // Run passes the Failure to RecoverFromFailure as the driver does. That is what puts the report
  // on row 25.
  Run([&](Editor& s) { return RefillAt(s, GetParam().wholeLetter ? RefillScope::Letter : RefillScope::AtCursor); });
  EXPECT_EQ(report.substr(0, 35), "ERROR IN LINE  60  ERROR NUMBER  9 ");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(s.doc().view.currentLine, 40);
  EXPECT_EQ(s.doc().view.cursorColumn, 7);
  EXPECT_EQ(s.doc().view.topLine, 30);
}

INSTANTIATE_TEST_SUITE_P(Modes, FormatOverflowTest,
                         ::testing::Values(OverflowCase{"Paragraph", false}, OverflowCase{"WholeLetter", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatTest, LineNumberPromptFormatsTheNamedParagraph) {
  SetLetter({"first"});
  SetLine(40, "named");
  SetLine(41, "paragraph");
  std::string prompt, overlay;
  int overlayAttribute = 0, fieldColumn = 0;
  host.beforeKeyRead = [&] {
    // Only the first key read counts, before any digit of the answer is echoed after the prompt.
    if (!prompt.empty()) return;
    prompt = host.Row(25);
    fieldColumn = host.Cursor().column;
    overlay = host.Text(1, 8, 3);
    overlayAttribute = host.Attribute(1, 8);
  };
  host.Type("41\r");
  Run(MenuCommand(5, 'O'));
  EXPECT_EQ(prompt.substr(0, 57), "Type a line number included in the paragraph to format-->");
  EXPECT_EQ(fieldColumn, 58);  // the answer follows the arrow directly
  EXPECT_EQ(overlay, "1  ");  // the line numbers are shown while asking
  EXPECT_EQ(overlayAttribute, s.screen.palette.current.highlight);
  EXPECT_EQ(LineText(40), "named paragraph");
  EXPECT_EQ(s.doc().view.currentLine, 42);
  EXPECT_EQ(s.doc().view.topLine, 23);
  EXPECT_EQ(host.Attribute(1, 8), s.screen.palette.TextAttribute());  // overlay gone with the redraw
}

TEST_F(FormatTest, LineNumberPromptCancelsOrShowsTheLine) {
  struct Case {
    const char* answer;
    int line, top;
  };
  SetLetter({"one", "two"});
  SetLine(100, "single");
  for (const Case& c : {Case{"0", 1, 1}, Case{"313", 1, 1}, Case{"", 1, 1}, Case{"100", 100, 100}}) {
    s.doc().view.currentLine = 1;
    s.doc().view.topLine = 1;
    // The view was set back by hand, so the screen is redrawn to match it before the next prompt.
    RedrawTextArea(s.screen, s.doc().letter, s.doc().view);
    host.Type(std::string(c.answer) + "\r");
    Run(MenuCommand(5, 'O'));
    EXPECT_EQ(LineText(1), "one") << c.answer;
    EXPECT_EQ(s.doc().view.currentLine, c.line) << c.answer;
    EXPECT_EQ(s.doc().view.topLine, c.top) << c.answer;
    EXPECT_EQ(host.Attribute(1, 8), s.screen.palette.TextAttribute()) << c.answer;  // overlay removed
  }
}

// A refill whose text would need more holding lines than there are, and a
// line number too large to read, are reported as failures: the letter, the
// cursor and the screen stay as they were, without the line-number overlay.
TEST_F(FormatTest, AFailedRefillLeavesTheLetterCursorAndScreenAsTheyWere) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // after the letter is set
    const char* answer;             // then typed, up to the report
    const char* report;
  };
  const Case cases[] = {
      {"F2", {F(2)}, "", "ERROR NUMBER  9 "},
      {"LineNumber", {F(7), "o"}, "5\r", "ERROR NUMBER  9 "},
      {"WholeLetter", {F(7), "e"}, "", "ERROR NUMBER  9 "},
      {"LineNumberTooLarge", {F(7), "o"}, "99999\r", "ERROR NUMBER  6 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 150 lines of 79 characters become about 375 lines at width 32.
    for (int i = 1; i <= 150; ++i) SetLine(i, Words(16, "abcd"));
    for (int i = 151; i <= kLineCapacity; ++i) SetLine(i, "");
    s.doc().view.currentLine = 3;
    s.doc().view.cursorColumn = 5;
    s.doc().view.topLine = 1;
    RedrawTextArea(s.screen, s.doc().letter, s.doc().view);
    s.session.modes.formatWidth = 32;
    const Letter before = Snapshot();
    std::string report;
    host.beforeKeyRead = [&] {
      // The callback also runs for the reads of the menu and of the line-number prompt, so the
      // report is recognised by its opening words.
      if (host.Row(25).find("ERROR IN LINE") != std::string::npos) report = host.Row(25);
    };
    for (const std::string& k : c.keys) host.Press(k);
    host.Type(c.answer);
    host.Press(kEnter);  // the report
    Continue(Next::EditLoop);
    // The callback holds a reference to report, which ends with this pass of the loop, while the
    // host lives on.
    host.beforeKeyRead = nullptr;
    // Only the error number is searched for, as the step number before it may differ between the
    // ways of starting the refill.
    EXPECT_NE(report.find(c.report), std::string::npos) << report;
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(s.doc().view.currentLine, 3);
    EXPECT_EQ(s.doc().view.topLine, 1);
    EXPECT_EQ(host.Cursor().row, 3);
    EXPECT_EQ(host.Attribute(1, 8), s.screen.palette.TextAttribute());  // no overlay
    EXPECT_EQ(host.Text(1, 1, 79), s.doc().letter[1]);
  }
}

struct WidthCase {
  const char* answer;
  int formatWidth;  // after the format width prompt
  int wrapWidth;    // after the wrap width prompt
};

TEST_F(FormatTest, WidthPromptsAcceptOnlyTheirRange) {
  // The same answer goes to both prompts, whose ranges differ only at the lower end: 32 to 79 for
  // formatting and 25 to 79 for word wrap. So 31 changes only the wrap width. A refused answer
  // leaves the 70 set below, and 40.6 is rounded to 41 before it is stored.
  for (const WidthCase& c : {WidthCase{"31", 70, 31}, WidthCase{"80", 70, 70}, WidthCase{"32", 32, 32},
                             WidthCase{"79", 79, 79}, WidthCase{"24", 70, 70}, WidthCase{"25", 70, 25},
                             WidthCase{"", 70, 70}, WidthCase{"words", 70, 70}, WidthCase{"40.6", 41, 41}}) {
    s.session.modes.formatWidth = 70;
    s.session.modes.wrapWidth = 70;
    host.Type(std::string(c.answer) + "\r");
    // The command goes back to the menu whether or not the answer was accepted.
    EXPECT_EQ(MenuCommand(5, 'F')(s), Next::RunMenu);
    host.Type(std::string(c.answer) + "\r");
    EXPECT_EQ(MenuCommand(5, 'W')(s), Next::RunMenu);
    EXPECT_EQ(s.session.modes.formatWidth, c.formatWidth) << c.answer;
    EXPECT_EQ(s.session.modes.wrapWidth, c.wrapWidth) << c.answer;
  }
}

TEST_F(FormatTest, WidthPromptsAndTheWidthsLine) {
  s.session.modes.formatWidth = 45;
  s.session.modes.wrapWidth = 7;
  CursorToMessageLine(s.screen);
  host.Print(FormatWidthsLine(s.session.modes));
  EXPECT_EQ(host.Text(25, 1, 41), "Format width = 45   Word Wrap width = 7  ");
  // An empty answer keeps the width, and the prompt is still on row 25 when the command returns.
  host.Type("\r");
  MenuCommand(5, 'F')(s);
  EXPECT_EQ(host.Text(25, 1, 59), "Select a FORMATTING width between 32 and 79 (current= 45 ) ");
  host.Type("\r");
  MenuCommand(5, 'W')(s);
  EXPECT_EQ(host.Text(25, 1, 62), "Select a width for WORD WRAP between 25 and 79 (current = 7 ) ");
}

TEST_F(FormatTest, HelpersFollowTheirRules) {
  // Runs of blanks at either end also shrink to one blank and are not removed.
  EXPECT_EQ(CollapseBlanks("  a   b  "), " a b ");
  EXPECT_EQ(CollapseBlanks("ab"), "ab");
  SetLetter({"", "a", "b", "", "c"});
  const ParagraphBounds p = FindParagraph(s.doc().letter, 3);
  EXPECT_EQ(p.start, 2);
  EXPECT_EQ(p.end, 3);
  // On a blank line the start moves to the line after it and the end to the line before it. A
  // start greater than the end therefore means that the cursor is in no paragraph.
  const ParagraphBounds blank = FindParagraph(s.doc().letter, 4);
  EXPECT_EQ(blank.start, 5);
  EXPECT_EQ(blank.end, 3);
  SetLine(312, "last");
  // A paragraph that reaches the last line ends there, with no blank line needed to close it.
  EXPECT_EQ(FindParagraph(s.doc().letter, 312).end, 312);
}

}  // namespace
}  // namespace quarlo::testing

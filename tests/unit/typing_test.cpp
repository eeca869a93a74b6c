// Typing in overtype and insert, word wrap, the in-line deletions, line
// breaking, the tab stops, the ruler editor and the wrap switch.

#include "tests/unit/editor_fixture.h"

#include "editor/text/numbers.h"

namespace quarlo::testing {
namespace {

std::string Rep(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }

// One row of the typing table: modes, cursor and lines to set up, the keys, and the state they
// must leave. `after` may reach further than `before`, as when a wrap or a split makes a new line.
struct TypingCase {
  const char* name;
  bool wrap;
  bool insert;
  int line;    // current line; the window starts at min(line, 289)
  int column;  // cursor column before the keys
  std::vector<std::string> before;  // lines from `line` on
  std::vector<std::string> keys;
  std::vector<std::string> after;   // the same lines afterwards (trailing blanks dropped)
  int cursorLine;
  int cursorColumn;
  std::vector<int> tones;  // frequencies, in order
};

// GoogleTest finds this overload through the namespace of TypingCase and prints the row's name in
// a failure instead of its raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class TypingTest : public EditorTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, ChangesTheLinesAndMovesTheCursor) {
  const TypingCase& c = GetParam();
  StartEditing();
  s.session.modes.wrapOn = c.wrap;
  // The insert state is given to the editor through the keyboard flags of the scripted host, not
  // by setting the session's mode directly.
  host.SetKeyboardFlags(c.insert ? platform::kInsertFlag : 0);
  s.doc().view.topLine = std::min(c.line, LastTopLine(s.screen));
  s.doc().view.currentLine = c.line;
  s.doc().view.cursorColumn = c.column;
  for (std::size_t i = 0; i < c.before.size(); ++i) SetLine(c.line + static_cast<int>(i), c.before[i]);
  // Tones from the start-up must not count; the list compared at the end holds what the keys
  // caused.
  host.tones.clear();
  for (const auto& k : c.keys) host.Press(k);
  Continue();
  // The next command would store the edited line first.
  s.doc().letter.SetLine(s.doc().view.currentLine, s.doc().view.editLine);
  for (std::size_t i = 0; i < c.after.size(); ++i) {
    const int n = c.line + static_cast<int>(i);
    EXPECT_EQ(LineText(n), c.after[i]) << "line " << n;
    // A stored line keeps its full width of 79 after every kind of edit, padded with blanks;
    // LineText would hide a line that came out shorter.
    EXPECT_EQ(s.doc().letter[n].size(), 79u);
    const int row = n - s.doc().view.topLine + 1;
    if (row >= 1 && row <= 24) {
      EXPECT_EQ(TrimTrailingBlanks(host.Text(row, 1, 79)), c.after[i]) << "row " << row;
    }
  }
  EXPECT_EQ(s.doc().view.currentLine, c.cursorLine);
  EXPECT_EQ(s.doc().view.cursorColumn, c.cursorColumn);
  // The screen must agree with the view. The view counts columns from 0 and the host from 1, so
  // cursor column 79 is screen column 80.
  EXPECT_EQ(host.Cursor().row, c.cursorLine - s.doc().view.topLine + 1);
  EXPECT_EQ(host.Cursor().column, c.cursorColumn + 1);
  std::vector<int> tones;
  for (const auto& t : host.tones) tones.push_back(t.frequency);
  EXPECT_EQ(tones, c.tones);
}

const std::string kFullLine = Rep(40, 'a') + " " + Rep(38, 'b');  // 79 characters

INSTANTIATE_TEST_SUITE_P(
    Rules, TypingTest,
    ::testing::Values(
        TypingCase{"OvertypeReplaces", true, false, 1, 2, {"abcdef"}, {"X"}, {"abXdef"}, 1, 3, {}},
        TypingCase{"InsertShiftsRight", true, true, 1, 2, {"abcdef"}, {"X", "Y"}, {"abXYcdef"}, 1, 4, {}},
        // Room means the last 80 - limit characters are blank: one with wrap off.
        TypingCase{"InsertWrapOffUsesTheLastColumn", false, true, 1, 0, {Rep(77, 'z')}, {"X"},
                   {"X" + Rep(77, 'z')}, 1, 1, {}},
        TypingCase{"InsertIntoFullLineSplitsIt", true, true, 1, 4,
                   {"abc def" + Rep(68, ' ') + "z", "next"}, {"X"},
                   {"abc X", "def" + Rep(68, ' ') + "z", "next"}, 1, 5, {}},
        TypingCase{"InsertIntoFullLineOn312IsRefused", true, true, 312, 4, {kFullLine}, {"X"},
                   {kFullLine}, 312, 4, {3000}},
        TypingCase{"WrapMovesTheWordBeingTyped", true, false, 1, 70, {Rep(66, 'a') + " bcd", "next"},
                   {"e", "f"}, {Rep(66, 'a'), "bcdef", "next"}, 2, 5, {}},
        TypingCase{"WrapAtABlankInTheLastColumn", true, false, 1, 70, {Rep(69, 'a') + " "}, {"e"},
                   {Rep(69, 'a'), "e"}, 2, 1, {}},
        TypingCase{"WrapOfALongWordOpensABlankLine", true, false, 1, 70, {Rep(70, 'x'), "next"},
                   {"y"}, {Rep(70, 'x'), "y", "next"}, 2, 1, {}},
        TypingCase{"WrapOffWrapsAtTheEightiethCharacter", false, false, 1, 79,
                   {Rep(75, 'a') + " bcd"}, {"e"}, {Rep(75, 'a'), "bcde"}, 2, 4, {5000}},
        // Right of the limit with text after the cursor: the tail is found
        // again in the new line and the key goes where it was.
        TypingCase{"WrapKeepsTheCursorInTheTail", true, false, 1, 70,
                   {Rep(60, 'a') + " " + Rep(12, 'b') + " cd"}, {"X"},
                   {Rep(60, 'a'), Rep(9, 'b') + "Xbb cd"}, 2, 10, {}},
        TypingCase{"WrapInInsertMode", true, true, 1, 70, {Rep(66, 'a') + " bcd"}, {"e"},
                   {Rep(66, 'a'), "bcde"}, 2, 4, {}},
        TypingCase{"WrapOn312IsRefused", true, false, 312, 70, {Rep(70, 'x')}, {"y"}, {Rep(70, 'x')},
                   312, 70, {3000}},
        TypingCase{"WrapPushesLine312Out", true, false, 311, 70, {Rep(66, 'a') + " bcd", "last"},
                   {"e"}, {Rep(66, 'a'), "bcde"}, 312, 4, {}},
        TypingCase{"CodePageCharacter", true, false, 1, 0, {""}, {"\x82", "\xdb"}, {"\x82\xdb"}, 1, 2,
                   {}},
        TypingCase{"BackspaceClosesUp", true, false, 1, 3, {"abcdef"}, {kBackspace}, {"abdef"}, 1, 2, {}},
        TypingCase{"BackspaceInColumn0NeverJoins", true, false, 2, 0, {"def"}, {kBackspace}, {"def"}, 2,
                   0, {3000}},
        TypingCase{"DelClosesUp", true, false, 1, 1, {"abc"}, {kDel}, {"ac"}, 1, 1, {}},
        TypingCase{"DelAfterTheLastCharacterDoesNothing", false, false, 1, 79, {kFullLine}, {kDel},
                   {kFullLine}, 1, 79, {5000}},
        TypingCase{"CtrlBackspaceRemovesTheWordRestAndOneBlank", true, false, 1, 2, {"old new  x"},
                   {kCtrlBackspace}, {"olnew  x"}, 1, 2, {}},
        TypingCase{"CtrlBackspaceWithNoBlankAfterClearsToTheEnd", true, false, 1, 5, {Rep(79, 'z')},
                   {kCtrlBackspace}, {Rep(5, 'z')}, 1, 5, {}},
        TypingCase{"AltBBreaksTheLine", true, false, 1, 3, {"abcdef", "next"}, {Alt('B')},
                   {"abc", "def", "next"}, 2, 0, {}},
        TypingCase{"AltBOn311LosesLine312", true, false, 311, 3, {"abcdef", "last"}, {Alt('B')},
                   {"abc", "def"}, 312, 0, {}},
        TypingCase{"AltBOn312IsRefused", true, false, 312, 3, {"abcdef"}, {Alt('B')}, {"abcdef"}, 312,
                   3, {3000}},
        TypingCase{"TabGoesFromStopToStop", true, false, 1, 0, {"abc"}, {kTab, kTab}, {"abc"}, 1, 21,
                   {}},
        TypingCase{"TabAfterTheLastStopSoundsTheMarginTone", true, false, 1, 71, {""}, {kTab}, {""}, 1,
                   71, {5000}},
        TypingCase{"ShiftTabGoesBack", true, false, 1, 21, {""}, {kShiftTab}, {""}, 1, 11, {}},
        TypingCase{"ShiftTabBeforeTheFirstStop", true, false, 1, 11, {""}, {kShiftTab}, {""}, 1, 11,
                   {5000}},
        TypingCase{"ShiftTabInTheFirstColumnsIsTab", true, false, 1, 2, {""}, {kShiftTab}, {""}, 1, 11,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, TypingAParagraphWrapsEveryLine) {
  StartEditing();
  std::string text;
  // Every word with its blank takes 6 characters. Eleven words end at column 65, a twelfth would
  // need 71 characters and wraps, so 30 words fill lines of 11, 11 and 8.
  for (int i = 0; i < 30; ++i) text += "word" + std::to_string(i % 10) + " ";
  host.Type(text);
  Continue();
  // The line being typed is held in editLine; without this store the loop below would read an
  // outdated last line from the letter.
  s.doc().letter.SetLine(s.doc().view.currentLine, s.doc().view.editLine);
  std::string joined;
  for (int n = 1; n <= s.doc().view.currentLine; ++n) {
    EXPECT_LE(LineText(n).size(), 70u) << "line " << n;
    // The wrap drops the blank at the break and LineText drops trailing ones, so one blank is put
    // back for each line before the comparison with the typed text.
    joined += LineText(n) + " ";
  }
  EXPECT_EQ(joined, text);  // no character lost or doubled
  EXPECT_EQ(LineText(1).substr(0, 12), "word0 word1 ");
  EXPECT_EQ(s.doc().view.currentLine, 3);
}

TEST_F(EditorTest, WrapOnRow24ScrollsFirst) {
  StartEditing();
  SetLine(1, "top");
  s.doc().view.currentLine = 24;
  s.doc().view.cursorColumn = 70;
  SetLine(24, Rep(66, 'a') + " bcd");
  host.Press("e");
  Continue();
  EXPECT_EQ(s.doc().view.topLine, 2);
  EXPECT_EQ(BottomLine(s.screen, s.doc().view), 25);
  EXPECT_EQ(s.doc().view.currentLine, 25);
  EXPECT_EQ(TrimTrailingBlanks(host.Text(23, 1, 79)), Rep(66, 'a'));
  EXPECT_EQ(TrimTrailingBlanks(host.Text(24, 1, 79)), "bcde");
  EXPECT_EQ(host.Cursor().row, 24);
}

TEST_F(EditorTest, InsertSplitOnRow24KeepsTheNewLineBelowTheWindow) {
  StartEditing();
  host.SetKeyboardFlags(platform::kInsertFlag);
  s.doc().view.currentLine = 24;
  s.doc().view.cursorColumn = 4;
  SetLine(24, "abc def" + Rep(68, ' ') + "z");
  SetLine(25, "below");
  host.Press("X");
  Continue();
  EXPECT_EQ(s.doc().view.topLine, 1);
  EXPECT_EQ(LineText(25), "def" + Rep(68, ' ') + "z");
  EXPECT_EQ(LineText(26), "below");
  EXPECT_EQ(TrimTrailingBlanks(host.Text(24, 1, 79)), "abc X");
  EXPECT_EQ(StatusRow().substr(0, 19), "<Esc>=Main Menu....");
  EXPECT_EQ(host.Text(25, 62, 19), " caps EDIT INS WRAP");
}

TEST_F(EditorTest, TheInsKeyTogglesTheIndicatorAndTheMode) {
  StartEditing();
  SetLine(1, "ac");
  s.doc().view.cursorColumn = 1;
  // Insert puts b between a and c and leaves the cursor on c. After the second Ins, X replaces
  // that c, which shows that the mode changed along with the indicator.
  host.Press({kIns, "b"});
  Continue();
  EXPECT_TRUE(s.session.modes.insertOn);
  EXPECT_EQ(host.Text(25, 73, 4), "INS ");
  EXPECT_EQ(TrimTrailingBlanks(s.doc().view.editLine), "abc");
  Keys({kIns, "X"});
  EXPECT_FALSE(s.session.modes.insertOn);
  EXPECT_EQ(host.Text(25, 73, 4), "    ");
  EXPECT_EQ(TrimTrailingBlanks(s.doc().view.editLine), "abX");
}

TEST_F(EditorTest, TypedCharactersUseTheTextColours) {
  StartEditing();
  s.screen.palette.current.text = 1 * 16 + 15;
  Keys({"Q"});
  EXPECT_EQ(host.Character(1, 1), 'Q');
  // The attribute holds the background in its high four bits and the foreground in the low ones: 1
  // * 16 + 15 = 31.
  EXPECT_EQ(host.Attribute(1, 1), 31);
}

TEST_F(EditorTest, AltWTogglesWrapAndTheIndicator) {
  StartEditing();
  Keys({Alt('W')});
  EXPECT_FALSE(s.session.modes.wrapOn);
  EXPECT_EQ(host.Text(25, 77, 4), "    ");
  Keys({Alt('W')});
  EXPECT_TRUE(s.session.modes.wrapOn);
  EXPECT_EQ(host.Text(25, 77, 4), "WRAP");
}

TEST_F(EditorTest, EditRulerMovesTheStops) {
  StartEditing();
  std::string shown;
  host.beforeKeyRead = [&] {
    // Keeps row 25 as it looks at the first key read with the cursor there, which is before any
    // key has changed the ruler.
    if (shown.empty() && host.Cursor().row == 25) shown = host.Text(25, 1, 79);
  };
  // Over the first stop with a dot, a new stop at position 5.
  host.Press(Alt('T'));
  host.Press({kRight, kRight, kRight, kRight});
  host.Type("[");
  // The bracket went in at index 4 and moved the cursor to index 5. Five steps lead to index 10,
  // where the dot replaces the first stop.
  for (int i = 5; i < 10; ++i) host.Press(kRight);
  host.Type(".\r");
  Continue(Next::EditLoop);
  EXPECT_EQ(shown, kInitialRuler);
  EXPECT_EQ(s.session.modes.ruler.substr(0, 21), "....[....1..../....2[");
  EXPECT_EQ(StatusRow().substr(0, 19), "<Esc>=Main Menu....");
  Keys({kTab});
  // A bracket at index 4 of the ruler stops the cursor in column 5, and the one at index 20 in
  // column 21. The old stop at column 11 is passed over.
  EXPECT_EQ(s.doc().view.cursorColumn, 5);
  Keys({kTab});
  EXPECT_EQ(s.doc().view.cursorColumn, 21);
}

TEST_F(EditorTest, EditRulerGivenUpWithEscKeepsTheOldRuler) {
  StartEditing();
  const std::string before = s.session.modes.ruler;
  host.Press(Alt('T'));
  // Ten steps reach index 10, the bracket that stops Tab in column 11.
  for (int i = 0; i < 10; ++i) host.Press(kRight);
  host.Type(" \x1b");  // the first stop typed over with a blank, then given up
  Continue(Next::EditLoop);
  EXPECT_EQ(s.session.modes.ruler, before);
  Keys({kTab});
  EXPECT_EQ(s.doc().view.cursorColumn, 11);  // the first stop is still there
}

}  // namespace
}  // namespace quarlo::testing

// Pastes and the mouse: a paste is text, never keys (in the letter, a prompt,
// a menu, a question), one undo step; clicks and the wheel in the letter and
// in the menus. And the host's notice about the terminal, which comes among
// them.

#include "tests/unit/editor_fixture.h"

namespace quarlo::testing {
namespace {

using platform::MouseEvent;

class PasteMouseTest : public EditorTest {
 protected:
  void SetUp() override { StartEditing(); }
  void Go() { Continue(Next::EditLoop); }
};

TEST_F(PasteMouseTest, APasteGoesInAsInsertedTextAndItsLinesPushTheRestDown) {
  SetLine(1, "Dear Sir, end");
  SetLine(2, "below");
  Keys({kRight, kRight, kRight, kRight, kRight});  // after "Dear "
  ASSERT_FALSE(s.session.modes.insertOn);                   // overtype: a paste inserts all the same
  host.Paste("one \"two\"\nthree ");
  Go();
  EXPECT_EQ(LineText(1), "Dear one \"two\"");
  EXPECT_EQ(LineText(2), "three Sir, end");
  EXPECT_EQ(LineText(3), "below");
  EXPECT_EQ(s.doc().view.currentLine, 2);
  EXPECT_EQ(s.doc().view.cursorColumn, 6);
  EXPECT_EQ(host.Text(2, 1, 14), "three Sir, end");
}

TEST_F(PasteMouseTest, APasteIsOneUndoStep) {
  SetLine(1, "kept");
  s.doc().history.Reset(s.doc().letter);
  host.Paste("a\nb\nc");
  Go();
  EXPECT_EQ(LineText(3), "ckept");
  Keys({"\x1a"});
  EXPECT_EQ(LineText(1), "kept");
  EXPECT_EQ(LineText(2), "");
}

TEST_F(PasteMouseTest, APasteThatWouldPushTheLastLineOutStopsThere) {
  SetLine(312, "the last line");
  host.Paste("x\ny\nz");
  Go();
  EXPECT_EQ(LineText(1), "x");
  EXPECT_EQ(LineText(2), "");  // the line break was refused
  EXPECT_EQ(LineText(312), "the last line");
  ASSERT_FALSE(host.tones.empty());
  EXPECT_EQ(host.tones.back().frequency, 3000);
}

// The word wrap of a pasted character takes the letter's last free line;
// the line that the insertion would then open is refused too.
TEST_F(PasteMouseTest, APasteThatWrapsIntoAFullLineStopsBeforeTheLastLineIsLost) {
  SetLine(1, "abcd " + std::string(74, 'x'));  // one blank, then text to column 79
  for (int i = 2; i <= 311; ++i) SetLine(i, "line " + std::to_string(i));
  Keys({kEnd});
  for (int i = 0; i < 7; ++i) Keys({kLeft});  // column 72, right of the wrap width
  host.Paste("yz");
  Go();
  EXPECT_EQ(LineText(1), "abcd");
  EXPECT_EQ(LineText(2), std::string(74, 'x'));  // the word went on, and nothing was typed
  EXPECT_EQ(LineText(3), "line 2");
  EXPECT_EQ(LineText(312), "line 311");
  ASSERT_FALSE(host.tones.empty());
  EXPECT_EQ(host.tones.back().frequency, 3000);
}

TEST_F(PasteMouseTest, APasteLargerThanTheLetterFillsWhatFitsWithOneWarningAndSaysWhatWasLeftOut) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "a pasted line of words\n";
  host.Paste(text, 12345);
  Go();
  EXPECT_EQ(LineText(1), "a pasted line of words");
  EXPECT_EQ(LineText(312), "a pasted line of words");  // the line break after it was refused
  int warnings = 0;
  for (const auto& tone : host.tones) warnings += tone.frequency == 3000;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Paste too large: 12345 characters left out");
}

TEST_F(PasteMouseTest, APasteTooLargeInAMenuRunsNothingAndSaysWhatWasLeftOut) {
  SetLine(1, "kept");
  std::string shown;
  host.beforeKeyRead = [&] {
    if (shown.empty() && host.Row(25).starts_with("Paste")) shown = TrimTrailingBlanks(host.Row(25));
  };
  host.Press(F(3));
  host.Paste("cy", 7);
  host.Press(kEsc);
  Go();
  EXPECT_EQ(shown, "Paste too large: 7 characters left out");
  EXPECT_EQ(LineText(1), "kept");
}

TEST_F(PasteMouseTest, APasteWrapsAtTheWrapWidthAndExpandsTabs) {
  host.Paste("\tword " + std::string(70, 'w'));
  Go();
  EXPECT_EQ(LineText(1), std::string(11, ' ') + "word");  // the first ruler stop is column 12
  EXPECT_EQ(LineText(2), std::string(70, 'w'));
}

TEST_F(PasteMouseTest, APasteFillsAPromptWithItsFirstLineWithoutEndingIt) {
  host.Press({F(5), "S"});
  host.Paste("needle\tin\nhay");
  host.Press({kEnter, kEsc});
  Go();
  EXPECT_EQ(s.search.phrase, "needle in");  // a tab is a blank there
}

TEST_F(PasteMouseTest, APasteInAMenuOrAtAQuestionIsIgnoredWithATone) {
  host.Press(F(3));
  host.Paste("Save this");
  host.Press({kEsc, Alt('E')});
  host.Paste("y");
  host.Press("n");
  Go();
  EXPECT_EQ(host.tones.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists("ave this"));
  EXPECT_EQ(LineText(1), "");
  EXPECT_EQ(StatusRow().substr(0, 15), "<Esc>=Main Menu");  // editing goes on
}

TEST_F(PasteMouseTest, AClickPutsTheCursorOnTheCellAndStoresTheLine) {
  host.Type("typed");
  host.Click(5, 12);
  Go();
  EXPECT_EQ(LineText(1), "typed");  // stored as a vertical move stores it
  EXPECT_EQ(s.doc().view.currentLine, 5);
  EXPECT_EQ(s.doc().view.cursorColumn, 11);
  EXPECT_EQ(host.Cursor().row, 5);
  EXPECT_EQ(host.Cursor().column, 12);
  EXPECT_EQ(StatusRow().substr(39, 8), "Line#=5 ");
}

TEST_F(PasteMouseTest, TheWheelMovesThreeLines) {
  host.Mouse({1, 1, MouseEvent::Button::kWheelDown, true, false, false});
  Go();
  EXPECT_EQ(s.doc().view.topLine, 4);
  EXPECT_EQ(s.doc().view.currentLine, 4);  // the cursor stays in the window
  host.Mouse({1, 1, MouseEvent::Button::kWheelUp, true, false, false});
  Go();
  EXPECT_EQ(s.doc().view.topLine, 1);
  EXPECT_EQ(s.doc().view.currentLine, 4);
}

TEST_F(PasteMouseTest, ClicksInTheMenusOpenChooseAndClose) {
  // F3 opens menu 1; a click on "F6 Move" opens menu 4; a click on its
  // sixth item, T, starts it: the top of the letter.
  s.doc().view.topLine = 50;
  s.doc().view.currentLine = 60;
  Continue();
  host.Press(F(3));
  host.Click(2, 34);
  host.Click(6 + 6, 30);  // menu 4, item 6: T
  Go();
  EXPECT_EQ(s.doc().view.currentLine, 1);
  EXPECT_EQ(s.doc().view.topLine, 1);

  host.Press(F(3));
  host.Click(20, 70);  // outside the bar and the pull-down: as Esc
  host.Type("x");
  Go();
  EXPECT_EQ(TrimTrailingBlanks(s.doc().view.editLine), "x");  // back in the letter, typing
}

// The notice comes after the first screen, whatever is open then: row 25
// shows it until the editor next writes there, and the keys go on.
TEST_F(PasteMouseTest, ANoticeShowsOnRow25InTheLetterAndInAMenuAndIsDroppedInAPrompt) {
  const std::string notice = "tmux escape-time is 500 ms: Esc+key may act as Alt";
  std::vector<std::string> row25;
  host.beforeKeyRead = [&] { row25.push_back(host.Text(25, 1, static_cast<int>(notice.size()))); };
  const auto shown = [&] { return std::count(row25.begin(), row25.end(), notice); };

  host.Notice(notice);
  host.Type("a");
  Go();
  EXPECT_GT(shown(), 0) << "in the letter";
  EXPECT_EQ(TrimTrailingBlanks(s.doc().view.editLine), "a");

  row25.clear();
  host.Press(F(3));
  host.Notice(notice);
  host.Press(kEsc);
  host.Type("b");
  Go();
  EXPECT_GT(shown(), 0) << "in a menu";
  EXPECT_EQ(TrimTrailingBlanks(s.doc().view.editLine), "ab");

  // Load's name prompt, given up.
  row25.clear();
  host.Press(F(3));
  host.Type("L");
  host.Notice(notice);
  host.Press(kEsc);
  Go();
  EXPECT_EQ(shown(), 0) << "in a prompt";
}

}  // namespace
}  // namespace quarlo::testing

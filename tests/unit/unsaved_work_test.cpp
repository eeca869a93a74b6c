// What keeps a user's work: undo and redo of every kind of step, the changed
// mark, the exit warning, the recovery rule and the disk-change question.

#include "tests/unit/editor_fixture.h"

#include "editor/commands/movement.h"

namespace quarlo::testing {
namespace {

namespace fs = std::filesystem;

// Ctrl with a letter sends the letter's place in the alphabet: Z is 26 or 0x1A, Y is 25 or 0x19.
const std::string kCtrlZ = "\x1a", kCtrlY = "\x19";

class UnsavedWorkTest : public EditorTest {
 protected:
  // The tests type bare names such as NOTE.LTR into the editor and check the files through this
  // directory, so both must mean the same place.
  TempDir dir;
  void SetUp() override { StartEditing(); }
  // Typed text stays in the edit line until a command stores it. Merging it here lets the tests
  // compare what the user sees without storing anything themselves.
  Letter Now() const { return LetterWithEditLine(s.doc().letter, s.doc().view); }
  char Mark() const { return host.Character(25, 61); }
  void TypeText(const std::string& text) {
    host.Type(text);
    Continue(Next::EditLoop);
  }
};

// One kind of change. `keys` must bring the editor back to the edit loop, since Ctrl+Z and Ctrl+Y
// are pressed there; the menu rows therefore end in Esc.
struct UndoCase {
  const char* name;
  std::vector<std::string> keys;  // the change, ending in the edit loop
  CursorPlace start{2, 3};        // where the step begins
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class UndoStepTest : public UnsavedWorkTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoStepTest, UndoRestoresTheStepAndRedoDoesItAgain) {
  const UndoCase& c = GetParam();
  dir.Write("NOTE.LTR", "from the file\r\nsecond\r\n");
  for (int n = 1; n <= 6; ++n) SetLine(n, n == 3 ? "" : "cat word" + std::to_string(n) + " and more words");
  s.doc().view.currentLine = c.start.line;
  s.doc().view.cursorColumn = c.start.column;
  Continue();
  // The history starts from the prepared text; otherwise undo could reach back into the setup and
  // the check for nothing older would fail.
  s.doc().history.Reset(Now());
  const Letter before = Now();
  Keys(std::initializer_list<std::string>{});
  for (const auto& k : c.keys) host.Press(k);
  Continue(Next::EditLoop);
  const Letter after = Now();
  // If the keys had no effect, the undo and redo comparisons would pass without proving anything.
  ASSERT_NE(after, before) << "the keys changed nothing";

  Keys({kCtrlZ});
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(s.doc().view.currentLine, c.start.line);
  EXPECT_EQ(s.doc().view.cursorColumn, c.start.column);
  // A restored cursor is of use only if its line is in the window, so undo must also leave the
  // current line visible.
  EXPECT_TRUE(Shows(s.screen, s.doc().view, s.doc().view.currentLine));
  host.tones.clear();
  Keys({kCtrlZ});  // nothing older: the boundary warning
  // One tone and an unchanged letter show that the first Ctrl+Z took back the complete change and
  // left no part of it as an older step.
  ASSERT_EQ(host.tones.size(), 1u);
  EXPECT_EQ(Now(), before);

  Keys({kCtrlY});
  EXPECT_EQ(Now(), after);
  host.tones.clear();
  Keys({kCtrlY});
  EXPECT_EQ(host.tones.size(), 1u);
}

// The first row mixes typing, Backspace, Del and a cursor key on one line and still expects a
// single step. LoadALetter and InsertAFile read the NOTE.LTR written by the test body.
INSTANTIATE_TEST_SUITE_P(
    Steps, UndoStepTest,
    ::testing::Values(
        UndoCase{"TypingRunOnOneLine", {"X", "Y", kBackspace, "Z", kDel, kLeft, "W"}},
        UndoCase{"InsertALine", {kCtrlPgDn}},
        UndoCase{"DeleteALine", {kCtrlPgUp}},
        UndoCase{"BreakALine", {Alt('B')}},
        UndoCase{"RefillAtTheCursor", {F(2)}, {1, 0}},
        UndoCase{"RefillTheLetter", {F(7), "E"}, {1, 0}},
        UndoCase{"Replace", {F(5), "R", "c", "a", "t", kEnter, "d", "o", "g", kEnter, kEnter, kEnter}},
        UndoCase{"MoveLines", {F(6), "M", "1", kEnter, "2", kEnter, "5", kEnter}},
        UndoCase{"CopyLines", {F(6), "C", "1", kEnter, "2", kEnter, "5", kEnter}},
        UndoCase{"ClearTheLetter", {F(3), "C", "y", kEsc}},
        UndoCase{"LoadALetter", {F(3), "L", "y", "N", "O", "T", "E", ".", "L", "T", "R", kEnter, kEsc}},
        UndoCase{"InsertAFile", {F(3), "I", "2", kEnter, "N", "O", "T", "E", ".", "L", "T", "R", kEnter, kEsc}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnsavedWorkTest, TypingOnAnotherLineIsAnotherStep) {
  TypeText("one");
  // Leaving the line ends the typing run, so the first Ctrl+Z takes back "two" and the second
  // "one".
  Keys({kDown});
  TypeText("two");
  Keys({kCtrlZ});
  EXPECT_EQ(LineText(1), "one");
  EXPECT_EQ(LineText(2), "");
  Keys({kCtrlZ});
  EXPECT_EQ(LineText(1), "");
}

TEST_F(UnsavedWorkTest, ANewChangeAfterUndoDropsTheRedo) {
  TypeText("a");
  Keys({kCtrlZ});
  TypeText("b");
  host.tones.clear();
  // Typing "b" after the undo discards the undone "a", so Ctrl+Y has nothing to bring back: the
  // line stays and the warning sounds once.
  Keys({kCtrlY});
  EXPECT_EQ(LineText(1), "b");
  EXPECT_EQ(host.tones.size(), 1u);
}

TEST_F(UnsavedWorkTest, TheMarkShowsAChangedLetterAndFollowsUndoToTheSavedText) {
  EXPECT_EQ(Mark(), ' ');  // a new letter, blank
  TypeText("Dear Sir");
  EXPECT_EQ(Mark(), '*');
  EXPECT_EQ(host.Attribute(25, 61), s.screen.palette.current.message);
  Keys({kCtrlZ});
  EXPECT_EQ(Mark(), ' ');  // blank again, as it began
  Keys({kCtrlY});
  EXPECT_EQ(Mark(), '*');

  // The save makes "Dear Sir" the text to compare with. From here the mark goes out when the
  // letter equals that text, even if it got there by new keystrokes and not by undo.
  host.Press({F(3), "S"});
  host.Type("NOTE.LTR\r");
  Keys({kEsc});
  EXPECT_EQ(Mark(), ' ');
  TypeText("!");
  EXPECT_EQ(Mark(), '*');
  Keys({kBackspace});
  EXPECT_EQ(Mark(), ' ');  // the text is the saved one again

  TypeText("x");
  host.Press({F(3), "M"});
  host.Type("1\r2\rPART.LTR\r");
  Keys({kEsc});
  EXPECT_EQ(Mark(), '*');  // a range save leaves the letter changed
  host.Press({F(3), "C", "y", kEsc});
  Continue(Next::EditLoop);
  EXPECT_EQ(Mark(), ' ');
}

TEST_F(UnsavedWorkTest, TheMarkIsNeverLeftOverAMessage) {
  TypeText("x");
  Keys({Alt('X')});  // the ruler over row 25, column 61 included
  // The ruler covers columns 1 to 79, so a mark drawn in column 61 by the typing that follows
  // would damage it and fail the second comparison.
  EXPECT_EQ(host.Text(25, 1, 79), s.session.modes.ruler);
  TypeText("y");
  EXPECT_EQ(host.Text(25, 1, 79), s.session.modes.ruler);
}

TEST_F(UnsavedWorkTest, ExitAsksDifferentlyForAChangedLetterAndEscIsNo) {
  std::string question;
  host.beforeKeyRead = [&] {
    // The first question seen is kept until the string is cleared, so a later redraw of row 25
    // cannot replace it.
    if (question.empty() && host.Cursor().row == 25) question = TrimTrailingBlanks(host.Row(25));
  };
  Keys({Alt('E'), "n"});
  EXPECT_EQ(question.substr(0, 35), "Are you SURE you want to Exit (Y/N)");
  TypeText("work");
  question.clear();
  Keys({Alt('E'), "n"});
  EXPECT_EQ(question.substr(0, 53), "Letter not saved! Are you SURE you want to Exit (Y/N)");
  EXPECT_EQ(LineText(1), "work");
  // Esc answers N, as it cancels every other question.
  Keys({Alt('E'), kEsc});
  // Typing still reaches the letter, which shows that Esc did not leave the editor.
  TypeText("!");
  EXPECT_EQ(TrimTrailingBlanks(s.doc().view.editLine), "work!");
}

TEST_F(UnsavedWorkTest, RecoveryIsWrittenOnlyForAChangedLetter) {
  dir.Write("NOTE.LTR", "saved text\r\n");
  host.Press({F(3), "L"});
  host.Type("NOTE.LTR\r");
  Keys({kEsc});
  // A letter just loaded equals its file: no path is returned and no recovery file appears.
  EXPECT_EQ(KeepChangedLetter(s).path, "");
  EXPECT_FALSE(fs::exists(dir.path() / "QUARLO.SAV"));
  TypeText("more ");  // typed, not stored yet
  EXPECT_EQ(KeepChangedLetter(s).path, (dir.path() / "QUARLO.SAV").string());
  const std::string kept = dir.Read("QUARLO.SAV");
  // The five typed characters "more " replace "saved", and the old blank before "text" remains,
  // hence two blanks. The comparison ends at the 0x1A byte, the DOS end-of-file mark.
  EXPECT_EQ(kept.substr(0, kept.find('\x1A')), "more  text\r\n");
}

TEST_F(UnsavedWorkTest, ASaveOverAFileAnotherWriterChangedAsksFirst) {
  dir.Write("NOTE.LTR", "mine\r\n");
  host.Press({F(3), "L"});
  host.Type("NOTE.LTR\r");
  Keys({kEsc});
  TypeText("X");
  StoreEditLine(s.doc().letter, s.doc().view);  // as opening the menu does
  ASSERT_EQ(LineText(1), "Xine");
  dir.Write("NOTE.LTR", "theirs, written meanwhile\r\n");
  std::string question;
  host.beforeKeyRead = [&] {
    if (host.Row(25).find("changed on disk") != std::string::npos) question = TrimTrailingBlanks(host.Row(25));
  };
  const auto save = [&](const std::string& keys) { return Run(MenuCommand(1, 'S'), keys); };

  EXPECT_EQ(save("\rn"), Next::RunMenu);  // the default name, then N
  EXPECT_EQ(question, "File changed on disk since loaded! Overwrite (Y/N)?");
  EXPECT_EQ(dir.Read("NOTE.LTR"), "theirs, written meanwhile\r\n");
  // Esc has to count as N here too and leave the other writer's text in the file.
  EXPECT_EQ(save("\r\x1b"), Next::RunMenu);
  EXPECT_EQ(dir.Read("NOTE.LTR"), "theirs, written meanwhile\r\n");

  question.clear();
  EXPECT_EQ(save("OTHER.LTR\r"), Next::RunMenu);  // another name never asks
  EXPECT_EQ(question, "");
  EXPECT_EQ(dir.Read("OTHER.LTR"), "Xine\r\n");

  // The save under OTHER.LTR made it the default name and the watched file, so a foreign change to
  // it must now raise the question for a bare Enter.
  dir.Write("OTHER.LTR", "changed under it too\r\n");
  EXPECT_EQ(save("\ry"), Next::RunMenu);
  EXPECT_EQ(dir.Read("OTHER.LTR"), "Xine\r\n");
  question.clear();
  EXPECT_EQ(save("\r"), Next::RunMenu);  // unchanged since our own save: no question
  EXPECT_EQ(question, "");

  fs::remove(dir.path() / "OTHER.LTR");
  EXPECT_EQ(save("\r"), Next::RunMenu);  // removed meanwhile: simply written
  EXPECT_EQ(question, "");
  EXPECT_EQ(dir.Read("OTHER.LTR"), "Xine\r\n");
}

TEST_F(UnsavedWorkTest, ARangeSavedOverTheLoadedFileIsNoOtherWriter) {
  dir.Write("NOTE.LTR", "one\r\ntwo\r\nthree\r\n");
  host.Press({F(3), "L"});
  host.Type("NOTE.LTR\r");
  Keys({kEsc});
  std::string question;
  host.beforeKeyRead = [&] {
    if (host.Row(25).find("changed on disk") != std::string::npos) question = TrimTrailingBlanks(host.Row(25));
  };
  // Lines 1 and 2 over the letter's own file, under the default name.
  EXPECT_EQ(Run(MenuCommand(1, 'M'), "1\r2\r\r"), Next::RunMenu);
  ASSERT_EQ(dir.Read("NOTE.LTR"), "one\r\ntwo\r\n");
  // The script holds just the Enter for the name. Had the question come up, the read for its
  // answer would have found no key and thrown.
  EXPECT_NO_THROW(Run(MenuCommand(1, 'S'), "\r")) << "the save waited for an answer";
  EXPECT_EQ(question, "");
  EXPECT_EQ(dir.Read("NOTE.LTR"), "one\r\ntwo\r\nthree\r\n");

  // A range saved elsewhere leaves the watch on the loaded file.
  EXPECT_EQ(Run(MenuCommand(1, 'M'), "1\r2\rPART.LTR\r"), Next::RunMenu);
  dir.Write("NOTE.LTR", "theirs\r\n");
  EXPECT_EQ(Run(MenuCommand(1, 'S'), "NOTE.LTR\rn"), Next::RunMenu);
  EXPECT_EQ(question, "File changed on disk since loaded! Overwrite (Y/N)?");
  EXPECT_EQ(dir.Read("NOTE.LTR"), "theirs\r\n");
}

}  // namespace
}  // namespace quarlo::testing

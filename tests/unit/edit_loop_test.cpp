// The edit loop: start-up screen, cursor and page movement, go to line,
// blank-line insertion, the two warnings, and the status line.

#include "tests/unit/editor_fixture.h"

#include "editor/dialogs/line_input.h"
#include "editor/text/numbers.h"

namespace quarlo::testing {
namespace {

// Plays scripted keystrokes through the edit loop and then compares the document's view with the
// cells, cursor, tones and pauses that the host recorded. A fixture test first calls StartEditing,
// which gets past the start-up menu, then queues keys with Press or Type and plays them with
// Continue or Keys until the script runs out. Text that is on screen only for a moment, such as a
// warning or a prompt, is copied by a callback on the host while it shows. The tests near the end
// check number conversion, key decoding and error report text, mostly by direct calls.
TEST_F(EditorTest, StartsOnABlankLetterWithTheStatusLine) {
  StartEditing();
  EXPECT_EQ(StatusRow(), "<Esc>=Main Menu....<F1>=Help Window....Line#=1  (1-24)      ");
  EXPECT_EQ(host.Text(25, 62, 19), " caps EDIT     WRAP");
  EXPECT_EQ(CursorScreenRow(), 1);
  EXPECT_EQ(CursorScreenColumn(), 1);
  EXPECT_EQ(host.Attribute(25, 1), 15);
  EXPECT_EQ(host.Attribute(1, 1), 7);
  EXPECT_EQ(host.KeyboardFlags(), 0);  // lock states cleared at start
}

TEST_F(EditorTest, StatusLineFollowsTheLockStatesAndWrap) {
  StartEditing();
  // The flags are set after StartEditing because start-up clears the lock states, so anything set
  // earlier would be lost.
  host.SetKeyboardFlags(platform::kCapsLockFlag | platform::kNumLockFlag | platform::kInsertFlag);
  s.session.modes.wrapOn = false;
  Keys({""});  // a pass with no key notices the changed status byte
  EXPECT_EQ(host.Text(25, 62, 19), " CAPS NUM  INS     ");
  // Insert mode is taken from the keyboard flag, as no Insert key was pressed in this test.
  EXPECT_TRUE(s.session.modes.insertOn);
}

struct MoveCase {
  const char* name;
  int startLine;
  std::vector<std::string> keys;
  int line, top, column;
  bool boundary;
};

class MoveTest : public EditorTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, MovesTheCursorAndTheWindow) {
  const MoveCase& c = GetParam();
  StartEditing();
  s.doc().view.currentLine = c.startLine;
  // The start line goes on the top row unless that would run past the end of the letter. Starting
  // on 10 gives top 10, but 300 and 312 both give 289, the last top that still fills 24 rows.
  s.doc().view.topLine = std::min(c.startLine, LastTopLine(s.screen));
  host.Press(std::initializer_list<std::string>{});
  for (const auto& k : c.keys) host.Press(k);
  // The view was set directly, so the run enters at ResumeEditing, Continue's default, and not at
  // EditLoop as Keys does.
  Continue();
  EXPECT_EQ(s.doc().view.currentLine, c.line);
  EXPECT_EQ(s.doc().view.topLine, c.top);
  EXPECT_EQ(BottomLine(s.screen, s.doc().view), c.top + 23);
  EXPECT_EQ(s.doc().view.cursorColumn, c.column);
  EXPECT_EQ(host.Cursor().row, c.line - c.top + 1);
  EXPECT_EQ(host.Cursor().column, c.column + 1);
  // Only the first tone is looked at, and 3000 is the frequency of the boundary warning. The empty
  // check comes first so that a silent case does not index an empty list.
  EXPECT_EQ(!host.tones.empty() && host.tones[0].frequency == 3000, c.boundary);
  EXPECT_EQ(StatusRow().substr(0, 45), "<Esc>=Main Menu....<F1>=Help Window....Line#=");
}

// Up, Down and Enter at either end of the letter are refused with the boundary tone. A refused
// Enter keeps the column (two Rights leave it at 2), while an accepted one goes to column 0 of the
// next line. Page down from 300 puts both cursor and window on 288, showing 288 to 311, without a
// boundary tone. End on a blank line is no boundary either.
INSTANTIATE_TEST_SUITE_P(
    Keys, MoveTest,
    ::testing::Values(
        MoveCase{"UpOnLine1", 1, {kUp}, 1, 1, 0, true},
        MoveCase{"DownOnLine312", 312, {kDown}, 312, 289, 0, true},
        MoveCase{"EnterOnLine312KeepsColumn", 312, {kRight, kRight, "\r"}, 312, 289, 2, true},
        MoveCase{"PageDownPageUpAndCtrlHomeComeBackToLine1", 1, {kPgDn, kPgUp, kCtrlHome}, 1, 1, 0, false},
        MoveCase{"PageDownFrom300", 300, {kPgDn}, 288, 288, 0, false},
        MoveCase{"PageUpFrom10", 10, {kPgUp}, 1, 1, 0, false},
        MoveCase{"LeftAtColumn0", 1, {kLeft}, 1, 1, 0, true},
        MoveCase{"EndOnABlankLineStaysAtColumn0", 1, {kEnd}, 1, 1, 0, false},
        MoveCase{"EnterGoesToColumn0", 5, {kRight, "\r"}, 6, 5, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, DownOnRow24ScrollsByOneAndShowsTheNewLine) {
  StartEditing();
  SetLine(25, "line twenty-five");
  for (int i = 0; i < 24; ++i) host.Press(kDown);
  Continue();
  EXPECT_EQ(s.doc().view.currentLine, 25);
  EXPECT_EQ(s.doc().view.topLine, 2);
  EXPECT_EQ(host.Text(24, 1, 16), "line twenty-five");
  EXPECT_EQ(host.Cursor().row, 24);
}

TEST_F(EditorTest, RightPast79FlashesTheBoundary) {
  StartEditing();
  // 79 presses reach column 79, the last one, and the 80th is refused there.
  for (int i = 0; i < 80; ++i) host.Press(kRight);
  Continue();
  EXPECT_EQ(s.doc().view.cursorColumn, 79);
  int boundaryTones = 0, marginTones = 0;
  // The conditional picks which counter to increment, so each tone that is not 3000 counts as a
  // margin tone.
  for (const auto& t : host.tones) (t.frequency == 3000 ? boundaryTones : marginTones)++;
  EXPECT_EQ(boundaryTones, 1);
  EXPECT_EQ(marginTones, 79 - 70);  // every key dispatched right of the wrap width
}

TEST_F(EditorTest, EndGoesAfterTheLastNonBlank) {
  StartEditing();
  SetLine(1, "Dear Sir,");
  Keys({kEnd});
  EXPECT_EQ(s.doc().view.cursorColumn, 9);
  EXPECT_EQ(host.Cursor().column, 10);
}

TEST_F(EditorTest, BoundaryWarningShowsPausesDiscardsAndRestores) {
  StartEditing();
  std::string during;
  // Runs in the middle of the pause, the only time the warning can be read from row 25, because
  // the status line is back when Keys returns.
  host.duringPause = [&] {
    during = host.Text(25, 1, 24);
    host.TypeAhead({"x", kDown});  // typed while the warning shows
  };
  Keys({kUp});
  EXPECT_EQ(during, "*** BOUNDARY LIMIT ***  ");
  EXPECT_EQ(host.pauses.size(), 1u);
  EXPECT_DOUBLE_EQ(host.pauses[0], 0.1);
  EXPECT_EQ(host.DiscardedKeys(), 2);
  EXPECT_EQ(s.doc().view.currentLine, 1);
  EXPECT_EQ(s.doc().view.editLine, std::string(kLineWidth, ' '));
  EXPECT_EQ(StatusRow().substr(0, 19), "<Esc>=Main Menu....");
}

TEST_F(EditorTest, IllegalKeysFlashTheIllegalCharacterWarning) {
  StartEditing();
  for (const std::string& k : {Ext(0x54) /*Shift-F1*/, Alt('A'), std::string("\x01") /*Ctrl-A*/,
                               std::string("\xff")}) {
    // The tones pile up from key to key, so they are cleared to let the size check mean exactly
    // one warning for this key.
    host.tones.clear();
    std::string shown;
    host.beforeKeyRead = nullptr;
    host.Press(k);
    Continue(Next::EditLoop);
    // The last byte identifies the key in the failure message. The cast to unsigned char prints
    // \xff as 255 and not as a negative number.
    ASSERT_EQ(host.tones.size(), 1u) << "key " << int(static_cast<unsigned char>(k.back()));
    EXPECT_EQ(host.tones[0].frequency, 3000);
  }
}

TEST_F(EditorTest, GoToLineMovesTheWindowOnlyWhenNeeded) {
  StartEditing();
  host.Press(kCtrlG);
  host.Type("300\r");
  Continue(Next::EditLoop);
  EXPECT_EQ(s.doc().view.currentLine, 300);
  EXPECT_EQ(s.doc().view.topLine, 289);
  EXPECT_EQ(host.Cursor().row, 12);
  host.Press(Alt('G'));
  host.Type("295\r");
  Continue(Next::EditLoop);
  EXPECT_EQ(s.doc().view.currentLine, 295);
  // 295 is already inside 289 to 312, so only the cursor moves.
  EXPECT_EQ(s.doc().view.topLine, 289);
  EXPECT_EQ(host.Attribute(1, 8), s.screen.palette.TextAttribute());  // overlay removed
}

TEST_F(EditorTest, GoToLineShowsTheOverlayAndThePrompt) {
  StartEditing();
  std::string prompt, number;
  host.beforeKeyRead = [&] {
    // Two keys left means Ctrl-G has been taken and the "5" is about to be read, so the prompt and
    // the line numbers are both on screen.
    if (prompt.empty() && host.KeysLeft() == 2) {
      prompt = host.Text(25, 1, 24);
      number = host.Text(3, 8, 3);
    }
  };
  host.Press(kCtrlG);
  host.Type("5\r");
  Continue(Next::EditLoop);
  EXPECT_EQ(prompt, "Go to what line number? ");
  EXPECT_EQ(number, "3  ");
  EXPECT_EQ(s.doc().view.currentLine, 5);
  EXPECT_EQ(s.doc().view.topLine, 1);
}

TEST_F(EditorTest, GoToLineRefusesAnswersOutsideTheLetter) {
  for (const char* answer : {"0", "-4", "313", "word", ""}) {
    // Each answer gets its own host and editor, so a tone left by an earlier answer cannot satisfy
    // the check for a later one. The steps below repeat StartEditing by hand for that pair.
    platform::ScriptedPlatform h;
    Editor st(h);
    h.Press(kEsc);
    try {
      RunEditor(st);
    } catch (const platform::InputClosed&) {
    }
    st.doc().view.currentLine = 7;
    h.Press(kCtrlG);
    h.Type(std::string(answer) + "\r");
    try {
      Drive(st, Next::ResumeEditing);
    } catch (const platform::InputClosed&) {
    }
    EXPECT_EQ(st.doc().view.currentLine, 7) << answer;
    // An assertion and not an expectation, because back() on an empty list is undefined.
    ASSERT_FALSE(h.tones.empty()) << answer;
    EXPECT_EQ(h.tones.back().frequency, 3000) << answer;
  }
}

TEST_F(EditorTest, GoToLineOverflowIsTheGeneralErrorReport) {
  StartEditing();
  std::string report;
  host.Press(kCtrlG);
  host.Type("99999\r");
  host.beforeKeyRead = [&] {
    // One key left is the Enter that dismisses the report, so row 25 holds the report at this
    // read. The 61 columns taken end inside "<ENTER>".
    if (host.KeysLeft() == 1) report = host.Text(25, 1, 61);
  };
  host.Press("\r");
  Continue(Next::EditLoop);
  EXPECT_EQ(report, "ERROR IN LINE  50  ERROR NUMBER  6 number too large Press <EN");
  EXPECT_EQ(s.doc().view.currentLine, 1);
  EXPECT_EQ(StatusRow().substr(0, 6), "<Esc>=");
}

TEST_F(EditorTest, CtrlPgDnOnRow24WritesTheBlankLineWithoutScrolling) {
  StartEditing();
  for (int i = 1; i <= kLineCapacity; ++i) SetLine(i, "line " + std::to_string(i));
  s.doc().view.currentLine = 24;
  // currentLine was assigned without touching editLine, so a pass through ResumeEditing with no
  // keys comes before the command is tried.
  Continue();
  Keys({kCtrlPgDn});
  EXPECT_EQ(LineText(24), "");
  EXPECT_EQ(LineText(25), "line 24");
  EXPECT_EQ(LineText(312), "line 311");  // the old line 312 is gone
  // The cursor is on the last text row, so there are no rows below to scroll. Row 24 turns blank
  // and row 23 keeps its text.
  EXPECT_EQ(host.Text(24, 1, 7), "       ");
  EXPECT_EQ(host.Text(23, 1, 7), "line 23");
  EXPECT_EQ(host.Cursor().row, 24);
}

TEST_F(EditorTest, CtrlPgDnInTheMiddleScrollsTheRowsBelowDown) {
  StartEditing();
  SetLine(3, "three");
  SetLine(4, "four");
  s.doc().view.currentLine = 3;
  Continue();
  Keys({kCtrlPgDn});
  EXPECT_EQ(host.Text(3, 1, 5), "     ");
  EXPECT_EQ(host.Text(4, 1, 5), "three");
  EXPECT_EQ(host.Text(5, 1, 4), "four");
  EXPECT_EQ(s.doc().view.currentLine, 3);
}

TEST_F(EditorTest, CtrlEndShowsTheLastUsedLineOnTheBottomRow) {
  StartEditing();
  SetLine(40, "the end");
  Keys({kCtrlEnd});
  EXPECT_EQ(s.doc().view.currentLine, 40);
  // The last used line goes on row 24, so the top is 40 - 23 = 17.
  EXPECT_EQ(s.doc().view.topLine, 17);
  EXPECT_EQ(s.doc().view.cursorColumn, 0);
  EXPECT_EQ(host.Text(24, 1, 7), "the end");
}

TEST_F(EditorTest, CtrlEndOnAShortLetterStaysOnTheFirstScreen) {
  StartEditing();
  SetLine(10, "ten");
  Keys({kPgDn, kCtrlEnd});
  EXPECT_EQ(s.doc().view.currentLine, 10);
  EXPECT_EQ(s.doc().view.topLine, 1);
}

TEST_F(EditorTest, StatusLineOnLine312IsExactlySixtyCharacters) {
  StartEditing();
  host.Press(kCtrlG);
  host.Type("312\r");
  Continue(Next::EditLoop);
  // This is the widest case, with three digits in each number: 45 characters up to "Line#=", 5 for
  // the padded line number and 10 for the range.
  EXPECT_EQ(StatusRow(), "<Esc>=Main Menu....<F1>=Help Window....Line#=312  (289-312) ");
}

TEST_F(EditorTest, ExitDialogAsksAgainResumesOrLeaves) {
  StartEditing();
  host.Press(Alt('E'));
  // The "x" is no answer and the question is asked again. The "n" then answers it.
  host.Type("xn");
  Continue(Next::EditLoop);
  EXPECT_EQ(StatusRow().substr(0, 6), "<Esc>=");  // "n" resumed editing
  host.Press(Alt('E'));
  host.Type("Y");
  host.Press(F(1));  // any key but 1 and 2 leaves to DOS
  host.Type("never read");
  Continue(Next::EditLoop);
  EXPECT_EQ(host.Text(1, 1, 49), "Exit to: [1]=System Menu  [2]=Ordeville  [3]=DOS ");
  // All ten characters of "never read" are still queued, which shows that the loop ended because
  // of the exit and not because the script ran out.
  EXPECT_EQ(host.KeysLeft(), 10u);
}

TEST_F(EditorTest, ExitToAMissingSuiteProgramSaysSoAndResumes) {
  StartEditing();
  SetLine(1, "kept");
  std::string message;
  host.Press(Alt('E'));
  host.Type("y1");
  host.beforeKeyRead = [&] {
    // One key left is the "x" queued below, the key the message is waiting for.
    if (host.KeysLeft() == 1) message = host.Text(25, 1, 50);
  };
  host.Type("x");
  Continue(Next::EditLoop);
  EXPECT_EQ(host.programsStarted, std::vector<std::string>{"ORDE"});
  EXPECT_EQ(message, "Ordeville or System Menu not found...Press any key");
  EXPECT_EQ(host.Text(1, 1, 4), "kept");
}

TEST_F(EditorTest, ExitHandsOverToTheSuiteMainProgram) {
  StartEditing();
  host.availablePrograms = {"ORDEVILL"};
  host.Press(Alt('E'));
  host.Type("y2");
  // Calls Drive directly because Continue swallows InputClosed. Here a script that ran out would
  // fail the test as the wrong exception.
  EXPECT_THROW(Drive(s, Next::EditLoop), platform::ProgramReplaced);
}

// FormatNumber3 pads on the right to three characters and cuts longer numbers to their first
// three. ToSignedWord wraps at 16 bits, so 65535 becomes 65535 - 65536 = -1. ReadTypedNumber skips
// leading blanks, stops at the first character that is not part of the number, rounds, and gives 0
// when there is no number. Results outside -32768 to 32767 throw Failure.
TEST(SharedOps, Conversions) {
  EXPECT_EQ(FormatNumber3(5), "5  ");
  EXPECT_EQ(FormatNumber3(312), "312");
  EXPECT_EQ(FormatNumber3(1234), "123");
  EXPECT_EQ(TrimTrailingBlanks("abc  "), "abc");
  EXPECT_EQ(TrimTrailingBlanks("  abc"), "  abc");
  EXPECT_EQ(TrimTrailingBlanks("     "), "");
  EXPECT_EQ(ToSignedWord(65535), -1);
  EXPECT_EQ(ToSignedWord(11999), 11999);
  EXPECT_EQ(ReadTypedNumber("  42abc", FailureStep::Other), 42);
  EXPECT_EQ(ReadTypedNumber("7.6", FailureStep::Other), 8);
  EXPECT_EQ(ReadTypedNumber("-3", FailureStep::Other), -3);
  EXPECT_EQ(ReadTypedNumber("word", FailureStep::Other), 0);
  EXPECT_EQ(ReadTypedNumber("32767", FailureStep::Other), 32767);
  EXPECT_THROW(ReadTypedNumber("32768", FailureStep::Other), Failure);
  EXPECT_THROW(ReadTypedNumber("-32769", FailureStep::Other), Failure);
}

TEST(SharedOps, RoundHalfEvenTakesHalvesToTheEvenNeighbour) {
  // A negative zero compares equal to 0, so -0.5 may round to either. The 1e300 case requires the
  // result to stay a double, as no built-in integer type holds it.
  const std::pair<double, double> cases[] = {
      {0.5, 0},   {1.5, 2},     {2.5, 2},   {-0.5, 0},      {-1.5, -2},       {-2.5, -2},
      {2.49, 2},  {7.6, 8},     {-7.6, -8}, {32766.5, 32766}, {32767.5, 32768}, {-32768.5, -32768},
      {1e300, 1e300},
  };
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
  // The range is checked after rounding: -32768.5 rounds to -32768 and fits, while 32767.5 rounds
  // to 32768 and does not.
  EXPECT_EQ(ReadTypedNumber("-32768.5", FailureStep::Other), -32768);
  EXPECT_THROW(ReadTypedNumber("32767.5", FailureStep::Other), Failure);
}

TEST_F(EditorTest, WaitKeyUpperClearsBit5) {
  // Clearing bit 5 subtracts 20h from any character that has it set: y (79h) becomes Y (59h), but
  // ; and - also turn into Esc and Enter. Callers therefore cannot tell those pairs apart.
  host.Type("y\r\x1b;-");
  host.Press(F(1));
  EXPECT_EQ(WaitKeyUpper(s.screen, host), key::Char('Y'));
  EXPECT_EQ(WaitKeyUpper(s.screen, host), key::kEnter);
  EXPECT_EQ(WaitKeyUpper(s.screen, host), key::kEsc);
  EXPECT_EQ(WaitKeyUpper(s.screen, host), key::kEsc);    // ; is 3Bh
  EXPECT_EQ(WaitKeyUpper(s.screen, host), key::kEnter);  // - is 2Dh
  // An extended key such as F1 comes back as character zero, without its scan code.
  EXPECT_EQ(WaitKeyUpper(s.screen, host), key::Char('\0'));
}

TEST(KeyTest, ReadsTheHostsSpellingAndTellsWhatItIs) {
  // A key is one byte, or a zero byte followed by a scan code. The empty string and other
  // spellings such as "ab" give the none key. An extended key has no character or digit, and its
  // scan code must not change case: 48h and 68h are different keys although they look like H and
  // h.
  const struct {
    std::string bytes;
    bool none, extended;
    unsigned char character, scan;
    std::optional<int> digit;
    std::string upper;
  } cases[] = {
      {"a", false, false, 'a', 0, std::nullopt, "A"},
      {"Z", false, false, 'Z', 0, std::nullopt, "Z"},
      {"7", false, false, '7', 0, 7, "7"},
      {"0", false, false, '0', 0, 0, "0"},
      {"\xE4", false, false, 0xE4, 0, std::nullopt, "\xE4"},  // only a..z change case
      {std::string("\0H", 2), false, true, 0, 'H', std::nullopt, std::string("\0H", 2)},
      {std::string("\0h", 2), false, true, 0, 'h', std::nullopt, std::string("\0h", 2)},
      {"", true, false, 0, 0, std::nullopt, ""},
      {"ab", true, false, 0, 0, std::nullopt, ""},
      {"\x1b[A", true, false, 0, 0, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const Key k = Key::FromBytes(c.bytes);
    EXPECT_EQ(k.none(), c.none) << c.bytes;
    EXPECT_EQ(k.extended(), c.extended) << c.bytes;
    EXPECT_EQ(k.character(), c.character) << c.bytes;
    EXPECT_EQ(k.scan(), c.scan) << c.bytes;
    EXPECT_EQ(k.digit(), c.digit) << c.bytes;
    EXPECT_EQ(k.upper().Bytes(), c.upper) << c.bytes;
    // A spelling that is not a key does not keep its bytes, so only real keys are expected to come
    // back unchanged.
    if (!c.none) {
      EXPECT_EQ(k.Bytes(), c.bytes);
    }
  }
  EXPECT_EQ(key::Alt('w'), Key::FromBytes(Alt('W')));
  EXPECT_EQ(key::F(10), Key::FromBytes(F(10)));
  EXPECT_EQ(key::Ctrl('G'), Key::FromBytes("\x07"));
}

}  // namespace
}  // namespace quarlo::testing

namespace quarlo::testing {
namespace {

// Every number the host and the editor report has words, and every report
// fits on row 25.
TEST(ErrorReportTest, EveryNumberHasWordsAndTheReportFitsIn80Columns) {
  const int codes[] = {dos_error::kIllegalFunctionCall, dos_error::kOverflow, dos_error::kSubscriptOutOfRange,
                       dos_error::kDeviceTimeout, dos_error::kDeviceFault, dos_error::kOutOfPaper,
                       dos_error::kBadFileNumber, dos_error::kFileNotFound, dos_error::kBadFileMode,
                       dos_error::kDeviceIoError, dos_error::kDiskFull, dos_error::kInputPastEnd,
                       dos_error::kBadFileName, dos_error::kTooManyFiles, dos_error::kDeviceUnavailable,
                       dos_error::kPermissionDenied, dos_error::kDiskNotReady, dos_error::kDiskMediaError,
                       dos_error::kPathFileAccessError, dos_error::kPathNotFound};
  for (const int code : codes) {
    EXPECT_NE(ErrorInWords(code), "") << code;
    const std::string report = GeneralErrorReport(FailureStep::Other, code);
    EXPECT_LE(report.size(), 80u) << report;
    EXPECT_EQ(report.substr(0, 14), "ERROR IN LINE ");
    EXPECT_EQ(report.substr(report.size() - kPressEnterText.size()), kPressEnterText);
  }
  EXPECT_EQ(GeneralErrorReport(FailureStep::WriteLetterFile, dos_error::kDiskFull),
            "ERROR IN LINE  22  ERROR NUMBER  61 disk full Press <ENTER> to Continue!");
  // A number without words leaves the words out, but the rest of the report stays complete.
  EXPECT_EQ(GeneralErrorReport(FailureStep::Other, 1234), "ERROR IN LINE  99  ERROR NUMBER  1234 Press <ENTER> to Continue!");
}

}  // namespace
}  // namespace quarlo::testing

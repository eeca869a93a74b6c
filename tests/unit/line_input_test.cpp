// The line-input field: overtype only, movement over what was typed, the
// field's end at column 78, the ending keys and the ruler mode.

#include "tests/unit/editor_fixture.h"

#include "editor/dialogs/line_input.h"

namespace quarlo::testing {
namespace {

struct FieldCase {
  const char* name;
  int startColumn;  // where the prompt left the cursor on row 25
  std::vector<std::string> keys;
  std::string text;     // inputText on return
  std::string ending;   // rawKey on return
  int cursorColumn;     // screen column on return
  int errorTones;
};

// GoogleTest calls this to print a parameter. Without it a failing case would be shown as a dump
// of the struct's bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldTest : public EditorTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTest, ReadsTheLine) {
  const FieldCase& c = GetParam();
  // The field has no position argument: it begins wherever the cursor stands when ReadInputLine is
  // called.
  host.Locate(25, c.startColumn);
  for (const auto& k : c.keys) host.Press(k);
  const Answer answer = ReadInputLine(s.screen, host);
  EXPECT_EQ(answer.text, c.text);
  EXPECT_EQ(answer.key.Bytes(), c.ending);
  EXPECT_EQ(host.Cursor().row, 25);
  EXPECT_EQ(host.Cursor().column, c.cursorColumn);
  EXPECT_EQ(static_cast<int>(host.tones.size()), c.errorTones);
  // Tones are counted above and their pitch is checked here, so a different sound cannot pass as
  // the error tone.
  for (const auto& t : host.tones) EXPECT_EQ(t.frequency, 3000);
  EXPECT_TRUE(host.cursorVisible());
  EXPECT_EQ(host.cursorStartLine(), 1);
  EXPECT_EQ(host.cursorEndLine(), 30);
  EXPECT_EQ(host.KeysLeft(), 0u);
}

const std::string kF1 = F(1);

// In LeftThenTypeOvertypes the three letters bring the cursor from column 25 to 28, two Lefts take
// it to 26, and X replaces b there and leaves it at 27. The answer is still the whole "aXc", since
// Enter does not cut the text at the cursor. Trailing blanks are dropped from the text but not
// from the cursor's path, hence column 30 for "abc".
INSTANTIATE_TEST_SUITE_P(
    Keys, FieldTest,
    ::testing::Values(
        FieldCase{"EnterOnAnEmptyField", 25, {kEnter}, "", kEnter, 25, 0},
        FieldCase{"EscReturnsTheText", 25, {"a", "b", kEsc}, "ab", kEsc, 27, 0},
        FieldCase{"LeftThenTypeOvertypes", 25, {"a", "b", "c", kLeft, kLeft, "X", kEnter}, "aXc",
                  kEnter, 27, 0},
        FieldCase{"RightMovesOverTypedText", 25, {"a", "b", kLeft, kLeft, kRight, "Y", kEnter}, "aY",
                  kEnter, 27, 0},
        FieldCase{"BackspaceOnlyMovesLeft", 25, {"a", "b", "c", kBackspace, kEnter}, "abc", kEnter, 27,
                  0},
        FieldCase{"TrailingBlanksGo", 25, {"a", "b", "c", " ", " ", kEnter}, "abc", kEnter, 30, 0},
        FieldCase{"LeadingBlanksStay", 25, {" ", " ", "a", "b", "c", kEnter}, "  abc", kEnter, 30, 0},
        FieldCase{"LeftAtTheStartSoundsTheTone", 25, {kLeft, kBackspace, "a", kEnter}, "a", kEnter, 26,
                  2},
        FieldCase{"RightAtTheEndSoundsTheTone", 25, {"a", kRight, kEnter}, "a", kEnter, 26, 1},
        FieldCase{"OtherKeysAreIgnored", 25,
                  {"a", kF1, kTab, kHome, kEnd, kDel, kUp, kDown, kIns, "\x01", "\xff", "b", kEnter},
                  "ab", kEnter, 27, 0},
        FieldCase{"CodePageCharactersAreTyped", 25, {"\x82", "\xfe", kEnter}, "\x82\xfe", kEnter, 27,
                  0},
        FieldCase{"AFieldFromColumn79TakesNothing", 79, {"a", "b", kEnter}, "", kEnter, 79, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, FieldEndsAtColumn78) {
  host.Locate(25, 1);
  // The prompt is 24 characters long, so the field begins at column 25 and has 54 columns up to
  // 78.
  host.Print("Go to what line number? ");
  host.Type(std::string(55, '7') + "\r");
  EXPECT_EQ(ReadInputLine(s.screen, host).text, std::string(54, '7'));  // columns 25..78; the 55th dropped silently
  // One past the last column of the field, where the cursor rests once it is full.
  EXPECT_EQ(host.Cursor().column, 79);
  EXPECT_TRUE(host.tones.empty());
  EXPECT_EQ(host.Text(25, 78, 3), "7  ");
}

TEST_F(EditorTest, FieldEchoesInThePrintColours) {
  host.SetColours(14, 1, 1);
  host.Locate(25, 10);
  host.Type("ok\r");
  ReadInputLine(s.screen, host);
  EXPECT_EQ(host.Text(25, 10, 2), "ok");
  // The attribute is background * 16 + foreground: 1 * 16 + 14 = 30. Column 11 holds the k, a
  // character echoed by the field.
  EXPECT_EQ(host.Attribute(25, 11), 30);
}

TEST_F(EditorTest, EnterInTheMiddleLeavesTheCursorThere) {
  host.Locate(25, 1);
  host.Type("1234");
  // Four digits put the cursor at column 5 and two Lefts bring it back to 3.
  host.Press({kLeft, kLeft, kEnter});
  EXPECT_EQ(ReadInputLine(s.screen, host).text, "1234");
  EXPECT_EQ(host.Cursor().column, 3);
}

TEST_F(EditorTest, RulerModeStartsWithTheRuler) {
  host.Locate(25, 1);
  // These 79 moves run over the ruler that is already in the field, from column 1 to column 80,
  // without a tone.
  for (int i = 0; i < 79; ++i) host.Press(kRight);
  host.Press(kRight);  // past the ruler's end
  host.Type("x\r");    // column 80 takes nothing
  EXPECT_EQ(ReadInputLine(s.screen, host, s.session.modes.ruler).text, s.session.modes.ruler);
  EXPECT_EQ(host.Cursor().column, 80);
  // The one tone belongs to the 80th Right; the x typed at column 80 is dropped in silence.
  ASSERT_EQ(host.tones.size(), 1u);

  // Position 78 is the last that can be typed over.
  host.tones.clear();
  // The first read left the cursor at column 80, so it must go back before the second field
  // starts.
  host.Locate(25, 1);
  for (int i = 0; i < 77; ++i) host.Press(kRight);
  host.Type("[[\r");
  // After 77 Rights the first bracket replaces position 78. The second one falls on position 79
  // and is dropped, so the ruler's own full stop stays there.
  EXPECT_EQ(ReadInputLine(s.screen, host, s.session.modes.ruler).text, kInitialRuler.substr(0, 77) + "[.");
  EXPECT_TRUE(host.tones.empty());
}

}  // namespace
}  // namespace quarlo::testing

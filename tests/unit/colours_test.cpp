// The colour sets and their panel, the line-number overlay and the ruler
// display.

#include "tests/unit/editor_fixture.h"

#include "editor/text/numbers.h"
#include "editor/commands/display.h"

namespace quarlo::testing {
namespace {

// Checks what the scripted screen holds, cell by cell, after colours are chosen or something is
// laid over the text. Some tests call the drawing functions directly on s.screen; others press
// keys so that the whole command runs, prompt and redraw included. The table kSets serves both the
// test of the palette and that of the panel. An attribute is the foreground plus 16 times the
// background, and screen rows and columns count from 1. Overlays and the panel must leave the
// letter's text as it was.
struct ColourSet {
  int border, text, highlight, message;
};

// The six sets as the user sees them.
const ColourSet kSets[] = {{0, 7, 9, 15},   {0, 7, 112, 15}, {0, 7, 12, 4},
                           {0, 15, 10, 2},  {1, 31, 113, 30}, {1, 31, 28, 27}};

TEST_F(EditorTest, EachColourSetSetsTheFourColours) {
  for (int n = 1; n <= 6; ++n) {
    // Sets are numbered from 1 and the table from 0.
    const ColourSet& c = kSets[n - 1];
    s.screen.palette = WithColourSet(s.screen.palette, n);
    MakeTextColoursCurrent(s.screen);
    EXPECT_EQ(s.screen.palette.current.border, c.border) << n;
    // Set 5 has text 31: 31 % 16 is foreground 15 and 31 / 16 is background 1, white on blue.
    EXPECT_EQ(s.screen.palette.TextForeground(), c.text % 16) << n;
    EXPECT_EQ(s.screen.palette.TextBackground(), c.text / 16) << n;
    EXPECT_EQ(s.screen.palette.current.highlight, c.highlight) << n;
    EXPECT_EQ(s.screen.palette.current.message, c.message) << n;
    // The text colours become the print colours, the border at once.
    EXPECT_EQ(host.printAttribute(), c.text) << n;
    EXPECT_EQ(host.borderColour(), c.border) << n;
  }
}

TEST_F(EditorTest, ThePanelPreviewsEverySet) {
  DrawColourChoices(s.screen);
  // DB is the full block in code page 437; DF and DC below are its upper and lower halves, which
  // form the top and bottom edges. A row is 1 + 43 + 1 = 45 cells wide.
  const std::string full(1, '\xdb');
  EXPECT_EQ(host.Text(16, 17, 45), full + std::string(43, '\xdf') + full);
  EXPECT_EQ(host.Text(23, 17, 45), full + std::string(43, '\xdc') + full);
  for (int n = 1; n <= 6; ++n) {
    // The edges are rows 16 and 23, so set 1 is on row 17 and set 6 on row 22.
    const int row = 16 + n;
    EXPECT_EQ(host.Text(row, 17, 45),
              full + " " + std::to_string(n) + "  Main Text  Menu & Messages  Highlight  " + full);
    EXPECT_EQ(host.Attribute(row, 17), 15);
    EXPECT_EQ(host.Attribute(row, 20), 15);
    // Each sample is coloured with one blank on either side of its words. The checks take the
    // first and last cell of the three: 21 to 31 for the text, 32 to 48 for the messages, 49 to 59
    // for the highlight. A shift by one column fails at one of these ends.
    EXPECT_EQ(host.Attribute(row, 21), kSets[n - 1].text);
    EXPECT_EQ(host.Attribute(row, 31), kSets[n - 1].text);
    EXPECT_EQ(host.Attribute(row, 32), kSets[n - 1].message);
    EXPECT_EQ(host.Attribute(row, 48), kSets[n - 1].message);
    EXPECT_EQ(host.Attribute(row, 49), kSets[n - 1].highlight);
    EXPECT_EQ(host.Attribute(row, 59), kSets[n - 1].highlight);
    EXPECT_EQ(host.Attribute(row, 60), 15);
  }
}

TEST_F(EditorTest, AltCFiveChoosesWhiteOnBlue) {
  StartEditing();
  SetLine(1, "Dear Sir,");
  std::string prompt, panel;
  // The panel exists only while the question waits, so it has to be copied from inside the key
  // read. One key left means that Alt-C has been taken and "5" has not; the test for an empty
  // prompt keeps the first copy.
  host.beforeKeyRead = [&] {
    if (prompt.empty() && host.KeysLeft() == 1) {
      prompt = host.Text(25, 1, 77);
      panel = host.Text(21, 17, 10);
    }
  };
  Keys({Alt('C'), "5"});
  EXPECT_EQ(prompt, "Type the number of your color choice or <ENTER> to keep the present colors-->");
  EXPECT_EQ(panel, "\xdb 5  Main ");
  EXPECT_EQ(host.borderColour(), 1);
  EXPECT_EQ(host.Text(1, 1, 9), "Dear Sir,");
  EXPECT_EQ(host.Attribute(1, 1), 31);
  EXPECT_EQ(TrimTrailingBlanks(host.Text(21, 1, 80)), "");  // the panel is gone
  EXPECT_EQ(host.Attribute(21, 17), 31);
  EXPECT_EQ(host.Attribute(25, 1), 30);  // the status line in the message colours
  EXPECT_EQ(s.screen.palette.current.highlight, 113);
  EXPECT_EQ(host.Cursor().row, 1);
  EXPECT_EQ(host.Cursor().column, 1);
}

TEST_F(EditorTest, OtherKeysAtTheColourQuestionKeepTheColours) {
  for (const std::string& k : {kEnter, kEsc, std::string("0"), std::string("7"), F(1)}) {
    // A new platform and editor for each key, so that no answer can affect the next case.
    platform::ScriptedPlatform h;
    Editor st(h);
    h.Press({kEsc, Alt('C'), k});
    // When the queued keys run out, InputClosed ends RunEditor; here that is the normal way out.
    try {
      RunEditor(st);
    } catch (const platform::InputClosed&) {
    }
    EXPECT_EQ(st.screen.palette.current.message, 15);
    EXPECT_EQ(h.borderColour(), 0);
    EXPECT_EQ(h.Attribute(1, 1), 7);
    EXPECT_EQ(TrimTrailingBlanks(h.Text(20, 1, 80)), "") << "panel still shown after key " << k;
  }
}

// The number is left-aligned and padded to three cells, columns 8 to 10, so a shorter one covers
// as much text as a longer one.
struct OverlayCase {
  int top;
  int row;
  std::string number;
};

TEST_F(EditorTest, LineNumbersOverlayColumn8) {
  for (const OverlayCase& c : {OverlayCase{1, 1, "1  "}, OverlayCase{1, 9, "9  "},
                               OverlayCase{1, 10, "10 "}, OverlayCase{1, 24, "24 "},
                               OverlayCase{289, 1, "289"}, OverlayCase{289, 24, "312"}}) {
    // A row shows topLine + row - 1: with 289 at the top, row 24 shows 312.
    s.doc().view.topLine = c.top;
    ShowLineNumbers(s.screen, s.doc().view);
    EXPECT_EQ(host.Text(c.row, 8, 3), c.number) << c.top << "/" << c.row;
    EXPECT_EQ(host.Attribute(c.row, 8), s.screen.palette.current.highlight);
    EXPECT_EQ(host.Attribute(c.row, 10), s.screen.palette.current.highlight);
    EXPECT_EQ(host.Cursor().row, 25);
    EXPECT_EQ(host.Cursor().column, 1);
  }
}

TEST_F(EditorTest, ToggleLineNumbersTwiceLeavesTheText) {
  StartEditing();
  SetLine(1, "Sincerely yours");
  SetLine(24, "1234567890ab");
  const std::string row1 = host.Row(1), row24 = host.Row(24);
  ToggleLineNumbers(s.screen, s.doc().letter, s.doc().view);
  // The number hides columns 8 to 10, here "ly" and the blank, and moves nothing: "yo" stays in
  // columns 11 and 12.
  EXPECT_EQ(host.Text(1, 1, 12), "Sincere1  yo");
  EXPECT_EQ(host.Text(24, 8, 3), "24 ");
  ToggleLineNumbers(s.screen, s.doc().letter, s.doc().view);
  // The hidden cells come back, and the attribute checks below make sure that no highlight stays
  // behind.
  EXPECT_EQ(host.Row(1), row1);
  EXPECT_EQ(host.Row(24), row24);
  EXPECT_EQ(host.Attribute(1, 8), 7);
  EXPECT_EQ(host.Attribute(24, 10), 7);
}

// A found word marked at row 1, column 8 is in the highlight colour the line
// numbers use; Alt-Y still shows the numbers at the first press.
TEST_F(EditorTest, AltYShowsTheNumbersOverAFoundWordAtRow1Column8) {
  StartEditing();
  host.Type("abcdefgXYZ");
  host.Press({kEsc, F(5), "S"});
  host.Type("XYZ\r");
  Keys({kEsc, F(9)});
  // Makes sure the case is really set up: the X of XYZ is the eighth character, and without its
  // highlight the test would prove nothing about Alt-Y.
  ASSERT_EQ(host.Attribute(1, 8), s.screen.palette.current.highlight);
  Keys({Alt('Y')});
  EXPECT_EQ(host.Text(1, 8, 3), "1  ");
  EXPECT_EQ(host.Text(2, 8, 3), "2  ");
  Keys({Alt('Y')});
  EXPECT_EQ(host.Text(1, 1, 10), "abcdefgXYZ");
  EXPECT_EQ(host.Text(2, 8, 3), "   ");
}

class CursorTest : public EditorTest {
 protected:
  // Editing with the cursor on a line and column of the first screen.
  void EditAt(int line, int column) {
    // Editing starts first, then the view is moved, and Continue takes it up from there.
    // cursorColumn counts from 0, so EditAt(3, 5) puts the cursor on row 3, screen column 6.
    StartEditing();
    s.doc().view.currentLine = line;
    s.doc().view.cursorColumn = column;
    Continue();
  }
};

TEST_F(CursorTest, AltYShowsAndRemovesTheNumbersAndKeepsTheCursor) {
  EditAt(3, 5);
  Keys({Alt('Y')});
  EXPECT_EQ(host.Text(3, 8, 3), "3  ");
  EXPECT_EQ(host.Cursor().row, 3);
  EXPECT_EQ(host.Cursor().column, 6);
  EXPECT_EQ(host.cursorEndLine(), 7);
  EXPECT_EQ(StatusRow().substr(0, 6), "<Esc>=");
  Keys({Alt('Y')});
  EXPECT_EQ(host.Text(3, 8, 3), "   ");
  EXPECT_EQ(host.Cursor().column, 6);
  Keys({"x"});  // typing goes on in the text colours where the cursor was
  EXPECT_EQ(host.Character(3, 6), 'x');
  EXPECT_EQ(host.Attribute(3, 6), 7);
}

TEST_F(CursorTest, AltXShowsTheRulerUntilTheNextStatusRefresh) {
  EditAt(2, 4);
  Keys({Alt('X')});
  // The ruler is 79 characters long, and the blank is the last cell of the row.
  EXPECT_EQ(host.Text(25, 1, 80), kInitialRuler + " ");
  EXPECT_EQ(host.Attribute(25, 40), s.screen.palette.current.message);
  EXPECT_EQ(host.Cursor().row, 2);
  EXPECT_EQ(host.Cursor().column, 5);
  Keys({"Q"});
  EXPECT_EQ(host.Attribute(2, 5), 7);
  // Typing a character leaves the ruler standing; the move to another line below brings the status
  // line back.
  EXPECT_EQ(host.Text(25, 1, 10), kInitialRuler.substr(0, 10));
  Keys({kDown});
  EXPECT_EQ(StatusRow().substr(0, 6), "<Esc>=");
}

}  // namespace
}  // namespace quarlo::testing

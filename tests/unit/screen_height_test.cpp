// The text area at 24, 25 and 40 rows: what a screenful is, where the
// last row is, and the text area following a resize while editing, in a
// menu and at a prompt.

#include "tests/unit/editor_fixture.h"

#include <stdexcept>
#include <vector>

#include "editor/screen/windows.h"

namespace quarlo::testing {
namespace {

// What a screen of `rows` rows is expected to do, written out for each height.
struct Height {
  int rows;
  int textRows;   // letter lines shown
  int lastTop;    // the top line of the screenful that ends at line 312
  int endTop;     // the top line after Ctrl-End on a letter ending at line 300
};

const Height kHeights[] = {
    {24, 23, 290, 278},
    {25, 24, 289, 277},
    {40, 39, 274, 262},
};

std::string HeightName(const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Rows"; }

const Height& Expected(int rows) {
  for (const Height& h : kHeights)
    if (h.rows == rows) return h;
  throw std::logic_error("no expectations for this height");
}

class TextAreaHeight : public EditorAtHeight {
 protected:
  void SetUp() override { StartEditing(); }
  const Height& h() const { return Expected(GetParam()); }
  // "(top-bottom)" as the status line shows the window on the letter.
  static std::string Range(int top, int bottom) {
    return "(" + std::to_string(top) + "-" + std::to_string(bottom) + ")";
  }
  std::string LastRow() const { return host.Row(h().rows); }
  void Down(int times) {
    for (int i = 0; i < times; ++i) host.Press(kDown);
    Continue(Next::EditLoop);
  }
};

TEST_P(TextAreaHeight, DownScrollsAtTheLastTextRowAndUpAtTheFirst) {
  for (int n = 1; n <= h().textRows + 1; ++n) SetLine(n, "line " + std::to_string(n));
  Down(h().textRows - 1);
  EXPECT_EQ(s.doc().view.topLine, 1);
  EXPECT_EQ(CursorScreenRow(), h().textRows);
  Down(1);
  EXPECT_EQ(s.doc().view.topLine, 2);
  EXPECT_EQ(CursorScreenRow(), h().textRows);
  EXPECT_EQ(host.Text(1, 1, 6), "line 2");
  EXPECT_EQ(host.Text(h().textRows, 1, 8).substr(0, 5 + std::to_string(h().textRows + 1).size()),
            "line " + std::to_string(h().textRows + 1));
  EXPECT_NE(StatusRow().find(Range(2, h().textRows + 1)), std::string::npos) << StatusRow();
  for (int i = 0; i < h().textRows; ++i) host.Press(kUp);
  Continue(Next::EditLoop);
  EXPECT_EQ(s.doc().view.topLine, 1);
  EXPECT_EQ(CursorScreenRow(), 1);
  EXPECT_EQ(host.Text(1, 1, 6), "line 1");
}

TEST_P(TextAreaHeight, PageDownAndUpMoveAScreenful) {
  Keys({kPgDn});
  EXPECT_EQ(s.doc().view.topLine, h().textRows + 1);
  EXPECT_EQ(s.doc().view.currentLine, h().textRows + 1);
  EXPECT_NE(StatusRow().find(Range(h().textRows + 1, 2 * h().textRows)), std::string::npos) << StatusRow();
  Keys({kPgUp});
  EXPECT_EQ(s.doc().view.topLine, 1);
  EXPECT_EQ(s.doc().view.currentLine, 1);
}

TEST_P(TextAreaHeight, CtrlEndShowsTheLastLineOnTheLastTextRow) {
  SetLine(300, "the end");
  Keys({kCtrlEnd});
  EXPECT_EQ(s.doc().view.topLine, h().endTop);
  EXPECT_EQ(s.doc().view.currentLine, 300);
  EXPECT_EQ(CursorScreenRow(), h().textRows);
  EXPECT_EQ(host.Text(h().textRows, 1, 7), "the end");
}

TEST_P(TextAreaHeight, GoToLineNearTheEndShowsLine312AtTheBottom) {
  SetLine(312, "last line");
  host.Press(kCtrlG);
  host.Type("300\r");
  Continue(Next::EditLoop);
  EXPECT_EQ(s.doc().view.currentLine, 300);
  EXPECT_EQ(s.doc().view.topLine, h().lastTop);
  EXPECT_EQ(CursorScreenRow(), 300 - h().lastTop + 1);
  EXPECT_EQ(host.Text(h().textRows, 1, 9), "last line");
  EXPECT_NE(StatusRow().find(Range(h().lastTop, 312)), std::string::npos) << StatusRow();
}

TEST_P(TextAreaHeight, PagingToTheEndThenDownReachesLine312AndItsBoundary) {
  for (int i = 0; i < 20; ++i) host.Press(kPgDn);
  Continue(Next::EditLoop);
  EXPECT_EQ(s.doc().view.topLine, 312 - h().textRows);
  Down(312 - s.doc().view.currentLine);
  EXPECT_EQ(s.doc().view.currentLine, 312);
  EXPECT_EQ(s.doc().view.topLine, h().lastTop);
  EXPECT_EQ(CursorScreenRow(), h().textRows);
  std::string warning;
  host.duringPause = [&] { warning = LastRow(); };
  Down(1);
  EXPECT_EQ(warning.substr(0, 22), "*** BOUNDARY LIMIT ***");
  EXPECT_EQ(s.doc().view.currentLine, 312);
}

TEST_P(TextAreaHeight, SearchFindsAndHighlightsUpToTheLastTextRow) {
  const int last = h().textRows;
  SetLine(last, "a word here");
  SetLine(last + 1, "a word there");
  s.search.phrase = "word";
  Keys({F(9)});
  const int highlight = s.screen.palette.current.highlight;
  EXPECT_EQ(host.Attribute(last, 3), highlight);
  EXPECT_NE(host.Attribute(h().rows, 3), highlight);  // the last row is the status line
  Keys({F(10)});
  EXPECT_EQ(s.doc().view.currentLine, last);
  EXPECT_EQ(s.doc().view.topLine, 1);  // on the screen already
  Keys({F(10)});
  EXPECT_EQ(s.doc().view.currentLine, last + 1);
  EXPECT_EQ(s.doc().view.topLine, last + 1);
  EXPECT_EQ(host.Attribute(1, 3), highlight);
}

TEST_P(TextAreaHeight, LineNumbersCoverEveryTextRowAndNotTheLastRow) {
  Keys({Alt('Y')});
  EXPECT_EQ(host.Text(1, 8, 3), "1  ");
  EXPECT_EQ(host.Text(h().textRows, 8, 3), std::to_string(h().textRows) + " ");
  EXPECT_EQ(host.Attribute(h().textRows, 8), s.screen.palette.current.highlight);
  EXPECT_NE(host.Attribute(h().rows, 8), s.screen.palette.current.highlight);
}

TEST_P(TextAreaHeight, PromptsAndWarningsUseTheLastRow) {
  std::string prompt;
  host.beforeKeyRead = [&] {
    if (prompt.empty() && host.Cursor().row == h().rows) prompt = LastRow();
  };
  host.Press({kCtrlG, kEsc});
  Continue(Next::EditLoop);
  EXPECT_EQ(prompt.substr(0, 23), "Go to what line number?");
  std::string warning;
  host.duringPause = [&] { warning = LastRow(); };
  Keys({kUp});  // at line 1
  EXPECT_EQ(warning.substr(0, 22), "*** BOUNDARY LIMIT ***");
  EXPECT_NE(StatusRow().find("Line#=1"), std::string::npos);
}

TEST_P(TextAreaHeight, ClicksReachTheLastTextRowOnly) {
  host.Click(h().textRows, 5);
  Continue(Next::EditLoop);
  EXPECT_EQ(s.doc().view.currentLine, h().textRows);
  EXPECT_EQ(s.doc().view.cursorColumn, 4);
  host.Click(h().rows, 5);  // the status line
  Continue(Next::EditLoop);
  EXPECT_EQ(s.doc().view.currentLine, h().textRows);
}

INSTANTIATE_TEST_SUITE_P(Heights, TextAreaHeight, ::testing::Values(24, 25, 40), HeightName);

// ---- Resizing.

class Resizing : public EditorOn<::testing::Test> {
 protected:
  explicit Resizing(int rows) : EditorOn(rows) {}
  // Lines 1..120 numbered "line n" at the start.
  void NumberLines() {
    for (int n = 1; n <= 120; ++n) SetLine(n, "line " + std::to_string(n));
  }
  std::string Status() const { return host.Text(host.ScreenRows(), 1, 60); }
  std::string TextRow(int row) const { return TrimTrailingBlanks(host.Row(row)); }
};

class ResizingFrom25 : public Resizing {
 protected:
  ResizingFrom25() : Resizing(25) {}
};

class ResizingFrom40 : public Resizing {
 protected:
  ResizingFrom40() : Resizing(40) {}
};

// Shrunk with the cursor below the new bottom, the lines move up just enough;
// grown again, the top line stays and more lines show. Typing not yet stored
// into the letter stays on its row.
TEST_F(ResizingFrom40, WhileEditingTheCursorLineStaysOnScreen) {
  StartEditing();
  NumberLines();
  for (int i = 0; i < 37; ++i) host.Press(kDown);
  host.Press(kEnd);
  host.Type("!");
  host.Resize(24);
  host.Press(kEnd);
  Continue(Next::EditLoop);
  EXPECT_EQ(host.ScreenRows(), 24);
  EXPECT_EQ(TextRows(s.screen), 23);
  EXPECT_EQ(s.doc().view.topLine, 16);
  EXPECT_EQ(CursorScreenRow(), 23);
  EXPECT_EQ(TextRow(23), "line 38!");
  EXPECT_EQ(TextRow(1), "line 16");
  EXPECT_NE(Status().find("Line#=38  (16-38)"), std::string::npos) << Status();
  host.Resize(40);
  host.Type("?");
  Continue(Next::EditLoop);
  EXPECT_EQ(s.doc().view.topLine, 16);
  EXPECT_EQ(TextRow(39), "line 54");
  EXPECT_EQ(TextRow(23), "line 38!?");
  EXPECT_NE(Status().find("Line#=38  (16-54)"), std::string::npos) << Status();
  EXPECT_EQ(TrimTrailingBlanks(s.doc().view.editLine), "line 38!?");
}

// Grown at the end of the letter, the window moves up so that line 312
// stays on the last text row; shrunk again, it moves down just enough for
// the cursor's line.
TEST_F(ResizingFrom25, GrownAtTheEndLine312StaysAtTheBottom) {
  StartEditing();
  SetLine(312, "last");
  SetLine(274, "first shown");
  Keys({kCtrlEnd});
  ASSERT_EQ(s.doc().view.topLine, 289);
  host.Resize(40);
  Keys({kUp});
  EXPECT_EQ(s.doc().view.topLine, 274);
  EXPECT_EQ(TextRow(1), "first shown");
  EXPECT_EQ(TextRow(39), "last");
  EXPECT_EQ(CursorScreenRow(), 38);
  host.Resize(25);
  Keys({kUp});
  EXPECT_EQ(s.doc().view.currentLine, 310);
  EXPECT_EQ(s.doc().view.topLine, 288);
  EXPECT_EQ(CursorScreenRow(), 23);
  EXPECT_EQ(TextRow(24), "");  // line 311
  EXPECT_NE(Status().find("(288-311)"), std::string::npos) << Status();
}

// In a menu the pull-down stays as it is, and the text under it follows:
// after Esc the letter shows from the new top line.
TEST_F(ResizingFrom40, InAMenuThePullDownStaysAndTheTextFollows) {
  StartEditing();
  NumberLines();
  for (int i = 0; i < 37; ++i) host.Press(kDown);
  Continue(Next::EditLoop);
  std::vector<std::string> menu;
  host.Press(F(8));
  host.Resize(24);
  host.beforeKeyRead = [&] {
    if (!menu.empty() || host.ScreenRows() != 24) return;
    for (int r = 1; r <= 23; ++r) menu.push_back(host.Row(r));
  };
  host.Press(kEsc);
  Continue(Next::EditLoop);
  ASSERT_EQ(menu.size(), 23u);
  // The bar, the pull-down's frame and items on their rows.
  EXPECT_NE(menu[0].find("QUARLO"), std::string::npos) << menu[0];
  const WindowEntry& pullDown = kWindowTable[MenuWindow(6) - 1];
  const int below = pullDown.row + pullDown.rows;
  EXPECT_EQ(TrimTrailingBlanks(menu[static_cast<std::size_t>(below - 1)]), "line " + std::to_string(15 + below));
  EXPECT_EQ(s.doc().view.topLine, 16);
  EXPECT_EQ(TextRow(1), "line 16");
  EXPECT_EQ(TextRow(23), "line 38");
  EXPECT_EQ(CursorScreenRow(), 23);
  EXPECT_NE(Status().find("(16-38)"), std::string::npos) << Status();
}

// At a prompt the field moves to the new last row with what was typed, and
// the answer goes on from there.
TEST_F(ResizingFrom25, AtAPromptTheFieldMovesToTheLastRow) {
  StartEditing();
  std::string field;
  int cursorRow = 0;
  host.Press(kCtrlG);
  host.Type("12");
  host.Resize(40);
  host.beforeKeyRead = [&] {
    if (!field.empty() || host.ScreenRows() != 40) return;
    field = host.Row(40);
    cursorRow = host.Cursor().row;
  };
  host.Type("3\r");
  Continue(Next::EditLoop);
  EXPECT_EQ(field.substr(0, 26), "Go to what line number? 12");
  EXPECT_EQ(cursorRow, 40);
  EXPECT_EQ(s.doc().view.currentLine, 123);
  EXPECT_NE(Status().find("Line#=123  (123-161)"), std::string::npos) << Status();
}

}  // namespace
}  // namespace quarlo::testing

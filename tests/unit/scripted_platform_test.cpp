/*
 * Checks the scripted host's grid of character and attribute cells and the order in which it hands
 * out keys. The cell tests write with Print or PutCells, move rows with ScrollBand and read back
 * through Text, Row, Attribute or CellAt, counting rows and columns from 1. The key tests fill two
 * sources, the script through Type and the typeahead through TypeAhead, and check which one a read
 * or a discard takes from. Each test makes its own host, so nothing carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted/scripted_platform.h"

using platform::kMaxScreenRows;
using platform::ScriptedPlatform;

TEST(HostBase, TextAreaScrollMovesRowsAndBlanksTheFreedOne) {
  ScriptedPlatform host;
  host.SetColours(7, 0, 0);
  host.Locate(1, 1);
  host.Print("first");
  host.Locate(2, 1);
  host.Print("second");
  // The band is given as top row, left column, bottom row, right column. The last argument is the
  // attribute for the row that comes free.
  host.ScrollBand({1, 1, 24, 80}, platform::ScrollDirection::Down, 1, 0x17);
  EXPECT_EQ(host.Text(2, 1, 5), "first");
  EXPECT_EQ(host.Text(3, 1, 6), "second");
  EXPECT_EQ(host.Row(1), std::string(80, ' '));
  EXPECT_EQ(host.Attribute(1, 1), 0x17);
  host.ScrollBand({1, 1, 24, 80}, platform::ScrollDirection::Up, 1, 0x07);
  EXPECT_EQ(host.Text(1, 1, 5), "first");
}

// Cells for a text in one attribute.
std::vector<platform::Cell> CellsOf(const std::string& text, std::uint8_t attribute) {
  std::vector<platform::Cell> cells;
  // Taken as unsigned char, so that a character above 127 keeps its value where plain char is
  // signed.
  for (unsigned char ch : text) cells.push_back({ch, attribute});
  return cells;
}

// Unlike PutText, PutCells does not run on: what passes column 80 is dropped, and row 4 stays
// blank when "abcde" starts at column 78 of row 3.
TEST(HostBase, PutCellsStayOnTheirRowAndLeaveOutWhatLiesOutside) {
  struct Case {
    const char* what;
    int row, column;
    std::string text;
    int checkRow;
    std::string expectedRow;
  } cases[] = {
      {"inside", 3, 5, "abc", 3, std::string(4, ' ') + "abc" + std::string(73, ' ')},
      {"cut at column 80", 3, 78, "abcde", 3, std::string(77, ' ') + "abc"},
      {"nothing on the next row", 3, 78, "abcde", 4, std::string(80, ' ')},
      {"left of column 1 left out", 3, -1, "abcde", 3, "cde" + std::string(77, ' ')},
      {"past column 80", 3, 81, "abc", 3, std::string(80, ' ')},
      {"row 0", 0, 1, "abc", 1, std::string(80, ' ')},
  };
  for (const Case& c : cases) {
    ScriptedPlatform host;
    const auto cells = CellsOf(c.text, 0x1E);
    host.PutCells(c.row, c.column, cells);
    EXPECT_EQ(host.Row(c.checkRow), c.expectedRow) << c.what;
  }
  ScriptedPlatform host;
  host.PutCells(kMaxScreenRows + 1, 1, CellsOf("x", 0x1E));  // past the rows kept: ignored
  // Reading a cell outside the grid is allowed and gives a blank in attribute 7.
  EXPECT_EQ(host.CellAt(kMaxScreenRows + 1, 1), (platform::Cell{' ', 7}));
  EXPECT_EQ(host.CellAt(1, 81), (platform::Cell{' ', 7}));
  host.PutCells(2, 80, CellsOf("z", 0x4F));
  EXPECT_EQ(host.CellAt(2, 80), (platform::Cell{'z', 0x4F}));
}

// Rows 3 to 7 are filled with their own digit and the band is columns 10 to 12, so each expected
// string shows which row its cells came from. Down by two puts row 3's digits on row 5 and blanks
// rows 3 and 4. A count of 0, or one above the band's height, blanks the whole band.
TEST(HostBase, ScrollBandMovesTheBandAloneAndBlanksWhatComesFree) {
  using platform::ScrollDirection;
  struct Case {
    const char* what;
    platform::Band band;
    ScrollDirection direction;
    int lines;
    std::vector<std::string> rows3To7;  // columns 9..13 of rows 3..7 after the scroll
  } cases[] = {
      {"up by one", {3, 10, 6, 12}, ScrollDirection::Up, 1, {"d444d", "d555d", "d666d", "d   d", "77777"}},
      {"down by two", {3, 10, 6, 12}, ScrollDirection::Down, 2, {"d   d", "d   d", "d333d", "d444d", "77777"}},
      {"0 lines blank the band", {3, 10, 6, 12}, ScrollDirection::Up, 0, {"d   d", "d   d", "d   d", "d   d", "77777"}},
      {"more lines than rows", {3, 10, 6, 12}, ScrollDirection::Down, 9, {"d   d", "d   d", "d   d", "d   d", "77777"}},
      {"left and right kept within the screen", {3, -5, 4, 200}, ScrollDirection::Up, 1,
       {"d444d", "     ", "d555d", "d666d", "77777"}},
  };
  for (const Case& c : cases) {
    ScriptedPlatform host;
    for (int r = 3; r <= 7; ++r)
      host.PutCells(r, 1, CellsOf(std::string(80, static_cast<char>('0' + r)), 0x07));
    // The "d" cells stand just left and right of the band and must not move with it. In the case
    // with columns -5 to 200 the band takes in the whole row, so there they do move.
    for (int r = 3; r <= 6; ++r) {
      host.PutCells(r, 9, CellsOf("d", 0x07));
      host.PutCells(r, 13, CellsOf("d", 0x07));
    }
    host.ScrollBand(c.band, c.direction, c.lines, 0x1F);
    for (int r = 3; r <= 7; ++r) EXPECT_EQ(host.Text(r, 9, 5), c.rows3To7[r - 3]) << c.what << ", row " << r;
  }
  ScriptedPlatform host;
  host.ScrollBand({1, 1, 24, 80}, ScrollDirection::Down, 1, 0x17);
  EXPECT_EQ(host.Attribute(1, 1), 0x17);
  host.ScrollBand({20, 1, 40, 80}, ScrollDirection::Up, 30, 0x2E);  // kept within the 25 rows
  EXPECT_EQ(host.Attribute(25, 1), 0x2E);
  EXPECT_EQ(host.Attribute(26, 1), 0x07);
}

TEST(HostBase, PrintUsesThePrintColoursAndAdvances) {
  ScriptedPlatform host;
  host.SetColours(14, 1, 1);
  host.Locate(25, 1);
  host.Print("Hi");
  // The background is the high digit and the foreground the low one: 1 and 14 make 0x1E.
  EXPECT_EQ(host.Attribute(25, 1), 0x1E);
  EXPECT_EQ(host.Cursor().column, 3);
}

TEST(ScriptedHost, TypedAheadKeysComeFirstAndDiscardDropsAndCountsOnlyThem) {
  ScriptedPlatform host;
  host.Type("ab");
  host.TypeAhead({"x", "y"});
  EXPECT_EQ(host.WaitKey(), "x");
  host.DiscardPendingKeys();
  EXPECT_EQ(host.DiscardedKeys(), 1);
  EXPECT_EQ(host.KeysLeft(), 2u);  // the script is not typeahead
  // With the typeahead already empty, a second discard leaves the count at 1.
  host.DiscardPendingKeys();
  EXPECT_EQ(host.DiscardedKeys(), 1);
  host.TypeAhead({"z"});
  EXPECT_EQ(host.PollKeyNow(), "z");
  EXPECT_EQ(host.PollKey(), "a");
  EXPECT_EQ(host.WaitKey(), "b");
}

TEST(ScriptedHost, KeysTypedDuringAPauseWaitInTheBuffer) {
  ScriptedPlatform host;
  host.duringPause = [&] { host.TypeAhead({"q"}); };
  host.Type("s");
  host.Pause(0.1);
  EXPECT_EQ(host.PollKey(), "q");
  EXPECT_EQ(host.PollKey(), "s");
  // The hook is still set, so this pause types another "q". The discard takes it, and with the
  // script used up the next wait throws.
  host.Pause(0.1);
  host.DiscardPendingKeys();
  EXPECT_EQ(host.DiscardedKeys(), 1);
  EXPECT_THROW(host.WaitKey(), platform::InputClosed);
}

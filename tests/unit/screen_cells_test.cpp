// Text put into the cells: where it lands, what is left out, and which
// overlays it ends.

#include <gtest/gtest.h>

#include <string>

#include "editor/screen/screen.h"
#include "platform/scripted/scripted_platform.h"

namespace quarlo {
namespace {

using platform::kMaxScreenRows;

// Text is laid out as one run of cells, 80 to a row, so the column may lie past 80 or below 1. At
// row 3, column 78, "abcde" puts "abc" in columns 78 to 80 and "de" at the start of row 4. At
// column -1 the first two characters fall on columns -1 and 0 and are lost; they do not go to the
// end of row 2.
TEST(PutText, RunsOnIntoTheNextRowAndLeavesOutWhatLiesOutside) {
  const std::string blank(80, ' ');
  struct Case {
    const char* what;
    int row, column;
    std::string text;
    int checkRow;
    std::string expectedRow;
  } cases[] = {
      {"the row's end", 3, 78, "abcde", 3, std::string(77, ' ') + "abc"},
      {"runs on at column 1", 3, 78, "abcde", 4, "de" + std::string(78, ' ')},
      {"column 81 is the next row's first", 2, 81, "ab", 3, "ab" + std::string(78, ' ')},
      {"left of column 1 left out", 3, -1, "abcde", 3, "cde" + std::string(77, ' ')},
      {"nothing before it", 3, -1, "abcde", 2, blank},
      {"the last row kept", kMaxScreenRows, 79, "abcd", kMaxScreenRows, std::string(78, ' ') + "ab"},
  };
  for (const Case& c : cases) {
    platform::ScriptedPlatform host;
    Screen screen(host);
    PutText(screen, c.text, c.row, c.column, 0x1E);
    EXPECT_EQ(host.Row(c.checkRow), c.expectedRow) << c.what;
  }
  platform::ScriptedPlatform host;
  Screen screen(host);
  PutText(screen, "xy", 4, 10, 0x4F);
  EXPECT_EQ(host.Attribute(4, 10), 0x4F);
  EXPECT_EQ(host.Attribute(4, 11), 0x4F);
  EXPECT_EQ(host.Attribute(4, 12), 0x07);
}

// The line numbers end when the text reaches column 8 of row 1, the status line when it reaches
// row 25. So "abcd" from column 5 ends the numbers with its last character, while "1234567" from
// column 1 stops one cell short.
TEST(PutText, EndsAnOverlayOnlyWhereItCoversIt) {
  struct Case {
    const char* what;
    int row, column;
    std::string text;
    bool lineNumbers, statusLine;  // still shown after it
  } cases[] = {
      {"row 1 left of the numbers", 1, 1, "1234567", true, true},
      {"over column 8 of row 1", 1, 5, "abcd", false, true},
      {"from column 8 of row 1", 1, 8, "x", false, true},
      {"right of it", 1, 9, "abc", true, true},
      {"column 8 of row 2", 2, 8, "x", true, true},
      {"the row above the last", 24, 1, "x", true, true},
      {"the last row", 25, 70, "x", true, false},
      {"running on into the last row", 24, 80, "xy", true, false},
  };
  for (const Case& c : cases) {
    platform::ScriptedPlatform host;
    Screen screen(host);
    // Both overlays begin as shown, so a false afterwards comes from PutText.
    screen.shown = {true, true};
    PutText(screen, c.text, c.row, c.column, 0x07);
    EXPECT_EQ(screen.shown.lineNumbers, c.lineNumbers) << c.what;
    EXPECT_EQ(screen.shown.statusLine, c.statusLine) << c.what;
  }
}

TEST(PaintAttribute, ChangesTheAttributesAndKeepsTheCharacters) {
  platform::ScriptedPlatform host;
  Screen screen(host);
  PutText(screen, "menu item", 7, 30, 0x0F);
  // Twelve cells from column 29 are columns 29 to 40: a blank, the nine characters of "menu item"
  // and two blanks. Columns 28 and 41 are the neighbours that must keep 0x07.
  PaintAttribute(screen, 7, 29, 12, 0x70);
  EXPECT_EQ(host.Text(7, 29, 12), " menu item  ");
  for (int c = 29; c <= 40; ++c) EXPECT_EQ(host.Attribute(7, c), 0x70) << c;
  EXPECT_EQ(host.Attribute(7, 28), 0x07);
  EXPECT_EQ(host.Attribute(7, 41), 0x07);
}

}  // namespace
}  // namespace quarlo

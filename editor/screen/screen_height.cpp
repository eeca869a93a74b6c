/*
 * Refits the text area after the terminal's height changes. It picks the new top line first, then,
 * with the pop-up windows lifted off, moves the rows that stay in view and draws the rest from the
 * letter. The cursor, the saved cursor row and the status line follow by the same shift.
 */
#include "editor/screen/screen_height.h"

#include <algorithm>
#include <span>
#include <vector>

#include "editor/screen/windows.h"

namespace quarlo {

void FollowScreenHeight(Screen& screen, const Letter& letter, View& view, int oldRows) {
  platform::Display& display = screen.display;
  // The overlays move with their rows (and the numbers are drawn on the rows
  // that come new), so they stay shown.
  const Overlays shown = screen.shown;
  const int rows = MessageRow(screen);
  const int oldTextRows = oldRows - 1;
  const int oldTop = view.topLine;
  const int textRows = rows - 1;
  view.topLine = std::clamp(std::max(view.topLine, view.currentLine - textRows + 1), 1, LastTopLine(screen));
  const int shift = view.topLine - oldTop;  // how many rows the lines move up

  constexpr int kColumns = platform::kScreenColumns;
  RedrawUnderWindows(screen, [&] {
    const bool numbers = shown.lineNumbers;
    const std::vector<platform::Cell> last = CellsIn(screen, {oldRows, 1, oldRows, kColumns});
    // Copied whole before anything is written, since old and new rows overlap.
    const std::vector<platform::Cell> text = CellsIn(screen, {1, 1, oldTextRows, kColumns});
    for (int r = 1; r <= textRows; ++r) {
      const int before = r + shift;  // the row this line was on
      if (before >= 1 && before <= oldTextRows) {
        PutCellsIn(screen, {r, 1, r, kColumns},
                   std::span(text).subspan(static_cast<std::size_t>((before - 1) * kColumns), kColumns));
      } else {
        WriteLetterRow(screen, letter, view.topLine + r - 1, r);
        if (numbers) ShowLineNumberOnRow(screen, view, r);
      }
    }
    PutCellsIn(screen, {rows, 1, rows, kColumns}, last);
  });

  auto follow = [&](int row) { return row >= oldRows ? rows : std::clamp(row - shift, 1, textRows); };
  const platform::Position cursor = display.Cursor();
  // With windows open, a cursor above the old last row stays put, as the windows do.
  if (cursor.row >= oldRows || screen.openWindows.empty()) display.Locate(follow(cursor.row), cursor.column);
  view.cursorRow = std::clamp(view.cursorRow - shift, 1, textRows);
  if (screen.savedCursorRow > 0) screen.savedCursorRow = follow(screen.savedCursorRow);
  if (shown.statusLine) PutText(screen, StatusText(screen, view), rows, 1, screen.palette.current.message);
  screen.shown = shown;
}

}  // namespace quarlo

/*
 * Takes one step through the letter's history, then restores the file facts, the cursor and a view
 * that shows the change.
 */
#include "editor/commands/undo.h"

#include <algorithm>

#include "editor/commands/movement.h"

namespace quarlo {

Next MoveInHistory(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                   TypingModes& modes, FileFacts& file, History& history, HistoryMove move) {
  // The history works on the letter, so text still in the edit line must be stored before the
  // step.
  StoreEditLine(letter, view);
  const std::optional<Restored> restored = move == HistoryMove::Undo ? history.Undo(letter) : history.Redo(letter);
  if (!restored) {
    ReportBoundary(screen, input, clock, view, modes);
    return Next::EditLoop;
  }
  file = restored->file;
  view.currentLine = std::clamp(restored->cursor.line, 1, kLineCapacity);
  view.cursorColumn = std::clamp(restored->cursor.column, 0, kLineWidth);
  // The cursor's line is always in view; the first changed line with it
  // where both fit on the screen.
  const int first = std::clamp(restored->firstLine, 1, kLineCapacity);
  if (!Shows(screen, view, view.currentLine) || !Shows(screen, view, first)) {
    const int low = std::min(first, view.currentLine), high = std::max(first, view.currentLine);
    view.topLine = high - low < TextRows(screen) ? low : view.currentLine;
    view.topLine = std::clamp(view.topLine, 1, LastTopLine(screen));
    if (!Shows(screen, view, view.currentLine))
      view.topLine = std::clamp(view.currentLine - TextRows(screen) + 1, 1, LastTopLine(screen));
  }
  RedrawTextArea(screen, letter, view);
  return Next::ResumeEditing;
}

}  // namespace quarlo

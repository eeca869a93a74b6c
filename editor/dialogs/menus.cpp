#include "editor/dialogs/menus.h"

#include "editor/core/not_yet_built.h"
#include "editor/core/screen.h"

namespace quarlo {

Next RunMenu(EditorState& s) {
  // No menu yet: back to the letter with the cursor where it was.
  PlaceEditingCursor(s, s.savedCursorRow, s.savedCursorColumn);
  return NotYetBuilt(Next::ResumeEditing);
}
Next SelectMenu(EditorState& s, int m) {
  s.menuItem = 1;
  s.menuNumber = m;
  s.menuWindow = m + 1;
  SaveMenuPosition(s);
  return Next::OpenMainMenu;
}
void ChooseFromMenu(EditorState&) {}
void OpenMenu(EditorState&) {}
void CloseMenu(EditorState&) {}
void HighlightMenuItem(EditorState&) {}
void ClearMenuHighlight(EditorState&) {}
void SaveMenuPosition(EditorState& s) { s.savedMenuPosition = {s.menuItem, s.menuNumber, s.menuWindow}; }
void RestoreMenuPosition(EditorState& s) {
  s.menuItem = s.savedMenuPosition.item;
  s.menuNumber = s.savedMenuPosition.number;
  s.menuWindow = s.savedMenuPosition.window;
}
}  // namespace quarlo

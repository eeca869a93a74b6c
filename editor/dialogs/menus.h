#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {
// The menu bar with its seven pull-downs.

// Menu mode: the bar and the pull-down at the remembered position until a
// choice or Esc; then the chosen command runs (or editing resumes).
Next RunMenu(EditorState& s);
// A function key of the edit loop: menu m at item 1, then menu mode.
Next SelectMenu(EditorState& s, int m);
void ChooseFromMenu(EditorState& s);
void OpenMenu(EditorState& s);
void CloseMenu(EditorState& s);
void HighlightMenuItem(EditorState& s);
void ClearMenuHighlight(EditorState& s);
void SaveMenuPosition(EditorState& s);
void RestoreMenuPosition(EditorState& s);
// Starts the command of menuNumber / menuItem (menu_commands.cpp).
Next DispatchMenuCommand(EditorState& s);
}  // namespace quarlo

#pragma once
#include "editor/core/editor_state.h"

namespace quarlo {
// Reads a line typed on the screen from where the cursor stands: overtype
// only, Left/Right/Backspace move, Enter or Esc end it. Sets inputText (trailing
// blanks removed) and rawKey (the ending key). In ruler mode the field starts
// with the tab ruler.
void ReadInputLine(EditorState& s);

// A prompt printed at the cursor, then its answer read right after it.
void AskAtCursor(EditorState& s, const std::string& prompt);
// The same from column 1 of the message line.
void AskOnMessageLine(EditorState& s, const std::string& prompt);
}  // namespace quarlo

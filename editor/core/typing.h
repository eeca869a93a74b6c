#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {
// Typing at the cursor with insert/overtype and word wrap, the in-line
// deletions, line breaking, the tab stops and the word-wrap switch.

// A legal character (32..254) typed in the edit loop.
Next TypeCharacter(EditorState& s, unsigned char key);
Next DeleteLeft(EditorState& s);    // Backspace
Next DeleteUnder(EditorState& s);   // Del
Next DeleteWord(EditorState& s);    // Ctrl-Backspace
Next BreakLine(EditorState& s);     // Alt-B, menu 6 item B
Next TabRight(EditorState& s);      // Tab
Next TabLeft(EditorState& s);       // Shift-Tab
Next EditRuler(EditorState& s);     // Alt-T
Next ToggleWrap(EditorState& s);    // Alt-W, menu 5 item T
// Moves the text from the cursor on to a new line below; currentLine is then
// the new line, cursorColumn 0.
void SplitLine(EditorState& s);
// Moves the window one line down the letter.
void ScrollTextUp(EditorState& s);
void WrapWord(EditorState& s);
}  // namespace quarlo

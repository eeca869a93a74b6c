#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {
// Printing the letter in the editor or a stored letter, optionally as a form letter.

Next PrintEditorLetter(EditorState& s);  // menu 2 P
Next PrintStoredLetter(EditorState& s);  // menu 2 S
Next AskPageLength(EditorState& s);      // menu 2 L
Next PrintFormLetter(EditorState& s);    // menu 2 F
Next PrintOptions(EditorState& s);
}  // namespace quarlo

#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {
// Letters on disk: save whole or in part, load, insert, clear, list.

Next SaveWholeLetter(EditorState& s);   // menu 1 S
Next LoadLetter(EditorState& s);        // menu 1 L
Next SaveLineRange(EditorState& s);     // menu 1 M
Next InsertLetterFile(EditorState& s);  // menu 1 I
Next ClearLetter(EditorState& s);       // menu 1 C
Next ListFiles(EditorState& s);         // menu 1 D
// Loads the letter at path (a DOS name) into the buffer from line 1; also
// the start-up load of the command-line letter.
void ReadLetterFile(EditorState& s, const std::string& path);
// letterDirectory in front of a plain name; a name with "\\" or ":" as typed.
std::string ResolveLetterPath(const EditorState& s, const std::string& name);
}  // namespace quarlo

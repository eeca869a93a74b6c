#pragma once
#include <memory>
#include <string>
#include <vector>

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
// Asks the save name; sets fileName and returns true, or false when cancelled.
bool AskSaveName(EditorState& s);
// Writes lines first..last to the file named by fileName and makes it the
// current letter. The old file is replaced only once the new one is complete.
void WriteLetterFile(EditorState& s, int first, int last);
// Opens a letter for reading, asking to retry while it cannot be opened;
// throws CommandAbandoned when the user gives up.
std::unique_ptr<platform::File> OpenLetterForReading(EditorState& s, const std::string& path);
// Loads the letter at path (a DOS name) into the buffer from line 1; also
// the start-up load of the command-line letter.
void ReadLetterFile(EditorState& s, const std::string& path);
// letterDirectory in front of a plain name; a name with "\\" or ":" as typed.
std::string ResolveLetterPath(const EditorState& s, const std::string& name);
// The rows of the file listing: names in columns of 16 characters, a long
// name taking as many columns as it needs.
std::vector<std::string> ListingRows(const std::vector<std::string>& names);
}  // namespace quarlo

#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"
#include "platform/platform.h"

namespace quarlo {
// Printing the letter in the editor or a stored letter, optionally as a form letter.

Next PrintEditorLetter(EditorState& s);  // menu 2 P
Next PrintStoredLetter(EditorState& s);  // menu 2 S
Next AskPageLength(EditorState& s);      // menu 2 L
Next PrintFormLetter(EditorState& s);    // menu 2 F
// The options dialog on row 24; Enter starts PrintLetter, Esc resumes editing.
Next PrintOptions(EditorState& s);
// One print run: one printer File from the first byte to the last.
Next PrintLetter(EditorState& s);
void AskStoredLetterName(EditorState& s);

// The steps of a print run, on its open printer.
// Prints n lines holding one blank (0 counts as 1, negative prints nothing);
// returns the n used.
int PrintBlankLines(EditorState& s, platform::File& printer, int n);
// A text line: printTabRight - 1 blanks, the text, CR LF.
void PrintTextLine(EditorState& s, platform::File& printer, const std::string& text);
void PageBreak(EditorState& s, platform::File& printer);
void PrintOpeningBlocks(EditorState& s, platform::File& printer);
void PrintClosingBlocks(EditorState& s, platform::File& printer);
void AskFormFeed(EditorState& s, platform::File& printer);
}  // namespace quarlo

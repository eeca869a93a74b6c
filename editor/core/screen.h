#pragma once
// The screen layout: rows 1..24 show the letter, row 25 is the status line
// and the place of prompts, messages and the two warnings.

#include <string>

#include "editor/core/editor_state.h"

namespace quarlo {

void RefreshStatusLine(EditorState& s);
void RedrawTextArea(EditorState& s);
// Writes letter line n on its screen row (if shown), 80 cells in the text attribute.
void WriteLetterRow(EditorState& s, int lineNumber, int row);
// Writes the 79 characters of a line at column 1 of a row.
void WriteLineOnRow(EditorState& s, const std::string& line, int row);
void CursorToMessageLine(EditorState& s);
void ClearMessageLine(EditorState& s);
// Shows a message at row 25, column 1, in the message attribute.
void ShowMessage(EditorState& s, const std::string& text);
void ReportBoundary(EditorState& s);
void ReportIllegalCharacter(EditorState& s);
void AlertPause(EditorState& s);
// Scrolls screen rows startRow+1..24 (startRow 0-based) by one row: function
// 6 up, 7 down; the freed row is blank in the text attribute.
void ScrollTextArea(EditorState& s, int function, int startRow = 0);
void MakeTextColoursCurrent(EditorState& s);
void MakeMessageColoursCurrent(EditorState& s);
// The status text of columns 1..60.
std::string StatusText(const EditorState& s);
// Puts the visible editing cursor at (row, column).
void PlaceEditingCursor(EditorState& s, int row, int column);

}  // namespace quarlo

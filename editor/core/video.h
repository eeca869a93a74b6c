#pragma once
// Direct video operations on the 80 x 25 cell array: strings written at a
// place with an attribute, rectangles exchanged with the reserved buffer
// (pop-up windows), attribute bytes repainted (menu highlight).

#include <cstdint>
#include <string>

#include "editor/core/editor_state.h"

namespace quarlo {

// Writes text into consecutive cells from (row, column), each with the
// attribute; a text longer than the row runs on into the next row; nothing
// is written past the last cell. The cursor does not move.
void PutText(EditorState& s, const std::string& text, int row, int column, int attribute);
// For every cell of the rectangle: the screen's two bytes go to the save area,
// the image's two bytes go to the screen. Offsets are byte offsets into the
// video memory and into the reserved buffer.
void SwapRectangle(EditorState& s, int saveOffset, int screenOffset, int imageOffset, int rows,
                   int columns);
// Writes value into count bytes, every second byte from offset.
void FillAttributes(EditorState& s, int count, int offset, int value);
// a..z become A..Z; every other byte stays.
void UpperCaseInPlace(std::string& text);
// The attribute byte of a screen cell.
int ReadAttribute(EditorState& s, int row, int column);
int ReadCharacter(EditorState& s, int row, int column);

}  // namespace quarlo

#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {
// Paragraph re-filling to the format width, and the two widths.

struct ParagraphBounds {
  int start;
  int end;
};

void ShowFormatWidths(EditorState& s);
Next SetFormatWidth(EditorState& s);
Next SetWrapWidth(EditorState& s);
// F2 (formatAtCursor), menu 5 O (prompt), menu 5 E (formatWholeLetter).
Next FormatText(EditorState& s);
ParagraphBounds FindParagraph(EditorState& s, int n);
int RefillLines(EditorState& s, int first, int last, int k);
std::string CollapseBlanks(const std::string& text);
void WriteBackFormatted(EditorState& s, int from, int k, bool collapse);
Next AdjustViewAfterFormat(EditorState& s, int m);
}  // namespace quarlo

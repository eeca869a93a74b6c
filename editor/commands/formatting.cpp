#include "editor/commands/formatting.h"

#include "editor/core/not_yet_built.h"

namespace quarlo {

void ShowFormatWidths(EditorState&) {}
Next SetFormatWidth(EditorState&) { return NotYetBuilt(Next::RunMenu); }
Next SetWrapWidth(EditorState&) { return NotYetBuilt(Next::RunMenu); }
Next FormatText(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
ParagraphBounds FindParagraph(EditorState&, int n) { return {n, n}; }
int RefillLines(EditorState&, int, int, int k) { return k; }
std::string CollapseBlanks(const std::string& text) { return text; }
void WriteBackFormatted(EditorState&, int, int, bool) {}
Next AdjustViewAfterFormat(EditorState&, int) { return NotYetBuilt(Next::ResumeEditing); }
}  // namespace quarlo

#include "editor/commands/line_blocks.h"

#include "editor/core/not_yet_built.h"

namespace quarlo {

void DeleteLines(EditorState&, int, int) {}
Next DeleteLineAtCursor(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
Next MoveOrCopyLines(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
}  // namespace quarlo

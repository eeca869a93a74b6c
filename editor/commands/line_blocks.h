#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {
// Whole-line commands: delete the cursor's line, move or copy a block.

// Removes count lines from first on; the last count lines become blank.
void DeleteLines(EditorState& s, int first, int count);
Next DeleteLineAtCursor(EditorState& s);  // Ctrl-PgUp, menu 6 item D
Next MoveOrCopyLines(EditorState& s);     // menu 4 items M (blockCopy off) and C (on)
}  // namespace quarlo

#pragma once
// Whole-line commands: insert a blank line, delete the cursor's line, move
// or copy a block of lines.

#include "editor/screen/screen.h"
#include "editor/text/blocks.h"
#include "editor/text/flow.h"

namespace quarlo {

Next InsertLineCommand(Screen& screen, Letter& letter, const View& view);   // Ctrl-PgDn, menu 6 I
Next DeleteLineAtCursor(Screen& screen, Letter& letter, const View& view);  // Ctrl-PgUp, menu 6 D
// Menu 4 M and C: asks the first and last line and the line to put them before.
Next MoveLines(Screen& screen, platform::Input& input, Letter& letter, const View& view, BlockKind kind);

}  // namespace quarlo

#pragma once
#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {
// Alt-E and menu 6 item E: asks, then leaves to DOS or hands over to the
// suite's menu program or main program.
Next ExitDialog(EditorState& s);
}  // namespace quarlo

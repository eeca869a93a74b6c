#pragma once
// Start-up and the reset of the letter.

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {

// Brings the screen, keyboard and state into their first condition; returns
// where the editor goes on (the menu).
Next StartUp(EditorState& s);
// Resets the letter and the letter settings, redraws, loads the command-line
// letter on the first start, and ends in the menu.
Next InitializeLetter(EditorState& s);

}  // namespace quarlo

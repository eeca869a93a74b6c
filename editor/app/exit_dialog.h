#pragma once
#include "editor/app/editor.h"

namespace quarlo {
// Alt-E and menu 6 E: asks, then leaves to DOS or hands over to the suite's
// menu program or main program.
Next ExitDialog(Editor& e);
}  // namespace quarlo

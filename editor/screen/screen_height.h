#pragma once
// The text area following the screen's height: the terminal was made taller
// or shorter while the editor runs.

#include "editor/screen/screen.h"
#include "editor/screen/view.h"
#include "editor/text/letter.h"

namespace quarlo {

// The screen is the host's height now and was oldRows high. The cursor's
// line stays in view, the top line moving as little as it must (and no
// further than the last screenful). Rows whose line stays in view keep what
// they show (typing not yet stored, a highlight, the line numbers); the
// others are drawn from the letter. The last row's text (status line,
// prompt, message) goes to the new last row with the cursor when it was
// there, and the open windows stay where they are.
void FollowScreenHeight(Screen& screen, const Letter& letter, View& view, int oldRows);

}  // namespace quarlo

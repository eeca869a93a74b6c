#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {
// The help pages, the single page and the status page from QUARLO.DOC.

Next ShowHelp(EditorState& s);  // menu 7 H, F (showSinglePage), S (showStatusPage)
void CountLetterCharacters(EditorState& s);
}  // namespace quarlo

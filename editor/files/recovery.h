#pragma once
#include <string>

#include "editor/core/editor_state.h"

namespace quarlo {
// When the terminal goes away under a letter that holds text, the letter is
// written (as a save writes it) to "QUARLO.SAV" in the letter directory, or
// to "QUARLO.SV1", "QUARLO.SV2", ... when that exists already; an existing
// recovery file is never overwritten. Returns the name written, or "" when
// the letter was blank or nothing could be written.
std::string WriteRecoveryFile(EditorState& s);
}  // namespace quarlo

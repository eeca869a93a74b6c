#pragma once
// Ctrl-Z and Ctrl-Y: a step of the letter's history back or forward.

#include "editor/screen/screen.h"
#include "editor/text/flow.h"
#include "editor/text/history.h"

namespace quarlo {

enum class HistoryMove { Undo, Redo };

// Restores the lines of the step and what was known of the letter's file
// (its name, identity, format and saved text) before (undo) or after (redo)
// it, brings its first changed line into view and puts the cursor where the
// step began (undo) or ended (redo). Nothing to take back or do again: the
// boundary warning.
Next MoveInHistory(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                   TypingModes& modes, FileFacts& file, History& history, HistoryMove move);

}  // namespace quarlo

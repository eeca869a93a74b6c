#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"
#include "platform/platform.h"

namespace quarlo {
// The help pages, the single page and the status page from QUARLO.DOC.

constexpr int kHelpRecordLength = 504;  // 8 rows of 63 characters
constexpr int kHelpRowLength = 63;
constexpr int kHelpPageCount = 10;
constexpr int kSingleHelpRecord = 11;
constexpr int kStatusRecord = 12;

Next ShowHelp(EditorState& s);  // menu 7 H, F (showSinglePage), S (showStatusPage)
// Shows record n of the open help file, labelled with helpPage - 1.
void ShowHelpPage(EditorState& s, platform::File& helpFile, int n);
// Writes the figures of the status page over its labels.
void ShowStatusValues(EditorState& s);
void CountLetterCharacters(EditorState& s);
// The room left in the letter: its 312 x 79 characters less the text used.
int FreeLetterCharacters(const EditorState& s);
}  // namespace quarlo

#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {
// The search phrase: enter, find next, highlight; and replacing a word.

Next EnterSearchText(EditorState& s);   // menu 3 S
Next FindNext(EditorState& s);          // F10, menu 3 N
Next HighlightMatches(EditorState& s);  // F9, menu 3 A
Next ReplaceText(EditorState& s);       // menu 3 R
// Every oldWord in text becomes newWord (the substitute is not searched
// again); the result is the text without trailing blanks plus one blank.
std::string ReplaceInLine(const std::string& text, const std::string& oldWord, const std::string& newWord);
}  // namespace quarlo

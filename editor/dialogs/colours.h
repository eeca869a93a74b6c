#pragma once
// The six colour sets, the line-number overlay and the ruler display.

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {
void ApplyColourSet(EditorState& s, int n);
// Number j (1..4) of colour set n (1..6): border, text, highlight, message.
int ColourSetValue(const EditorState& s, int n, int j);
Next ChooseColours(EditorState& s);
void DrawColourChoices(EditorState& s);
void ShowLineNumbers(EditorState& s);
void ToggleLineNumbers(EditorState& s);
Next LineNumbersCommand(EditorState& s);
Next ShowRulerLine(EditorState& s);
// Menu 6 item V: the overlay on or off, then editing resumes.
Next ToggleLineNumbersCommand(EditorState& s);
}  // namespace quarlo

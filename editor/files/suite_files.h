#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"
#include "platform/platform.h"

namespace quarlo {
// The suite's path, control and settings files, and the printer control strings.

void LoadSuiteFiles(EditorState& s);
// The fallback values of a suite file that is missing or cannot be read.
void ApplySuiteFallback(EditorState& s, FailureStep step);
// Sends control string n (1..6) to an open print run.
void SendControlString(EditorState& s, platform::File& printer, int n);
}  // namespace quarlo

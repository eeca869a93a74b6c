#pragma once
// The program-wide failure handler: what the user is told when a step
// fails, and where the program goes on.

#include <string>

#include "editor/app/editor.h"

namespace quarlo {

// Shows the message for the failing step and returns where the program goes
// on. Every open file is already closed (files close as the failure passes).
Next RecoverFromFailure(Editor& e, const Failure& failure);

// The general error report text.
std::string GeneralErrorReport(FailureStep step, int code);

}  // namespace quarlo

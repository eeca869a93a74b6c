#pragma once
// The program-wide failure handler: what the user is told when a step
// fails, and where the program goes on.

#include <string>

#include "editor/app/editor.h"

namespace quarlo {

// Shows the message for the failing step and returns where the program goes
// on. Every open file is already closed (files close as the failure passes).
Next RecoverFromFailure(Editor& e, const Failure& failure);

// The general error report text: the step, the number, what the number
// means, and the key to go on.
std::string GeneralErrorReport(FailureStep step, int code);
// What an error number means ("disk full"); "" for a number QUARLO never reports.
std::string ErrorInWords(int code);

}  // namespace quarlo

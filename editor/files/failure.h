#pragma once
// The program-wide failure handler and the helpers that turn host errors
// into failures of a named step.

#include <string>
#include <utility>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {

// Shows the message for the failing step and decides where the program goes
// on. Every open file is already closed (files close as the failure passes).
// For the suite-file steps it applies the fallback values and returns
// Next::EditLoop, which start-up ignores.
Next RecoverFromFailure(EditorState& s, const Failure& failure);

// The general error report text.
std::string GeneralErrorReport(FailureStep step, int code);

// The retry row of a letter or stored letter that cannot be opened: shows
// "<name> was not found--..." and waits; true when the user pressed Enter.
// Any other key redraws the text area and returns false.
bool AskRetryOpen(EditorState& s, const std::string& name);

// Runs f; a host error inside it becomes a failure of `step`.
template <class F>
auto WithStep(FailureStep step, F&& f) -> decltype(f()) {
  try {
    return std::forward<F>(f)();
  } catch (const platform::HostError& error) {
    throw Failure{step, error.code, error.message};
  }
}

}  // namespace quarlo

#pragma once
// Host errors as failures of a named step.

#include <utility>

#include "editor/text/flow.h"
#include "platform/dos_errors.h"

namespace quarlo {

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

#pragma once
// What a host call threw, for tests of the host's own pieces.

#include <functional>

#include "platform/dos_errors.h"

namespace platform::testing {

// Runs f; the HostError it throws, or {0} when it throws none.
inline HostError ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const HostError& e) {
    return e;
  }
  return HostError{0};
}

}  // namespace platform::testing

#pragma once
#include <memory>

#include "platform/host_base.h"

namespace platform {
// Returns nullptr (after printing a one-line error to stderr) when stdin or
// stdout is not a terminal.
std::unique_ptr<HostBase> StartTerminal(const char* argv0);
// Restores the terminal (idempotent).
void StopTerminal();
}  // namespace platform

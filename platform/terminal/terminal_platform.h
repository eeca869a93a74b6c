#pragma once
// The host of a real Linux terminal: the cell array is shown by our presenter
// with the terminal's terminfo strings, the input is read by our decoder into
// DOS keys, pastes and mouse reports, files are the DOS-named files of
// HostBase, the printer is a file, a device, a command, a PDF or CUPS
// (QUARLO_PRINTER), and the suite's programs replace QUARLO by exec.

#include <memory>
#include <string>

#include "platform/host_base.h"

namespace platform {

// Returns nullptr (after printing a one-line error to stderr) when stdin or
// stdout is not a terminal, or the terminal cannot be used.
std::unique_ptr<HostBase> StartTerminal(const char* argv0);
// Restores the terminal (idempotent; also done by the destructor, on fatal
// signals, and on exec).
void StopTerminal();
// A line for the user on standard error once the terminal is stopped. After
// a hang-up or SIGTERM a terminal that does not read gets one try and no
// wait, so that the program can end.
void SayAtEnd(const std::string& line);

}  // namespace platform

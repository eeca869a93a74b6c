#pragma once
// The address reader program (quarlo-addresses) started for one pass over
// an address list: the list's name goes to it on its standard input, never
// on its command line, and its record stream comes back as a File to read.

#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

// Starts `program` in a process group of its own. While a read waits for it
// (a slow database), stopAsked is asked a few times a second; a yes ends
// it, and the read fails with 25 (device fault), as it does when the
// program cannot be started. Destroying the File ends the program when it is
// still running, so a pass may stop after any record.
std::unique_ptr<File> OpenAddressReader(const std::string& program, const std::string& source,
                                        const std::string& charset, StopAsked stopAsked);

}  // namespace platform

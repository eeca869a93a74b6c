#pragma once
// Print runs that cannot hang the editor. Every descriptor is non-blocking:
// while a write waits for room in a pipe, and while the end of a run waits
// for the printer command to exit, the run asks StopAsked a few times a
// second. When it says yes the command's whole process group is killed and
// the run fails with the printer error (25, device fault).

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::printer {

// A file or character device the run is appended to, or a FIFO that a
// spooler already reads. Anything else, and a FIFO without a reader, fails
// at once with 68 (device unavailable). A write the device refuses fails
// with 57 (device I/O error).
std::unique_ptr<File> OpenDevice(const std::string& path, StopAsked stopAsked);

// A command run by /bin/sh -c in a process group of its own, with the run on
// its standard input; its output is dropped. When it ends unsuccessfully,
// Commit fails with 25 and the first line of its standard error as the
// error's message (code page 437). 25 too when it cannot be started.
std::unique_ptr<File> OpenCommand(const std::string& command, StopAsked stopAsked);

// Starts program (looked for on PATH when it has no slash) with argv, its
// standard input read from `input`, its output written to `output` (-1: dropped,
// so that it cannot scribble over the screen) and its standard error to
// `errors`, with the default signal dispositions and nothing blocked (the
// editor ignores SIGPIPE; the program must not), in a process group of its
// own when ownGroup; `extra`, when not -1, is its descriptor 3. error: 0 or
// the errno of the start.
struct Spawned {
  int error;
  pid_t pid;
};
Spawned SpawnFilter(const std::string& program, const std::vector<std::string>& argv, int input, int output,
                    int errors, bool ownGroup, int extra = -1);

// Waits for a started program to end, again after a signal; its wait
// status (as waitpid gives it), or -1 when there is no such child.
int WaitForChild(pid_t pid);

// Kills a program started in a process group of its own, and all it started,
// and waits for it to end.
void EndGroup(pid_t pid);

}  // namespace platform::printer

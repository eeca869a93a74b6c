#pragma once
// Shared set-up of the fuzz targets: a fresh editor on the scripted host in
// a private temporary directory that is the current directory.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/app/editor.h"
#include "editor/text/flow.h"
#include "platform/scripted/scripted_platform.h"

namespace quarlo::fuzz {

// Removes the directory once this process has ended, however it ends
// (libFuzzer leaves by _Exit after a time limit or a crash, past atexit): a
// child waits for the end of a pipe that only this process holds open.
inline void RemoveWhenThisProcessEnds(const std::filesystem::path& dir) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  const pid_t watcher = fork();
  if (watcher == 0) {
    close(ends[1]);
    char byte;
    while (read(ends[0], &byte, 1) != 0 && errno == EINTR) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    _exit(0);
  }
  close(ends[0]);
  if (watcher < 0) close(ends[1]);  // no watcher: the directory stays
}

inline const std::filesystem::path& WorkDirectory() {
  static const std::filesystem::path dir = [] {
    char pattern[] = "/tmp/quarlo-fuzz-XXXXXX";
    std::filesystem::path p = mkdtemp(pattern);
    std::filesystem::current_path(p);
    RemoveWhenThisProcessEnds(p);
    return p;
  }();
  return dir;
}

inline void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::ofstream(WorkDirectory() / name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs a command to its end on the scripted host; the script's running out
// and the handled failures are normal ends.
template <class F>
void RunCommand(F&& command) {
  try {
    Next next = command();
    (void)next;
  } catch (const Failure&) {
  } catch (const CommandAbandoned&) {
  } catch (const platform::InputClosed&) {
  }
}

}  // namespace quarlo::fuzz

#pragma once
// Shared set-up of the fuzz targets: a fresh editor on the scripted host in
// a private temporary directory that is the current directory.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/app/editor.h"
#include "editor/text/flow.h"
#include "platform/scripted/scripted_platform.h"

namespace quarlo::fuzz {

inline const std::filesystem::path& WorkDirectory() {
  static const std::filesystem::path dir = [] {
    char pattern[] = "/tmp/quarlo-fuzz-XXXXXX";
    std::filesystem::path p = mkdtemp(pattern);
    std::filesystem::current_path(p);
    std::atexit([] { std::filesystem::remove_all(WorkDirectory()); });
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

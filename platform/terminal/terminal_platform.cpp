// Stand-in until the ncursesw front end lands: refuses to start.
#include "platform/terminal/terminal_platform.h"

#include <cstdio>

namespace platform {
std::unique_ptr<HostBase> StartTerminal(const char*) {
  std::fprintf(stderr, "quarlo: the terminal front end is not built yet\n");
  return nullptr;
}
void StopTerminal() {}
}  // namespace platform

// QUARLO's entry: the command line, the terminal, the editor.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "editor/core/edit_loop.h"
#include "editor/core/editor_state.h"
#include "editor/files/recovery.h"
#include "platform/file_names.h"
#include "platform/terminal/terminal_platform.h"

namespace {

const char kUsage[] =
    "Usage: quarlo [LETTER]\n"
    "A full-screen editor for business and form letters.\n"
    "  LETTER       the letter file to load at start-up\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "See README.md for the keys, the environment settings and the files.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("quarlo %s\n", QUARLO_VERSION);
      return 0;
    }
    args.push_back(argv[i]);
  }
  auto host = platform::StartTerminal(argv[0]);
  if (!host) return 1;
  int status = 0;
  std::string message;
  quarlo::EditorState state(*host);
  // The letter name is the text after the program name, as DOS passes it,
  // in the editor's code page.
  if (!args.empty()) {
    std::string tail = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) tail += " " + args[i];
    state.commandLine.push_back(platform::file_names::FromDisk(tail));
  }
  try {
    status = quarlo::RunEditor(state);
    message = state.exitMessage;
  } catch (const platform::InputClosed&) {
    // The terminal went away (hang-up, end of input, SIGTERM): keep the work.
    const platform::RecoveryOutcome kept = quarlo::WriteRecoveryFile(state);
    if (!kept.path.empty())
      message = "quarlo: the letter was saved in " + kept.path;
    else if (!kept.failure.empty())
      message = "quarlo: the letter could not be saved anywhere: " + kept.failure;
    status = 1;
  } catch (const std::exception& e) {
    platform::StopTerminal();
    std::fprintf(stderr, "quarlo: %s\n", e.what());
    return 2;
  } catch (...) {
    platform::StopTerminal();
    std::fprintf(stderr, "quarlo: unexpected failure\n");
    return 2;
  }
  platform::StopTerminal();
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  return status;
}

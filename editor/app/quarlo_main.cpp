// QUARLO's entry: the command line, the terminal, the editor.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "editor/app/edit_loop.h"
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
  // The letter name is the text after the program name, as DOS passes it.
  std::string letterName;
  for (std::size_t i = 0; i < args.size(); ++i) letterName += (i ? " " : "") + args[i];
  quarlo::Outcome outcome;
  quarlo::Editor editor(*host);
  try {
    outcome = quarlo::RunEditor(editor, letterName);
  } catch (const platform::InputClosed&) {
    // The terminal went away (hang-up, end of input, SIGTERM): keep the work.
    const std::string saved = quarlo::KeepChangedLetter(editor);
    outcome = {1, saved.empty() ? "" : "quarlo: the letter was saved in " + saved};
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
  if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  return outcome.status;
}

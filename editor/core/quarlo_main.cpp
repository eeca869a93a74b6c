// QUARLO's entry: the command line, the terminal, the editor.

#include <cstdio>
#include <exception>
#include <string>

#include "editor/app/command_line.h"
#include "editor/core/edit_loop.h"
#include "editor/core/editor_state.h"
#include "editor/files/recovery.h"
#include "platform/terminal/terminal_platform.h"

// Runs the editor between starting and stopping the terminal. Messages wait until StopTerminal has
// run, so that they appear on the restored terminal.
int main(int argc, char** argv) {
  const quarlo::CommandLine command = quarlo::ReadCommandLine({argv, argv + argc});
  if (command.start != quarlo::Start::kEdit) {
    // Text that goes with exit status 0 is printed as output, other text as an error.
    std::fputs(command.text.c_str(), command.exitStatus == 0 ? stdout : stderr);
    return command.exitStatus;
  }
  auto host = platform::StartTerminal(argv[0]);
  if (!host) return 1;
  int status = 0;
  std::string message;
  // Declared outside the try block, so the letter still exists when the InputClosed handler writes
  // the recovery file. It holds a reference to the host and must not outlive it.
  quarlo::EditorState state(*host);
  if (!command.letterName.empty()) state.commandLine.push_back(command.letterName);
  try {
    status = quarlo::RunEditor(state);
    message = state.exitMessage;
  } catch (const platform::InputClosed&) {
    // The terminal went away (hang-up, end of input, SIGTERM): keep the work.
    const std::string saved = quarlo::WriteRecoveryFile(state);
    // An empty name adds no message; the exit status is 1 either way.
    if (!saved.empty()) message = "quarlo: the letter was saved in " + saved;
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

// QUARLO's entry: the command line, the terminal, the editor.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "editor/app/command_line.h"
#include "editor/app/edit_loop.h"
#include "editor/files/settings_file.h"
#include "platform/dos_files.h"
#include "platform/file_names.h"
#include "platform/terminal/host_services.h"
#include "platform/terminal/terminal_platform.h"

namespace {

// The settings file's printer, paper, mouse, ... become the environment
// settings the environment leaves unset, before anything reads them.
void ExportFileSettings() {
  const std::string dir = platform::host::ConfigDirectory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (dir.empty()) return;
  // One byte past the limit, so that a file too large is left out whole, as
  // the editor's own reading of it says on row 25, never cut after 64 KB.
  const std::optional<std::string> bytes =
      platform::dos_files::ReadHostFile(dir + "/" + quarlo::kSettingsFileName, quarlo::kSettingsFileMaxBytes + 1);
  if (!bytes) return;
  std::map<std::string, std::string> environment;
  for (const quarlo::SettingRow& row : quarlo::SettingRows())
    if (const char* value = row.environment.empty() ? nullptr : std::getenv(std::string(row.environment).c_str()))
      environment[std::string(row.environment)] = value;
  for (const auto& [name, value] : quarlo::EnvironmentFromFile(quarlo::ParseSettings(*bytes), environment))
    setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  const quarlo::CommandLine command = quarlo::ReadCommandLine({argv, argv + argc});
  if (command.start != quarlo::Start::kEdit) {
    std::fputs(command.text.c_str(), command.exitStatus == 0 ? stdout : stderr);
    return command.exitStatus;
  }
  ExportFileSettings();
  auto host = platform::StartTerminal(argv[0]);
  if (!host) return 1;
  quarlo::Outcome outcome;
  quarlo::Editor editor(*host);
  try {
    // The name comes from the shell in UTF-8; the editor's names are code page 437.
    outcome = quarlo::RunEditor(editor, platform::file_names::FromDisk(command.letterName));
  } catch (const platform::InputClosed&) {
    // The terminal went away (hang-up, end of input, SIGTERM): keep the work.
    const platform::RecoveryOutcome kept = quarlo::KeepChangedLetter(editor);
    quarlo::EndJournalAfterHangUp(editor, kept);
    outcome = {1, !kept.path.empty()      ? "quarlo: the letter was saved in " + kept.path
                  : !kept.failure.empty() ? "quarlo: the letter could not be saved anywhere: " + kept.failure
                                          : ""};
  } catch (const std::exception& e) {
    platform::StopTerminal();
    platform::SayAtEnd(std::string("quarlo: ") + e.what());
    return 2;
  } catch (...) {
    platform::StopTerminal();
    platform::SayAtEnd("quarlo: unexpected failure");
    return 2;
  }
  platform::StopTerminal();
  if (!outcome.message.empty()) platform::SayAtEnd(outcome.message);
  return outcome.status;
}

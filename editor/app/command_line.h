#pragma once
// What QUARLO's command line asks for: the editor (with a letter to load or
// none), the usage text, the version, or a complaint about a bad option.

#include <string>
#include <vector>

namespace quarlo {

enum class Start { kEdit, kHelp, kVersion, kBadOption };

struct CommandLine {
  Start start = Start::kEdit;
  std::string letterName;  // kEdit: the letter to load, "" for none
  std::string text;        // otherwise: for standard output when exitStatus is 0,
                           // else the one line for standard error
  int exitStatus = 0;      // the program's exit status, unless it edits
};

// args[0] is the program name.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace quarlo

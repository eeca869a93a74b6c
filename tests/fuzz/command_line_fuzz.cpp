// The command line: the input split at NUL bytes into arguments after the
// program name. Whatever they are, the answer is one of the four starts with
// its exit status, and a bad option is reported in one line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args = {"quarlo"};
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (!arg.empty()) args.push_back(arg);

  const quarlo::CommandLine got = quarlo::ReadCommandLine(args);
  switch (got.start) {
    case quarlo::Start::kEdit:
      if (got.exitStatus != 0 || !got.text.empty()) std::abort();
      break;
    case quarlo::Start::kHelp:
    case quarlo::Start::kVersion:
      if (got.exitStatus != 0 || got.text.empty() || !got.letterName.empty()) std::abort();
      break;
    case quarlo::Start::kBadOption:
      if (got.exitStatus != 2 || got.text.find('\n') != got.text.size() - 1) std::abort();
      break;
  }
  return 0;
}

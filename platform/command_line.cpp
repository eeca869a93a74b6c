#include "platform/command_line.h"

#include <getopt.h>

namespace platform {

namespace {

// Long options answer kLongBase + their row, above every short option's byte.
constexpr int kLongBase = 256;

}  // namespace

ScannedCommandLine ScanCommandLine(const std::vector<std::string>& args,
                                   const std::vector<OptionRow>& rows) {
  std::string shortOptions = ":";  // a leading colon: no messages of getopt's own
  std::vector<option> longOptions;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].shortName != 0) shortOptions += rows[i].shortName;
    longOptions.push_back({rows[i].longName, no_argument, nullptr, kLongBase + static_cast<int>(i)});
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});

  // getopt_long reorders the arguments it is given, so it gets copies.
  std::vector<std::string> copies(args);
  std::vector<char*> argv;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  ScannedCommandLine found;
  opterr = 0;
  optind = 0;  // 0, not 1: glibc then starts afresh for each command line
  for (;;) {
    const int got = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
    if (got == -1) break;
    if (got == '?') {
      // An unknown short option is named by optopt; a long one that is
      // unknown, ambiguous or given a value, by its whole argument.
      const bool shortOne = optopt > 0 && optopt < kLongBase;
      found.badOption = shortOne ? std::string("-") + static_cast<char>(optopt)
                                 : std::string(argv[optind - 1]);
      return found;
    }
    if (got >= kLongBase) {
      found.options.push_back(got - kLongBase);
      continue;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].shortName == got) found.options.push_back(static_cast<int>(i));
    }
  }
  for (int i = optind; i < argc; ++i) found.operands.push_back(argv[i]);
  return found;
}

}  // namespace platform

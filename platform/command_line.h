#pragma once
// A command line read the GNU way (getopt_long): options may come anywhere,
// long ones may be shortened while they stay unambiguous, and "--" ends them.
// The caller's table says which options there are; none takes a value.

#include <string>
#include <vector>

namespace platform {

struct OptionRow {
  const char* longName;  // without the two dashes
  char shortName;        // 0 when there is only the long form
};

struct ScannedCommandLine {
  std::vector<int> options;           // rows of the options found, in order
  std::vector<std::string> operands;  // the other arguments, in order
  std::string badOption;              // the first argument that is no option of the table
};

// args[0] is the program name. Scanning stops at the first bad option.
ScannedCommandLine ScanCommandLine(const std::vector<std::string>& args,
                                   const std::vector<OptionRow>& rows);

}  // namespace platform

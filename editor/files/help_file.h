#pragma once
// QUARLO.DOC: fixed records of 504 characters (8 rows of 63), read by number.

#include <string>

#include "platform/files.h"

namespace quarlo {

constexpr int kHelpRecordLength = 504;
constexpr int kHelpRowLength = 63;

// In the help directory when the path file names one; otherwise the current
// directory's copy, else the one shipped with the program, else a new empty
// one here.
std::string HelpFileName(platform::Files& files, const std::string& helpDirectory);
// Record n (1-based); past the end of the file, or the part a short file
// lacks, is blank. A read error is the failure of ReadHelpRecord.
std::string ReadHelpRecord(platform::File& helpFile, int n);

}  // namespace quarlo

/*
 * Picks the path of the help file and reads its fixed-length records by number, each into a buffer
 * of blanks that the file's bytes overwrite.
 */
#include "editor/files/help_file.h"

#include <cstdint>

#include "editor/files/host_steps.h"

namespace quarlo {
namespace {
const std::string kHelpFileName = "QUARLO.DOC";
}

std::string HelpFileName(platform::Files& files, const std::string& helpDirectory) {
  // The first that exists; with none, the open makes an empty one where the
  // path file says.
  const std::string places[] = {helpDirectory + kHelpFileName, kHelpFileName,
                                files.ProgramDataDirectory() + kHelpFileName};
  for (const std::string& name : places)
    if (files.FileExists(name)) return name;
  return places[0];
}

std::string ReadHelpRecord(platform::File& helpFile, int n) {
  std::string record(kHelpRecordLength, ' ');
  std::size_t got = 0;
  // Records count from 1: record 3 starts at byte 2 * 504 = 1008.
  const std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * kHelpRecordLength;
  // A read may give fewer bytes than asked for, so each try goes on behind those already got.
  while (got < record.size()) {
    const std::size_t k = WithStep(FailureStep::ReadHelpRecord, [&] {
      return helpFile.ReadAt(offset + got, record.data() + got, record.size() - got);
    });
    if (k == 0) break;
    got += k;
  }
  return record;
}

}  // namespace quarlo

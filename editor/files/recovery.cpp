#include "editor/files/recovery.h"

namespace quarlo {

platform::RecoveryOutcome WriteRecoveryFile(platform::Platform& host, const Letter& letter, const FileFormat& format,
                                            const std::string& letterDirectory) {
  const int last = LastUsedLine(letter);
  if (last == 0) return {};
  return host.KeepRecoveryFile(letterDirectory, LetterFileBytes(letter, 1, last, format));
}

}  // namespace quarlo

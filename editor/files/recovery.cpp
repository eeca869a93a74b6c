#include "editor/files/recovery.h"

namespace quarlo {

std::string WriteRecoveryFile(platform::Platform& host, const Letter& letter, const FileFormat& format,
                              const std::string& letterDirectory) {
  const int last = LastUsedLine(letter);
  if (last == 0) return "";
  const std::string text = LetterFileBytes(letter, 1, last, format);
  for (int n = 0; n < 1000; ++n) {
    const std::string name =
        letterDirectory + (n == 0 ? std::string("QUARLO.SAV") : "QUARLO.SV" + std::to_string(n));
    if (host.FileExists(name)) continue;
    try {
      auto file = host.OpenForWriting(name);
      file->Write(text.data(), text.size());
      file->Commit();
      return name;
    } catch (const platform::HostError&) {
      return "";
    }
  }
  return "";
}

}  // namespace quarlo

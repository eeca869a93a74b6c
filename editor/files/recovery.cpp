#include "editor/files/recovery.h"

#include "editor/core/shared_ops.h"

namespace quarlo {

std::string WriteRecoveryFile(EditorState& s) {
  // The line being typed on may not be in the buffer yet.
  std::array<std::string, kLineCapacity + 1> lines = s.letterLines;
  StoreFixedWidth(lines[s.currentLine], s.editLine);
  int last = 0;
  for (int i = kLineCapacity; i >= 1 && last == 0; --i)
    if (lines[i] != kBlankLine) last = i;
  if (last == 0) return "";

  std::string text;
  for (int i = 1; i <= last; ++i) text += TrimTrailingBlanks(lines[i]) + "\r\n";
  for (int n = 0; n < 1000; ++n) {
    const std::string name =
        s.suitePaths[11] + (n == 0 ? std::string("QUARLO.SAV") : "QUARLO.SV" + std::to_string(n));
    if (s.host.FileExists(name)) continue;
    try {
      auto file = s.host.OpenForWriting(name);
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

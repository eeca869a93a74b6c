#include "editor/files/recovery.h"

#include "editor/core/shared_ops.h"

namespace quarlo {

platform::RecoveryOutcome WriteRecoveryFile(EditorState& s) {
  // The line being typed on may not be in the buffer yet.
  std::array<std::string, kLineCapacity + 1> lines = s.letterLines;
  StoreFixedWidth(lines[s.currentLine], s.editLine);
  int last = 0;
  for (int i = kLineCapacity; i >= 1 && last == 0; --i)
    if (lines[i] != kBlankLine) last = i;
  if (last == 0) return {};

  std::string text;
  for (int i = 1; i <= last; ++i) text += TrimTrailingBlanks(lines[i]) + "\r\n";
  return s.host.KeepRecoveryFile(s.suitePaths[11], text);
}

}  // namespace quarlo

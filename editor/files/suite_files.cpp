#include "editor/files/suite_files.h"

#include "editor/core/not_yet_built.h"

namespace quarlo {

void LoadSuiteFiles(EditorState& s) {
  ApplySuiteFallback(s, FailureStep::ReadPathFile);
  ApplySuiteFallback(s, FailureStep::ReadControlFile);
  ApplySuiteFallback(s, FailureStep::ReadSettingsFile);
}
void ApplySuiteFallback(EditorState& s, FailureStep step) {
  switch (step) {
    case FailureStep::ReadPathFile:
      for (int k = 1; k <= 11; ++k) s.suitePaths[k].clear();
      break;
    case FailureStep::ReadControlFile: {
      static const char* kFallback[7] = {"", "1", "15", "27:64", "12", "27:69", "N"};
      for (int k = 1; k <= 6; ++k) s.printerControlStrings[k] = kFallback[k];
      break;
    }
    case FailureStep::ReadSettingsFile:
      s.letterSettings[23] = "Dear";
      break;
    default:
      break;
  }
}
void SendControlString(EditorState&, platform::File&, int) {}
}  // namespace quarlo

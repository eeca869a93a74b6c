#include "editor/files/suite_files.h"

#include <cmath>

#include "editor/core/not_yet_built.h"
#include "editor/core/shared_ops.h"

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
void SendControlString(EditorState& s, platform::File& printer, int n) {
  // Each colon-ended piece is one byte: "27:64" sends 27, 64; "" sends 0.
  std::string rest = s.printerControlStrings[n] + ":";
  for (auto colon = rest.find(':'); colon != std::string::npos; colon = rest.find(':')) {
    const double value = std::nearbyint(LeadingNumber(rest.substr(0, colon)));
    if (!(value >= 0 && value <= 255))
      throw Failure{FailureStep::SendControlString, dos_error::kIllegalFunctionCall};
    const char byte = static_cast<char>(static_cast<int>(value));
    printer.Write(&byte, 1);
    rest.erase(0, colon + 1);
  }
}
}  // namespace quarlo

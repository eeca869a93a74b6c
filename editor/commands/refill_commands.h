#pragma once
// Refilling paragraphs to the format width, and the two widths.

#include <string>

#include "editor/screen/screen.h"
#include "editor/text/flow.h"

namespace quarlo {

enum class RefillScope {
  AtCursor,      // F2: the paragraph at the cursor
  ByLineNumber,  // menu 5 O: the paragraph holding a line number typed
  Letter,        // menu 5 E: the whole letter
};

Next Refill(Screen& screen, platform::Input& input, Letter& letter, View& view, const TypingModes& modes,
            RefillScope scope);
// The two widths as menu 5 shows them on the last row.
std::string FormatWidthsLine(const TypingModes& modes);
Next SetFormatWidth(Screen& screen, platform::Input& input, TypingModes& modes);  // menu 5 F
Next SetWrapWidth(Screen& screen, platform::Input& input, TypingModes& modes);    // menu 5 W

}  // namespace quarlo

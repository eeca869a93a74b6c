#pragma once
// What changes only the look of the screen: the colour sets, the line-number
// overlay and the ruler on the last row.

#include "editor/screen/screen.h"
#include "editor/text/flow.h"

namespace quarlo {

void DrawColourChoices(Screen& screen);
Next ChooseColours(Screen& screen, platform::Input& input, const Letter& letter, const View& view);  // Alt-C, menu 6 C
Next LineNumbersCommand(Screen& screen, platform::Input& input, const Letter& letter, const View& view,
                        TypingModes& modes);                                            // Alt-Y
Next ToggleLineNumbersCommand(Screen& screen, const Letter& letter, const View& view);  // menu 6 V
Next ShowRulerLine(Screen& screen, const TypingModes& modes);  // Alt-X, menu 6 H

}  // namespace quarlo

#pragma once
// Typing at the cursor with insert/overtype and word wrap, the in-line
// deletions, line breaking, the tab stops, the ruler and the wrap switch.

#include "editor/screen/screen.h"
#include "editor/text/flow.h"

namespace quarlo {

// A legal character (32..254) typed in the edit loop.
Next TypeCharacter(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                   TypingModes& modes, unsigned char key);
// A paste: its text (code page 437, lines ended by "\n") typed at the cursor
// in insert mode whatever the Ins state, with word wrap when it is on; each
// line break starts a new line below. Text that would push the letter's last
// line out is refused: the boundary warning, and the paste stops there. A
// tab is blanks up to the next ruler stop. When the host left characters of
// a paste too large out (leftOut), row 25 says how many.
Next PasteText(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
               TypingModes& modes, const std::string& text, std::size_t leftOut = 0);
Next DeleteLeft(Screen& screen, platform::Input& input, platform::Clock& clock, View& view,
                TypingModes& modes);                               // Backspace
Next DeleteUnder(Screen& screen, Letter& letter, View& view);      // Del
Next DeleteWord(Screen& screen, Letter& letter, View& view);       // Ctrl-Backspace
Next BreakLine(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
               TypingModes& modes);  // Alt-B, menu 6 B
// The modern keys' joins, each one step of the history: Backspace at
// column 1 joins the line to the one above, Del after the line's last
// character joins the next line to this one; when the joined text would
// not fit in 79 columns, the boundary warning and nothing else.
Next JoinWithLineAbove(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                       TypingModes& modes);
Next JoinNextLine(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                  TypingModes& modes);
Next TabRight(Screen& screen, View& view, const TypingModes& modes);             // Tab
Next TabLeft(Screen& screen, Letter& letter, View& view, const TypingModes& modes);  // Shift-Tab
Next EditRuler(Screen& screen, platform::Input& input, const Letter& letter, const View& view,
               TypingModes& modes);                                                             // Alt-T
Next ToggleWrap(Screen& screen, platform::Input& input, const View& view, TypingModes& modes);  // Alt-W, menu 5 T

}  // namespace quarlo

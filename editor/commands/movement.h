#pragma once
// Moving through the letter: the cursor, the window, going to a line; and
// the two ends of every command, storing the line typed on and resuming.

#include <optional>

#include "editor/screen/screen.h"
#include "editor/text/flow.h"
#include "platform/input.h"

namespace quarlo {

enum class Vertical { Up, Down, NextLine };  // NextLine: Enter, down to column 1

// A search match to show in the highlight colour once the window is there.
struct Highlight {
  int line;
  int column;  // 1-based
  int length;
};

// The line typed on goes into the letter.
void StoreEditLine(Letter& letter, const View& view);
// The letter as it is with the line typed on, which may not be stored yet.
Letter LetterWithEditLine(const Letter& letter, const View& view);
// Stores the line and remembers the screen cursor (before a menu or command).
void SaveLineAndCursor(Screen& screen, Letter& letter, View& view);
// Reloads the cursor's line, redraws the status line, places the cursor.
void ResumeEditing(Screen& screen, platform::Input& input, const Letter& letter, View& view, TypingModes& modes);
// The same with a note on the last row until the next key; editing goes on.
Next ResumeEditingWithNote(Screen& screen, platform::Input& input, const Letter& letter, View& view,
                           TypingModes& modes, const std::string& note);

Next CursorLeft(Screen& screen, platform::Input& input, platform::Clock& clock, View& view, TypingModes& modes);
Next CursorRight(Screen& screen, platform::Input& input, platform::Clock& clock, View& view, TypingModes& modes);
Next CursorHome(Screen& screen, View& view);
// Home with the modern keys: to the line's first non-blank character, and
// from there to column 1.
Next CursorHomeOrFirstNonBlank(Screen& screen, View& view);
Next CursorEnd(Screen& screen, View& view);
Next VerticalMove(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                  TypingModes& modes, Vertical move);
Next PageUp(Screen& screen, const Letter& letter, View& view);
Next PageDown(Screen& screen, const Letter& letter, View& view);
Next TopOfLetter(Screen& screen, const Letter& letter, View& view);
Next EndOfLetter(Screen& screen, const Letter& letter, View& view);
// The mouse in the text area: a left click puts the cursor on that cell as a
// vertical move would (the line typed on is stored, the status line drawn);
// the wheel moves the window 3 lines, the cursor staying in it.
Next MouseInText(Screen& screen, Letter& letter, View& view, const platform::MouseEvent& mouse);
// Ctrl-G, Alt-G, menu 4 G: asks the line number, with line numbers shown.
Next JumpToLine(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                TypingModes& modes);
// To line target (out of range: the boundary warning, and back to
// fallbackLine); the window follows; then the highlight, if any.
Next JumpToTarget(Screen& screen, platform::Input& input, platform::Clock& clock, const Letter& letter, View& view,
                  TypingModes& modes, int target, int fallbackLine, std::optional<Highlight> highlight = std::nullopt);

}  // namespace quarlo

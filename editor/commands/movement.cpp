/*
 * Carries out the cursor and window moves on View, which holds the line being typed on (editLine),
 * its number, the window's top line and a cursor column counted from 0. The typed text stays
 * outside the Letter until StoreEditLine copies it in, so a move that leaves the line must store
 * it first, here or in the caller. Moves within a line place the screen cursor themselves and
 * return Next::EditLoop. Moves to another line change View, draw what came into view and return
 * Next::ResumeEditing, since editLine then has to be loaded again.
 */
#include "editor/commands/movement.h"

#include <algorithm>

#include "editor/dialogs/line_input.h"
#include "editor/text/line_edit.h"
#include "editor/text/numbers.h"

namespace quarlo {

void StoreEditLine(Letter& letter, const View& view) { letter.SetLine(view.currentLine, view.editLine); }

// Stores into a copy, so the caller's letter stays without the typed line.
Letter LetterWithEditLine(const Letter& letter, const View& view) {
  Letter whole = letter;
  StoreEditLine(whole, view);
  return whole;
}

void SaveLineAndCursor(Screen& screen, Letter& letter, View& view) {
  StoreEditLine(letter, view);
  const platform::Position cursor = screen.display.Cursor();
  screen.savedCursorRow = cursor.row;
  screen.savedCursorColumn = cursor.column;
}

void ResumeEditing(Screen& screen, platform::Input& input, const Letter& letter, View& view, TypingModes& modes) {
  RefreshStatusLine(screen, input, view, modes);
  view.cursorRow = view.RowOf(view.currentLine);
  // Replaces whatever was typed: text that StoreEditLine has not put into the letter by now is
  // lost.
  view.editLine = letter[view.currentLine];
  PlaceEditingCursor(screen, view.cursorRow, view.cursorColumn + 1);
}

Next ResumeEditingWithNote(Screen& screen, platform::Input& input, const Letter& letter, View& view,
                           TypingModes& modes, const std::string& note) {
  ResumeEditing(screen, input, letter, view, modes);
  ShowNoteUntilKey(screen, note);
  MakeTextColoursCurrent(screen);
  // EditLoop, not ResumeEditing: the line is already loaded and the status line drawn, before the
  // note was shown.
  return Next::EditLoop;
}

Next CursorLeft(Screen& screen, platform::Input& input, platform::Clock& clock, View& view, TypingModes& modes) {
  if (view.cursorColumn == 0) {
    ReportBoundary(screen, input, clock, view, modes);
  } else {
    --view.cursorColumn;
    // Locate counts columns from 1, cursorColumn from 0: a step from 5 to 4 puts the screen cursor
    // on column 5.
    screen.display.Locate(view.cursorRow, view.cursorColumn + 1);
  }
  return Next::EditLoop;
}

Next CursorRight(Screen& screen, platform::Input& input, platform::Clock& clock, View& view, TypingModes& modes) {
  // The column runs from 0 to kLineWidth inclusive, the range MouseInText clamps to as well.
  if (view.cursorColumn >= kLineWidth) {
    ReportBoundary(screen, input, clock, view, modes);
  } else {
    ++view.cursorColumn;
    screen.display.Locate(view.cursorRow, view.cursorColumn + 1);
  }
  return Next::EditLoop;
}

Next CursorHome(Screen& screen, View& view) {
  view.cursorColumn = 0;
  screen.display.Locate(view.cursorRow, 1);
  return Next::EditLoop;
}

Next CursorHomeOrFirstNonBlank(Screen& screen, View& view) {
  const int first = FirstNonBlank(view.editLine);
  // With the first non-blank at 2, the cursor goes from 7 to 2, from 2 to 0, and from 0 back to 2.
  view.cursorColumn = view.cursorColumn == first ? 0 : first;
  screen.display.Locate(view.cursorRow, view.cursorColumn + 1);
  return Next::EditLoop;
}

Next CursorEnd(Screen& screen, View& view) {
  // Trailing blanks do not count: "ab" followed by spaces gives 2, the cell just after the b.
  view.cursorColumn = static_cast<int>(TrimTrailingBlanks(view.editLine).size());
  screen.display.Locate(view.cursorRow, view.cursorColumn + 1);
  return Next::EditLoop;
}

Next VerticalMove(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                  TypingModes& modes, Vertical move) {
  StoreEditLine(letter, view);
  screen.display.SetCursorVisible(false);
  const bool down = move != Vertical::Up;
  if ((down && view.currentLine == kLineCapacity) || (!down && view.currentLine == 1)) {
    ReportBoundary(screen, input, clock, view, modes);
    // The cursor was hidden above, so this early return has to show it again itself.
    screen.display.SetCursorVisible(true);
    return Next::EditLoop;
  }
  // Taken before currentLine changes, because the row being left decides whether the window must
  // scroll.
  const int fromRow = view.RowOf(view.currentLine);
  view.currentLine += down ? 1 : -1;
  if (down && fromRow == TextRows(screen)) {
    ScrollTextArea(screen, Scroll::Up);
    WriteLetterRow(screen, letter, view.currentLine, TextRows(screen));
    view.topLine = view.currentLine - TextRows(screen) + 1;
  } else if (!down && fromRow == 1) {
    ScrollTextArea(screen, Scroll::Down);
    MakeTextColoursCurrent(screen);
    WriteLetterRow(screen, letter, view.currentLine, 1);
    view.topLine = view.currentLine;
  }
  if (move == Vertical::NextLine) view.cursorColumn = 0;
  return Next::ResumeEditing;
}

// Takes the letter as const and does not store the typed line, so the caller must have done that
// before.
Next JumpToTarget(Screen& screen, platform::Input& input, platform::Clock& clock, const Letter& letter, View& view,
                  TypingModes& modes, int target, int fallbackLine, std::optional<Highlight> highlight) {
  if (target < 1 || target > kLineCapacity) {
    ReportBoundary(screen, input, clock, view, modes);
    view.currentLine = fallbackLine;
    return Next::ResumeEditing;
  }
  view.currentLine = target;
  if (!Shows(screen, view, target)) {
    // The target goes to the top row, except near the end of the letter, where the last full
    // window is shown and the target stands lower.
    view.topLine = std::min(target, LastTopLine(screen));
    RedrawTextArea(screen, letter, view);
  }
  if (highlight) {
    // The 1-based column becomes a 0-based offset, and substr cuts a length that runs past the
    // line's end. The piece is painted at the cursor's column, so view.cursorColumn must already
    // be highlight->column - 1.
    const std::string_view piece = letter[highlight->line].substr(
        static_cast<std::size_t>(std::max(highlight->column - 1, 0)), static_cast<std::size_t>(highlight->length));
    PutText(screen, piece, view.RowOf(highlight->line), view.cursorColumn + 1, screen.palette.current.highlight);
  }
  return Next::ResumeEditing;
}

Next JumpToLine(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                TypingModes& modes) {
  StoreEditLine(letter, view);
  ShowLineNumbers(screen, view);
  const Answer answer = AskAtCursor(screen, input, "Go to what line number? ");
  const double value = LeadingNumber(answer.text);
  ToggleLineNumbers(screen, letter, view);  // the overlay goes before a number that does not fit is reported
  // Tested only once the overlay is gone, so that Esc also leaves the text without line numbers.
  if (answer.cancelled()) return Next::ResumeEditing;
  const int target = RoundToWord(value, FailureStep::JumpToLine);
  return JumpToTarget(screen, input, clock, letter, view, modes, target, view.currentLine);
}

Next PageUp(Screen& screen, const Letter& letter, View& view) {
  view.topLine = std::max(view.currentLine - TextRows(screen), 1);
  view.currentLine = view.topLine;
  RedrawTextArea(screen, letter, view);
  return Next::ResumeEditing;
}

Next PageDown(Screen& screen, const Letter& letter, View& view) {
  // At most one above the last screenful's top (288 at 24 text rows): after
  // a page down to the end, line 312 comes into view by moving down.
  view.topLine = std::min(view.currentLine + TextRows(screen), kLineCapacity - TextRows(screen));
  view.currentLine = view.topLine;
  RedrawTextArea(screen, letter, view);
  return Next::ResumeEditing;
}

Next TopOfLetter(Screen& screen, const Letter& letter, View& view) {
  view.currentLine = 1;
  view.cursorColumn = 0;
  view.topLine = 1;
  RedrawTextArea(screen, letter, view);
  return Next::ResumeEditing;
}

Next MouseInText(Screen& screen, Letter& letter, View& view, const platform::MouseEvent& mouse) {
  using Button = platform::MouseEvent::Button;
  if (!mouse.press) return Next::EditLoop;
  if (mouse.button == Button::kLeft) {
    if (mouse.row < 1 || mouse.row > TextRows(screen)) return Next::EditLoop;
    StoreEditLine(letter, view);
    view.currentLine = view.topLine + mouse.row - 1;
    view.cursorColumn = std::clamp(mouse.column - 1, 0, kLineWidth);
    return Next::ResumeEditing;
  }
  if (mouse.button != Button::kWheelUp && mouse.button != Button::kWheelDown) return Next::EditLoop;
  constexpr int kWheelLines = 3;
  StoreEditLine(letter, view);
  const int top = std::clamp(view.topLine + (mouse.button == Button::kWheelUp ? -kWheelLines : kWheelLines), 1,
                             LastTopLine(screen));
  // The window is already at that end: nothing is redrawn, and editLine is still the current text.
  if (top == view.topLine) return Next::EditLoop;
  view.topLine = top;
  view.currentLine = std::clamp(view.currentLine, view.topLine, BottomLine(screen, view));
  RedrawTextArea(screen, letter, view);
  return Next::ResumeEditing;
}

Next EndOfLetter(Screen& screen, const Letter& letter, View& view) {
  const int last = LastUsedLine(letter);
  view.cursorColumn = 0;
  if (last >= TextRows(screen)) {
    view.currentLine = last;
    view.topLine = last - TextRows(screen) + 1;
  } else {
    // The text ends on the first screen: show it from the top with the
    // cursor on its last line (line 1 for a blank letter).
    view.currentLine = std::max(last, 1);
    view.topLine = 1;
  }
  RedrawTextArea(screen, letter, view);
  return Next::ResumeEditing;
}

}  // namespace quarlo

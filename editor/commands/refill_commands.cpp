/*
 * Refills one paragraph or the whole letter to the format width, and asks for the two widths on
 * the message line. Refill first stores the edited line, then has the letter's lines refilled, and
 * sets the view's line from the result before the text area is redrawn. The width questions lead
 * back to the menu, while a refill leads back to editing. A refused refill leaves by a thrown
 * Failure instead of a Next.
 */
#include "editor/commands/refill_commands.h"

#include <algorithm>
#include <optional>

#include "editor/commands/movement.h"
#include "editor/dialogs/line_input.h"
#include "editor/text/numbers.h"
#include "editor/text/refill.h"
#include "platform/dos_errors.h"

namespace quarlo {
namespace {

const std::string kWholeLetterNotice = " *** Formatting entire letter *** ";
const std::string kParagraphNotice = " *** Formatting current paragraph *** ";

// The member pointer lets AskWidth read and set either width with the same code. Both bounds are
// themselves allowed, and the prompt stops inside its bracket because AskWidth adds the current
// value and closes it.
struct WidthSetting {
  const char* prompt;
  int low, high;
  int TypingModes::*width;
  FailureStep step;
};
const WidthSetting kFormatWidthSetting = {"Select a FORMATTING width between 32 and 79 (current=", 32, 79,
                                          &TypingModes::formatWidth, FailureStep::SetFormatWidth};
const WidthSetting kWrapWidthSetting = {"Select a width for WORD WRAP between 25 and 79 (current =", 25, 79,
                                        &TypingModes::wrapWidth, FailureStep::SetWrapWidth};

Next AskWidth(Screen& screen, platform::Input& input, TypingModes& modes, const WidthSetting& setting) {
  const Answer answer =
      AskOnMessageLine(screen, input, setting.prompt + FormatPrintedNumber(modes.*setting.width) + ") ");
  if (answer.cancelled() || answer.text.empty()) return Next::RunMenu;
  const int v = ReadTypedNumber(answer.text, setting.step);
  // A number out of range is dropped without a message and the old width stays: for the format
  // width 31 changes nothing, 32 is taken.
  if (v >= setting.low && v <= setting.high) modes.*setting.width = v;
  return Next::RunMenu;
}

// The window shows line m unless it is near an edge; then the text area is
// drawn anew.
Next ShowAfterRefill(Screen& screen, const Letter& letter, View& view, int m) {
  // Else m comes on the fifth row from the bottom (row 20 of 24).
  if (!(view.topLine < m && m < BottomLine(screen, view) - 1))
    view.topLine = std::clamp(m - (TextRows(screen) - 5), 1, LastTopLine(screen));
  screen.display.Locate(12, 1);
  screen.display.SetCursorVisible(false);
  RedrawTextArea(screen, letter, view);
  return Next::ResumeEditing;
}

// Nothing to refill: the overlay goes, and the line is brought into view.
Next LeaveParagraphAlone(Screen& screen, const Letter& letter, View& view) {
  // The call is a toggle, so without the test it would switch the numbers on when they are not
  // showing.
  if (LineNumbersShown(screen)) ToggleLineNumbers(screen, letter, view);
  if (!Shows(screen, view, view.currentLine)) {
    view.topLine = std::min(view.currentLine, LastTopLine(screen));
    RedrawTextArea(screen, letter, view);
  }
  return Next::ResumeEditing;
}

// Being noreturn, it lets the Refused case in Refill end without a break.
[[noreturn]] void Refuse() { throw Failure{FailureStep::FormatText, dos_error::kSubscriptOutOfRange}; }

}  // namespace

std::string FormatWidthsLine(const TypingModes& modes) {
  return "Format width = " + FormatNumber3(modes.formatWidth) + "  Word Wrap width = " +
         FormatNumber3(modes.wrapWidth);
}

Next SetFormatWidth(Screen& screen, platform::Input& input, TypingModes& modes) {
  return AskWidth(screen, input, modes, kFormatWidthSetting);
}
Next SetWrapWidth(Screen& screen, platform::Input& input, TypingModes& modes) {
  return AskWidth(screen, input, modes, kWrapWidthSetting);
}

Next Refill(Screen& screen, platform::Input& input, Letter& letter, View& view, const TypingModes& modes,
            RefillScope scope) {
  StoreEditLine(letter, view);
  BeginMessageLine(screen);
  // Kept because a typed line number overwrites view.currentLine before it is known whether the
  // refill succeeds.
  const int cursorLine = view.currentLine;
  if (scope == RefillScope::Letter) {
    PutText(screen, kWholeLetterNotice, MessageRow(screen), 26, screen.palette.current.message + 128);
    // Thrown before the view is touched, so the cursor keeps its place.
    if (RefillLetter(letter, modes.formatWidth).outcome == RefillOutcome::Refused) Refuse();
    view.currentLine = 1;
    view.cursorColumn = 0;
    return ShowAfterRefill(screen, letter, view, 1);
  }
  // The overlay of the paragraph question goes however the command ends: a
  // refill's redraw has removed it already, a failure is reported without it.
  std::optional<LineNumbersWhileAsking> overlay;
  if (scope == RefillScope::ByLineNumber) {
    overlay.emplace(screen, letter, view);
    const Answer answer = AskAtCursor(screen, input, "Type a line number included in the paragraph to format-->");
    if (answer.cancelled()) return Next::ResumeEditing;
    const int n = ReadTypedNumber(answer.text, FailureStep::FormatParagraphLine);
    // The number becomes the current line and picks the paragraph, so it must be a line the letter
    // can hold; otherwise the command ends with nothing refilled.
    if (n < 1 || n > kLineCapacity) return Next::ResumeEditing;
    view.currentLine = n;
  }
  BeginMessageLine(screen);
  PutText(screen, kParagraphNotice, MessageRow(screen), 24, screen.palette.current.message + 128);
  const RefillResult result = RefillParagraph(letter, view.currentLine, modes.formatWidth);
  switch (result.outcome) {
    case RefillOutcome::LeftAlone:
      return LeaveParagraphAlone(screen, letter, view);
    case RefillOutcome::Refused:
      view.currentLine = cursorLine;  // the letter is as it was, and so is the cursor
      Refuse();
    case RefillOutcome::Refilled:
      break;
  }
  view.cursorColumn = 0;
  view.currentLine = result.nextLine;
  return ShowAfterRefill(screen, letter, view, result.nextLine);
}

}  // namespace quarlo

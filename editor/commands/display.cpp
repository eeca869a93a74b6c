/*
 * Carries out the commands that change how the letter is shown: the colour set, the line numbers
 * and the ruler. They differ in how they hand back control. Those that return Next::ResumeEditing
 * leave it to the driver to set up editing again, while those that return Next::EditLoop skip that
 * step and so put the cursor and the text colours back themselves.
 */
#include "editor/commands/display.h"

#include "editor/dialogs/line_input.h"

namespace quarlo {

void DrawColourChoices(Screen& screen) {
  // In code page 437 these are the full block and the lower and upper half blocks, which form the
  // frame.
  const char kFull = static_cast<char>(219), kLower = static_cast<char>(220), kUpper = static_cast<char>(223);
  PutText(screen, std::string(1, kFull) + std::string(43, kLower) + kFull, 23, 17, 15);
  for (int n = 6; n >= 1; --n) {
    // Sets are numbered from 1 for the user but stored from 0: choice 1 is sets[0] on row 17,
    // choice 6 is sets[5] on row 22. Each sample is drawn in its own set's colours, not the
    // current ones.
    const ColourSet& set = screen.palette.sets[static_cast<std::size_t>(n - 1)];
    const int row = 16 + n;
    PutText(screen, std::string(1, kFull) + " " + std::to_string(n) + " ", row, 17, 15);
    PutText(screen, " Main Text ", row, 21, set.text);
    PutText(screen, " Menu & Messages ", row, 32, set.message);
    PutText(screen, " Highlight ", row, 49, set.highlight);
    PutText(screen, std::string(" ") + kFull, row, 60, 15);
  }
  PutText(screen, std::string(1, kFull) + std::string(43, kUpper) + kFull, 16, 17, 15);
}

Next ChooseColours(Screen& screen, platform::Input& input, const Letter& letter, const View& view) {
  DrawColourChoices(screen);
  BeginMessageLine(screen);
  screen.display.Print("Type the number of your color choice or <ENTER> to keep the present colors-->");
  // A key that is not a digit counts as 0, so it keeps the present colours just as Enter, 7, 8 or
  // 9 does; the question is not asked again.
  const int value = WaitKey(screen, input).digit().value_or(0);
  if (value >= 1 && value <= 6) {
    screen.palette = WithColourSet(screen.palette, value);
    MakeTextColoursCurrent(screen);
    // A terminal that draws the cursor in a colour of its own follows the set.
    screen.display.UseTextColours(screen.palette.TextForeground(), screen.palette.TextBackground());
  }
  // Needed even when no colour was chosen, because the box of choices still covers part of the
  // letter.
  RedrawTextArea(screen, letter, view);
  return Next::ResumeEditing;
}

Next LineNumbersCommand(Screen& screen, platform::Input& input, const Letter& letter, const View& view,
                        TypingModes& modes) {
  ToggleLineNumbers(screen, letter, view);
  // The saved place is the one EditLoopPass stores before it runs the binding of an extended key.
  screen.display.Locate(screen.savedCursorRow, screen.savedCursorColumn);
  MakeTextColoursCurrent(screen);
  RefreshStatusLine(screen, input, view, modes);
  return Next::EditLoop;
}

Next ToggleLineNumbersCommand(Screen& screen, const Letter& letter, const View& view) {
  ToggleLineNumbers(screen, letter, view);
  return Next::ResumeEditing;
}

Next ShowRulerLine(Screen& screen, const TypingModes& modes) {
  ClearMessageLine(screen);
  PutText(screen, modes.ruler, MessageRow(screen), 1, screen.palette.current.message);
  PlaceEditingCursor(screen, screen.savedCursorRow, screen.savedCursorColumn);
  MakeTextColoursCurrent(screen);
  return Next::EditLoop;
}

}  // namespace quarlo

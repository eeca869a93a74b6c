/*
 * Reads the colour sets out of the text in s.colourSettings, lets the user pick one, and lays line
 * numbers or the ruler over the screen. ApplyColourSet copies a set into the state, and the
 * drawing code here takes its highlight and message attributes from there. The overlays change
 * video cells and leave the letter lines untouched.
 */
#include "editor/dialogs/colours.h"

#include "editor/core/edit_loop.h"
#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/core/video.h"

namespace quarlo {

int ColourSetValue(const EditorState& s, int n, int j) {
  // A set takes 16 characters, four per number, of which three are read. Set 2, number 3 starts at
  // 16 + 8 = 24. The text must reach that far, or substr throws.
  const std::size_t at = static_cast<std::size_t>(16 * (n - 1) + 4 * (j - 1));
  return static_cast<int>(LeadingNumber(s.colourSettings.substr(at, 3)));
}

void ApplyColourSet(EditorState& s, int n) {
  s.borderColour = ColourSetValue(s, n, 1);
  const int text = ColourSetValue(s, n, 2);
  // Splits a video attribute: 31 gives foreground 15 and background 1.
  s.textForeground = text % 16;
  s.textBackground = text / 16;
  s.highlightAttribute = ColourSetValue(s, n, 3);
  s.messageAttribute = ColourSetValue(s, n, 4);
  MakeTextColoursCurrent(s);
}

void DrawColourChoices(EditorState& s) {
  const char kFull = static_cast<char>(219), kLower = static_cast<char>(220),
             kUpper = static_cast<char>(223);
  PutText(s, std::string(1, kFull) + std::string(43, kLower) + kFull, 23, 17, 15);
  for (int n = 6; n >= 1; --n) {
    const int row = 16 + n;
    // The text lengths fix the columns: 17 + 4 = 21, 21 + 11 = 32, 32 + 17 = 49, 49 + 11 = 60. The
    // rows end at column 61 like the 45-cell frame, so a changed label moves everything after it.
    PutText(s, std::string(1, kFull) + " " + std::to_string(n) + " ", row, 17, 15);
    PutText(s, " Main Text ", row, 21, ColourSetValue(s, n, 2));
    PutText(s, " Menu & Messages ", row, 32, ColourSetValue(s, n, 4));
    PutText(s, " Highlight ", row, 49, ColourSetValue(s, n, 3));
    PutText(s, std::string(" ") + kFull, row, 60, 15);
  }
  PutText(s, std::string(1, kFull) + std::string(43, kUpper) + kFull, 16, 17, 15);
}

Next ChooseColours(EditorState& s) {
  DrawColourChoices(s);
  CursorToMessageLine(s);
  s.host.Print("Type the number of your color choice or <ENTER> to keep the present colors-->");
  const std::string k = s.host.WaitKey();
  // Extended keys have two characters and so count as 0, which keeps the present colours.
  const int value = (k.size() == 1 && k[0] >= '0' && k[0] <= '9') ? k[0] - '0' : 0;
  if (value >= 1 && value <= 6) ApplyColourSet(s, value);
  RedrawTextArea(s);
  return ShowHighlight(s);
}

void ShowLineNumbers(EditorState& s) {
  for (int r = 1; r <= 24; ++r) {
    const int line = s.topLine + r - 1;
    if (line > s.bottomLine) break;
    PutText(s, FormatNumber3(line), r, 8, s.highlightAttribute);
  }
  CursorToMessageLine(s);
}

void ToggleLineNumbers(EditorState& s) {
  // No flag records whether the numbers are shown; the attribute at row 1, column 8 tells, so a
  // redraw in the text attribute also switches them off.
  if (ReadAttribute(s, 1, 8) != s.highlightAttribute) {
    ShowLineNumbers(s);
    return;
  }
  for (int r = 1; r <= 24; ++r) {
    PutText(s, s.letterLines[s.topLine + r - 1].substr(7, 3), r, 8, s.TextAttribute());
  }
  CursorToMessageLine(s);
}

Next LineNumbersCommand(EditorState& s) {
  ToggleLineNumbers(s);
  s.host.Locate(s.savedCursorRow, s.savedCursorColumn);
  MakeTextColoursCurrent(s);
  RefreshStatusLine(s);
  return Next::EditLoop;
}

Next ToggleLineNumbersCommand(EditorState& s) {
  ToggleLineNumbers(s);
  return Next::ResumeEditing;
}

Next ShowRulerLine(EditorState& s) {
  ClearMessageLine(s);
  PutText(s, s.rulerLine, 25, 1, s.messageAttribute);
  PlaceEditingCursor(s, s.savedCursorRow, s.savedCursorColumn);
  MakeTextColoursCurrent(s);
  return Next::EditLoop;
}

}  // namespace quarlo

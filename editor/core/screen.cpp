/*
 * Draws the letter on rows 1 to 24 and the status line or a message on row 25, all through the
 * host. Rows and columns count from 1, except in scrolling, where they count from 0. A warning
 * takes over row 25 for a moment, and RefreshStatusLine then brings back the status and the text
 * colours.
 */
#include "editor/core/screen.h"

#include "editor/core/shared_ops.h"
#include "editor/core/video.h"

namespace quarlo {

std::string StatusText(const EditorState& s) {
  std::string text = "<Esc>=Main Menu....<F1>=Help Window....Line#=" + std::to_string(s.currentLine) +
                     "  (" + std::to_string(s.topLine) + "-" + std::to_string(s.bottomLine) + ")";
  // The fixed width wipes out the rest of a longer earlier text and ends before the indicators at
  // column 62.
  text.resize(60, ' ');
  return text;
}

void PlaceEditingCursor(EditorState& s, int row, int column) {
  s.host.Locate(row, column);
  s.host.SetCursorShape(0, 7);
  s.host.SetCursorVisible(true);
}

void MakeTextColoursCurrent(EditorState& s) {
  s.host.SetColours(s.textForeground, s.textBackground, s.borderColour);
}

void MakeMessageColoursCurrent(EditorState& s) {
  // An attribute is background times 16 plus foreground: 112 gives foreground 0 on background 7.
  s.host.SetColours(s.messageAttribute % 16, s.messageAttribute / 16, s.borderColour);
}

void RefreshStatusLine(EditorState& s) {
  // Read before anything is written, since the cursor is moved to row 25 on the way.
  const int savedRow = s.host.CursorRow();
  const int savedColumn = s.host.CursorColumn();
  s.lastKeyboardFlags = s.host.KeyboardFlags();
  CursorToMessageLine(s);
  s.insertOn = (s.lastKeyboardFlags & platform::kInsertFlag) != 0;
  PutText(s, StatusText(s), 25, 1, s.messageAttribute);
  static const std::string kCaps = " caps CAPS ", kNum = " EDIT  NUM  ", kIns = "INS     ",
                           kWrap = "WRAP    ";
  // Each string holds two texts of equal width, and the flag picks the half: Caps Lock on takes "
  // CAPS" from position 5. The widths 5, 6, 4 and 4 fill columns 62 to 80.
  std::string indicators = kCaps.substr((s.lastKeyboardFlags & platform::kCapsLockFlag) ? 5 : 0, 5);
  indicators += kNum.substr((s.lastKeyboardFlags & platform::kNumLockFlag) ? 6 : 0, 6);
  indicators += kIns.substr(s.insertOn ? 0 : 4, 4);
  indicators += kWrap.substr(s.wrapOn ? 0 : 4, 4);
  PutText(s, indicators, 25, 62, s.messageAttribute);
  MakeTextColoursCurrent(s);
  PlaceEditingCursor(s, savedRow, savedColumn);
}

void WriteLineOnRow(EditorState& s, const std::string& line, int row) {
  PutText(s, line, row, 1, s.TextAttribute());
}

void WriteLetterRow(EditorState& s, int lineNumber, int row) {
  // The added blank clears column 80, as a letter line is 79 wide.
  PutText(s, s.letterLines[lineNumber] + " ", row, 1, s.TextAttribute());
}

// Trusts topLine and bottomLine to span 24 rows; a wider span would write over row 25.
void RedrawTextArea(EditorState& s) {
  s.host.SetCursorVisible(false);
  for (int i = s.topLine; i <= s.bottomLine; ++i) WriteLetterRow(s, i, i - s.topLine + 1);
  s.host.SetCursorVisible(true);
}

void CursorToMessageLine(EditorState& s) {
  s.host.Locate(25, 1);
  s.host.SetCursorShape(0, 13);
  s.host.SetCursorVisible(true);
}

void ClearMessageLine(EditorState& s) {
  PutText(s, kBlankRow, 25, 1, s.messageAttribute);
  MakeMessageColoursCurrent(s);
}

void ShowMessage(EditorState& s, const std::string& text) {
  PutText(s, text, 25, 1, s.messageAttribute);
}

void AlertPause(EditorState& s) {
  ErrorTone(s);
  // The original waits on the 18.2 Hz clock for more than the pause: between
  // one and two ticks, on average a little over a tenth of a second.
  s.host.Pause(s.warningPause);
}

static void Warn(EditorState& s, const std::string& message) {
  ClearMessageLine(s);
  ShowMessage(s, message);
  AlertPause(s);
  // Keys pressed during the pause are dropped, so they do not act after the warning.
  s.host.DiscardPendingKeys();
  RefreshStatusLine(s);
}

void ReportBoundary(EditorState& s) { Warn(s, kBoundaryMessage); }
void ReportIllegalCharacter(EditorState& s) { Warn(s, kIllegalCharMessage); }

void ScrollTextArea(EditorState& s, int function, int startRow) {
  // Function 6 moves the rows up and 7 down, by one line, from startRow to row 23; the status line
  // stays put.
  s.host.BiosScroll(function, startRow, 0, 23, 79, 1, s.TextAttribute());
}

}  // namespace quarlo

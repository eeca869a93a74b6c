/*
 * Draws the letter, the status line and messages on the display's cells and keeps Screen::shown in
 * step with them. Text goes out through PutText, which clears the overlay or status-line flag when
 * it writes over either, so a function that draws one of them sets its flag after its own writes.
 * Cell copies and scrolling go straight to the display and bypass that bookkeeping. Prompts, notes
 * and warnings take over the last row until RefreshStatusLine draws the status line again and
 * restores the text colours and the editing cursor.
 */
#include "editor/screen/screen.h"

#include <algorithm>

#include "editor/text/numbers.h"

namespace quarlo {
namespace {

const std::string kBoundaryMessage = "*** BOUNDARY LIMIT ***  ";
const std::string kIllegalCharMessage = "*** ILLEGAL CHARACTER ***";
// The original waits on the 18.2 Hz clock for more than the pause: between
// one and two ticks, on average a little over a tenth of a second.
constexpr double kWarningPause = 0.1;

// Keys typed during the pause are dropped before the status line returns, so they do not act on
// the letter afterwards. The message is drawn without moving the cursor, so RefreshStatusLine
// saves and restores the editing position.
void Warn(Screen& screen, platform::Input& input, platform::Clock& clock, const View& view, TypingModes& modes,
          const std::string& message) {
  ClearMessageLine(screen);
  ShowMessage(screen, message);
  ErrorTone(screen);
  clock.Pause(kWarningPause);
  input.DiscardPendingKeys();
  RefreshStatusLine(screen, input, view, modes);
}

}  // namespace

void PutText(Screen& screen, std::string_view text, int row, int column, int attribute) {
  constexpr int kColumns = platform::kScreenColumns;
  const int messageRow = MessageRow(screen);
  // With column -1 and "ABCDE", two characters are dropped and "CDE" starts at column 1.
  if (column < 1) {  // the cells left of column 1 lie outside
    text.remove_prefix(std::min(text.size(), static_cast<std::size_t>(1 - column)));
    column = 1;
  }
  std::array<platform::Cell, kColumns> cells;
  for (; !text.empty() && row <= platform::kMaxScreenRows; ++row, column = 1) {
    // At column 78, five characters split into three here and two at column 1 of the next row. A
    // column past 80 gives n = 0, and the text starts on the next row.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(0, kColumns + 1 - column)));
    for (std::size_t i = 0; i < n; ++i)
      cells[i] = {static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(attribute)};
    // Rows above the screen still use up their share of the text, so what follows lands on the
    // right row.
    if (row >= 1) {
      screen.display.PutCells(row, column, std::span(cells.data(), n));
      // Row 1, column 8 stands for the whole overlay: overwriting the numbers on lower rows alone
      // leaves the flag set.
      if (row == 1 && column <= kOverlayColumn && column + static_cast<int>(n) > kOverlayColumn)
        screen.shown.lineNumbers = false;
      if (row >= messageRow && n > 0) screen.shown.statusLine = false;
    }
    text.remove_prefix(n);
  }
}

// Reads the cells, changes their attribute and puts them back without PutText, so highlighting
// part of the last row does not mark the status line as gone.
void PaintAttribute(Screen& screen, int row, int column, int count, int attribute) {
  std::vector<platform::Cell> cells = CellsIn(screen, {row, column, row, column + count - 1});
  for (platform::Cell& cell : cells) cell.attribute = static_cast<std::uint8_t>(attribute);
  PutCellsIn(screen, {row, column, row, column + count - 1}, cells);
}

std::vector<platform::Cell> CellsIn(const Screen& screen, platform::Band band) {
  std::vector<platform::Cell> cells;
  cells.reserve(static_cast<std::size_t>(std::max(0, band.bottom - band.top + 1) * std::max(0, band.right - band.left + 1)));
  for (int r = band.top; r <= band.bottom; ++r)
    for (int c = band.left; c <= band.right; ++c) cells.push_back(screen.display.CellAt(r, c));
  return cells;
}

void PutCellsIn(Screen& screen, platform::Band band, std::span<const platform::Cell> cells) {
  const int width = band.right - band.left + 1;
  // A negative width would turn into a huge size_t below, and all the cells would go out as one
  // row.
  if (width <= 0) return;
  for (int r = band.top; r <= band.bottom && !cells.empty(); ++r) {
    const std::size_t n = std::min(cells.size(), static_cast<std::size_t>(width));
    screen.display.PutCells(r, band.left, cells.first(n));
    cells = cells.subspan(n);
  }
}

void MakeTextColoursCurrent(Screen& screen) {
  screen.display.SetColours(screen.palette.TextForeground(), screen.palette.TextBackground(),
                            screen.palette.current.border);
}

void MakeMessageColoursCurrent(Screen& screen) {
  // The attribute is background * 16 + foreground: 30 gives foreground 14 on background 1.
  const int message = screen.palette.current.message;
  screen.display.SetColours(message % 16, message / 16, screen.palette.current.border);
}

void PlaceEditingCursor(Screen& screen, int row, int column) {
  screen.display.Locate(row, column);
  screen.display.SetCursorShape(0, 7);
  screen.display.SetCursorVisible(true);
}

int MessageRow(const Screen& screen) { return screen.display.ScreenRows(); }

int TextRows(const Screen& screen) { return MessageRow(screen) - 1; }
int BottomLine(const Screen& screen, const View& view) { return view.topLine + TextRows(screen) - 1; }
// On 25 rows there are 24 text rows, so the last top line is 312 - 24 + 1 = 289, and BottomLine of
// 289 is 312 again.
int LastTopLine(const Screen& screen) { return kLineCapacity - TextRows(screen) + 1; }
bool Shows(const Screen& screen, const View& view, int line) {
  return line >= view.topLine && line <= BottomLine(screen, view);
}

void CursorToMessageLine(Screen& screen) {
  screen.display.Locate(MessageRow(screen), 1);
  screen.display.SetCursorShape(0, 13);
  screen.display.SetCursorVisible(true);
}

void BeginMessageLine(Screen& screen) {
  // A prompt replaces a pending note. With the flag left set, EndNoteAtKey would draw the status
  // line over the prompt at the next key.
  screen.noteUntilKey = false;
  PutText(screen, kBlankRow, MessageRow(screen), 1, screen.palette.current.message);
  CursorToMessageLine(screen);
}

void ErrorTone(Screen& screen) { ErrorTone(screen.display); }
void ErrorTone(platform::Display& display) { display.Tone(3000, 0.1); }
void MarginTone(Screen& screen) { screen.display.Tone(5000, 0.5); }

void WriteLineOnRow(Screen& screen, std::string_view line, int row) {
  PutText(screen, line, row, 1, screen.palette.TextAttribute());
}

void WriteLetterRow(Screen& screen, const Letter& letter, int n, int row) {
  PutText(screen, letter[n], row, 1, screen.palette.TextAttribute());
  // The line fills columns 1 to 79; this blank clears column 80, which WriteLineOnRow leaves as it
  // was.
  PutText(screen, " ", row, kLineWidth + 1, screen.palette.TextAttribute());
}

void RedrawTextArea(Screen& screen, const Letter& letter, const View& view) {
  screen.display.SetCursorVisible(false);
  for (int i = view.topLine; i <= BottomLine(screen, view); ++i) WriteLetterRow(screen, letter, i, view.RowOf(i));
  screen.display.SetCursorVisible(true);
}

void ShowLineIfVisible(Screen& screen, const Letter& letter, const View& view, int n) {
  const int row = view.RowOf(n);
  if (row >= 1 && row <= TextRows(screen)) WriteLineOnRow(screen, letter[n], row);
}

void ScrollTextArea(Screen& screen, Scroll direction, int startRow) {
  screen.display.ScrollBand({startRow + 1, 1, MessageRow(screen) - 1, platform::kScreenColumns}, direction, 1,
                            screen.palette.TextAttribute());
  if (direction == Scroll::Down && startRow == 0) screen.shown.lineNumbers = false;  // row 1 is blank now
}

void ShowInsertedLine(Screen& screen, const Letter& letter, const View& view, int n) {
  const int r = n - view.topLine;
  if (r >= 0 && r < TextRows(screen) - 1) {
    ScrollTextArea(screen, Scroll::Down, r);
    WriteLetterRow(screen, letter, n, r + 1);
  }
  if (r >= 0 && r < TextRows(screen)) WriteLetterRow(screen, letter, n, r + 1);
}

// Call it after the letter is split. If n is on the last text row, n + 1 is out of view and only
// the shortened line n is redrawn.
void ShowSplitLine(Screen& screen, const Letter& letter, const View& view, int n) {
  ShowInsertedLine(screen, letter, view, n + 1);
  ShowLineIfVisible(screen, letter, view, n);
  ShowLineIfVisible(screen, letter, view, n + 1);
}

void ScrollViewDown(Screen& screen, const Letter& letter, View& view) {
  ScrollTextArea(screen, Scroll::Up);
  ++view.topLine;
  WriteLineOnRow(screen, letter[BottomLine(screen, view)], TextRows(screen));
}

void ShowLineNumberOnRow(Screen& screen, const View& view, int r) {
  PutText(screen, FormatNumber3(view.topLine + r - 1), r, kOverlayColumn, screen.palette.current.highlight);
}

void ShowLineNumbers(Screen& screen, const View& view) {
  for (int r = 1; r <= TextRows(screen); ++r) ShowLineNumberOnRow(screen, view, r);
  // Set after the loop, because writing the number on row 1 makes PutText clear the flag.
  screen.shown.lineNumbers = true;
  BeginMessageLine(screen);  // the questions for line numbers follow
}

bool LineNumbersShown(const Screen& screen) { return screen.shown.lineNumbers; }

void ToggleLineNumbers(Screen& screen, const Letter& letter, const View& view) {
  if (!LineNumbersShown(screen)) {
    ShowLineNumbers(screen, view);
    return;
  }
  // Puts back characters 8 to 10 of each line. The write on row 1 makes PutText clear the overlay
  // flag, so it is not reset here.
  for (int r = 1; r <= TextRows(screen); ++r)
    PutText(screen, letter[view.topLine + r - 1].substr(kOverlayColumn - 1, 3), r, kOverlayColumn,
            screen.palette.TextAttribute());
  CursorToMessageLine(screen);
}

std::string StatusText(const Screen& screen, const View& view) {
  std::string text = "<Esc>=Main Menu....<F1>=Help Window....Line#=" + std::to_string(view.currentLine) +
                     "  (" + std::to_string(view.topLine) + "-" + std::to_string(BottomLine(screen, view)) + ")";
  // Pads to column 60, so no older text stays in front of the mark at column 61. With three-digit
  // numbers, as in 312 (289-312), the text takes 59 characters.
  text.resize(60, ' ');
  return text;
}

void RefreshStatusLine(Screen& screen, platform::Input& input, const View& view, TypingModes& modes) {
  // Saved first, since CursorToMessageLine moves the cursor; the last call puts it back.
  const platform::Position saved = screen.display.Cursor();
  const int flags = input.KeyboardFlags();
  screen.shown.keyboardFlags = flags;
  screen.noteUntilKey = false;
  CursorToMessageLine(screen);
  modes.insertOn = (flags & platform::kInsertFlag) != 0;
  const int message = screen.palette.current.message;
  const int row = MessageRow(screen);
  PutText(screen, StatusText(screen, view), row, 1, message);
  static const std::string kCaps = " caps CAPS ", kNum = " EDIT  NUM  ", kIns = "INS     ",
                           kWrap = "WRAP    ";
  // Each string holds both states side by side, and the offset picks one: 5 gives " CAPS", 0 gives
  // " caps". The pieces are 5 + 6 + 4 + 4 = 19 characters, filling columns 62 to 80 whatever the
  // states, so a change leaves no remnants.
  std::string indicators = kCaps.substr((flags & platform::kCapsLockFlag) ? 5 : 0, 5);
  indicators += kNum.substr((flags & platform::kNumLockFlag) ? 6 : 0, 6);
  indicators += kIns.substr(modes.insertOn ? 0 : 4, 4);
  indicators += kWrap.substr(modes.wrapOn ? 0 : 4, 4);
  PutText(screen, indicators, row, 62, message);
  ShowChangedMark(screen, screen.shown.changedMark);
  // Must follow the writes above, as PutText on the last row clears it.
  screen.shown.statusLine = true;
  MakeTextColoursCurrent(screen);
  PlaceEditingCursor(screen, saved.row, saved.column);
}

bool StatusLineShown(const Screen& screen) { return screen.shown.statusLine; }

void ShowChangedMark(Screen& screen, bool changed) {
  // PutText would clear the flag for this one cell, so it is kept and restored. The mark is only
  // drawn here; shown.changedMark is not updated.
  const bool statusLine = screen.shown.statusLine;  // the mark is part of it
  PutText(screen, changed ? "*" : " ", MessageRow(screen), 61, screen.palette.current.message);
  screen.shown.statusLine = statusLine;
}

// Unlike BeginMessageLine, it leaves the cursor where it is and makes the message colours current;
// RefreshStatusLine later brings the text colours back.
void ClearMessageLine(Screen& screen) {
  screen.noteUntilKey = false;
  PutText(screen, kBlankRow, MessageRow(screen), 1, screen.palette.current.message);
  MakeMessageColoursCurrent(screen);
}

void ShowMessage(Screen& screen, const std::string& text) {
  screen.noteUntilKey = false;
  PutText(screen, kBlankRow, MessageRow(screen), 1, screen.palette.current.message);
  PutText(screen, text, MessageRow(screen), 1, screen.palette.current.message);
}

void ShowNoteUntilKey(Screen& screen, const std::string& text) {
  ShowMessage(screen, text);
  // Set after ShowMessage, which clears it.
  screen.noteUntilKey = true;
}

void EndNoteAtKey(Screen& screen, platform::Input& input, const View& view, TypingModes& modes) {
  if (!screen.noteUntilKey) return;
  screen.noteUntilKey = false;
  RefreshStatusLine(screen, input, view, modes);
}

void ShowPasteLeftOut(Screen& screen, std::size_t leftOut) {
  ShowNoteUntilKey(screen, "Paste too large: " + std::to_string(leftOut) + " characters left out");
}

void ReportBoundary(Screen& screen, platform::Input& input, platform::Clock& clock, const View& view,
                    TypingModes& modes) {
  Warn(screen, input, clock, view, modes, kBoundaryMessage);
}
void ReportIllegalCharacter(Screen& screen, platform::Input& input, platform::Clock& clock, const View& view,
                            TypingModes& modes) {
  Warn(screen, input, clock, view, modes, kIllegalCharMessage);
}

}  // namespace quarlo

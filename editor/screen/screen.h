#pragma once
// Drawing on the host's cell array, 80 columns by the screen's height (25
// rows on the DOS screen): the rows above the last show the letter, the last
// row is the status line and the place of prompts, messages and warnings.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/screen/palette.h"
#include "editor/screen/view.h"
#include "editor/text/letter.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"

namespace quarlo {

constexpr int kWindowBufferSize = 16000;
// The first column of the line-number overlay (columns 8..10).
constexpr int kOverlayColumn = 8;
inline const std::string kBlankRow(80, ' ');
inline const std::string kPressEnterText = "Press <ENTER> to Continue!";

// What the screen shows besides the letter's text, as the functions that
// draw it set it: the line-number overlay over columns 8..10 and the status
// line on the last row. Text drawn over row 1, column 8 ends the overlay, a
// prompt or message on the last row the status line.
struct Overlays {
  bool lineNumbers = false;
  bool statusLine = false;
  // The mark the status line carries at column 61 (shown with it): the
  // letter differs from the text last loaded or saved.
  bool changedMark = false;
  // The keyboard status byte the status line last showed: 40h at first,
  // which the byte at start is not, so the first poll draws the line.
  int keyboardFlags = 0x40;
};

struct Screen {
  explicit Screen(platform::Display& display)
      : display(display), palette(WithColourSet(ParsePalette(kInitialColourSettings), 1)) {}
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The host's display alone: what takes the screen can draw, nothing more.
  platform::Display& display;
  Palette palette;
  Overlays shown;
  // The window images read from the window file, and the save slots of the
  // cells an open window covers.
  std::array<std::uint8_t, kWindowBufferSize> windows{};
  // The windows open now, in the order they were opened.
  std::vector<int> openWindows;
  // The message row shows a note that the next key takes away.
  bool noteUntilKey = false;
  // The screen cursor when the menu opened, to come back to.
  int savedCursorRow = 0;
  int savedCursorColumn = 0;
};

// ---- Cells.
// Writes text into consecutive cells from (row, column), each with the
// attribute; a text longer than the row runs on into the next row; cells
// outside the screen are left out. The cursor does not move. Text over the
// overlay's first cell or on the last row ends what Screen::shown says is there.
void PutText(Screen& screen, std::string_view text, int row, int column, int attribute);
// Gives count cells from (row, column) on the attribute; their characters stay.
void PaintAttribute(Screen& screen, int row, int column, int count, int attribute);
// The cells of a band, row by row; and cells put into a band row by row, as
// many as there are.
std::vector<platform::Cell> CellsIn(const Screen& screen, platform::Band band);
void PutCellsIn(Screen& screen, platform::Band band, std::span<const platform::Cell> cells);

// ---- Colours, cursor, tones.
void MakeTextColoursCurrent(Screen& screen);
void MakeMessageColoursCurrent(Screen& screen);
// The last row of the screen: the status and message row.
int MessageRow(const Screen& screen);
// The visible editing cursor at (row, column).
void PlaceEditingCursor(Screen& screen, int row, int column);
void CursorToMessageLine(Screen& screen);
// The last row blank in the message colours, the cursor at its column 1: where
// every prompt and message starts, so no tail of an older text stays.
void BeginMessageLine(Screen& screen);
void ErrorTone(Screen& screen);
void ErrorTone(platform::Display& display);
void MarginTone(Screen& screen);

// ---- The text area.
// Its height: the screen's rows less the status row.
int TextRows(const Screen& screen);
// The last line the window shows; the top line of the last screenful, which
// ends at line 312; whether the window shows a line.
int BottomLine(const Screen& screen, const View& view);
int LastTopLine(const Screen& screen);
bool Shows(const Screen& screen, const View& view, int line);
// The 79 characters of a line at column 1 of a row.
void WriteLineOnRow(Screen& screen, std::string_view line, int row);
// Letter line n on a row, 80 cells in the text attribute.
void WriteLetterRow(Screen& screen, const Letter& letter, int n, int row);
void RedrawTextArea(Screen& screen, const Letter& letter, const View& view);
// Line n on its row when the row is in the text area.
void ShowLineIfVisible(Screen& screen, const Letter& letter, const View& view, int n);
// Scrolls the text rows from startRow+1 (startRow 0-based) by one row; the
// freed row is blank in the text attribute.
using Scroll = platform::ScrollDirection;
void ScrollTextArea(Screen& screen, Scroll direction, int startRow = 0);
// A blank line was inserted at line n: the rows below it move down.
void ShowInsertedLine(Screen& screen, const Letter& letter, const View& view, int n);
// Line n was split at the cursor onto a new line n + 1.
void ShowSplitLine(Screen& screen, const Letter& letter, const View& view, int n);
// The window moves one line down the letter.
void ScrollViewDown(Screen& screen, const Letter& letter, View& view);

// ---- The line-number overlay over columns 8..10.
void ShowLineNumbers(Screen& screen, const View& view);
// The number of the line on text row r, over columns 8..10.
void ShowLineNumberOnRow(Screen& screen, const View& view, int r);
bool LineNumbersShown(const Screen& screen);
void ToggleLineNumbers(Screen& screen, const Letter& letter, const View& view);
// Shows the line numbers while it lives, for the questions that ask for
// lines; they go again however the questions end (unless a redraw has
// taken them already), so that a number that does not fit is reported
// without them.
class LineNumbersWhileAsking {
 public:
  LineNumbersWhileAsking(Screen& screen, const Letter& letter, const View& view)
      : screen_(screen), letter_(letter), view_(view) {
    ShowLineNumbers(screen, view);
  }
  ~LineNumbersWhileAsking() {
    if (LineNumbersShown(screen_)) ToggleLineNumbers(screen_, letter_, view_);
  }
  LineNumbersWhileAsking(const LineNumbersWhileAsking&) = delete;
  LineNumbersWhileAsking& operator=(const LineNumbersWhileAsking&) = delete;

 private:
  Screen& screen_;
  const Letter& letter_;
  const View& view_;
};

// ---- The last row.
// The status text of columns 1..60.
std::string StatusText(const Screen& screen, const View& view);
// Draws the status line; the insert mode follows the keyboard status byte.
void RefreshStatusLine(Screen& screen, platform::Input& input, const View& view, TypingModes& modes);
// True while the last row shows the status line (and no prompt or message).
bool StatusLineShown(const Screen& screen);
// Column 61 of the status line: "*" while the letter is changed.
void ShowChangedMark(Screen& screen, bool changed);
void ClearMessageLine(Screen& screen);
// A message over a cleared last row, from column 1, in the message attribute.
void ShowMessage(Screen& screen, const std::string& text);
// A message shown the same way while editing goes on, until the next key
// brings the status line back (EndNoteAtKey).
void ShowNoteUntilKey(Screen& screen, const std::string& text);
// A key has come: a note still shown gives way to the status line.
void EndNoteAtKey(Screen& screen, platform::Input& input, const View& view, TypingModes& modes);
// After a paste too large for the host: "Paste too large: N characters left out".
void ShowPasteLeftOut(Screen& screen, std::size_t leftOut);
// The two warnings: shown with a tone for a moment, typeahead dropped, then
// the status line again.
void ReportBoundary(Screen& screen, platform::Input& input, platform::Clock& clock, const View& view,
                    TypingModes& modes);
void ReportIllegalCharacter(Screen& screen, platform::Input& input, platform::Clock& clock, const View& view,
                            TypingModes& modes);

}  // namespace quarlo

#pragma once
// The screen as the editor draws it: the cells, the scrolls of a band of
// rows, the print cursor and its colours, the cursor, and the bell.

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The DOS screen's height; the terminal's own height is used from 24 rows up
// to kMaxScreenRows, the last row always being the status and message row.
constexpr int kScreenRows = 25;
constexpr int kMinScreenRows = 24;
constexpr int kMaxScreenRows = 313;  // a text area as tall as the 312-line letter
constexpr int kScreenColumns = 80;

// One character cell: a code page 437 character and its PC attribute
// (background * 16 + foreground, the blink bit 0x80).
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

// A rectangle of cells, rows and columns 1-based, the edges included.
struct Band {
  int top, left, bottom, right;
};
enum class ScrollDirection { Up, Down };

// A place on the screen, 1-based.
struct Position {
  int row = 1;
  int column = 1;
};

class Display {
 public:
  virtual ~Display() = default;

  // The screen's height: rows 1..ScreenRows()-1 are the text area, the last
  // row the status and message row. 25 unless the host says otherwise.
  virtual int ScreenRows() const { return kScreenRows; }

  // ---- The cells, rows and columns 1-based. The host keeps kMaxScreenRows
  // rows of 80 cells and shows the first ScreenRows(); the rows below are
  // blank when they come into the screen. Cells outside those are ignored.
  // The cell at (row, column); outside, a blank in attribute 7.
  virtual Cell CellAt(int row, int column) const = 0;
  // Cells from (row, column) to the right, on that row only: those that
  // would lie past column 80 are left out.
  virtual void PutCells(int row, int column, std::span<const Cell> cells) = 0;
  // Scrolls the band of the screen (kept within it) by `lines` rows; the
  // rows that come free are blank in the attribute. 0 lines, or as many as
  // the band has or more, blanks the whole band.
  virtual void ScrollBand(Band band, ScrollDirection direction, int lines, int attribute) = 0;

  // ---- The ordinary text output: prints at the cursor in the current print
  // colours and moves the cursor on.
  virtual void Print(const std::string& text) = 0;
  // Moves the print cursor to the start of the next row; below the last text
  // row the text area scrolls up (the letter-printing display uses it).
  virtual void PrintNewLine() = 0;
  virtual void SetColours(int foreground, int background, int border) = 0;
  virtual void SetPrintForeground(int foreground) = 0;
  virtual void ClearScreen() = 0;  // in the current print colours; cursor to 1,1

  // ---- The cursor.
  virtual void Locate(int row, int column) = 0;  // 1-based
  virtual Position Cursor() const = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual void SetCursorShape(int startLine, int endLine) = 0;
  // The letter's text colours (PC colours 0-15 and 0-7), given at start and
  // at every colour-set change: a terminal that draws the cursor in a
  // colour of its own gets one that stands out against them.
  virtual void UseTextColours(int /*foreground*/, int /*background*/) {}

  // The speaker: a tone of a frequency for a number of clock ticks.
  virtual void Tone(int frequency, double ticks) = 0;
};

}  // namespace platform

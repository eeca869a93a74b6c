#pragma once
// Where the letter is seen and typed: the window on it, the cursor, the line
// being typed on, and the typing modes the status line shows.

#include <string>

#include "editor/text/letter.h"

namespace quarlo {

inline const std::string kInitialRuler =
    "..../....1[.../....2[.../....3[.../....4[.../....5[.../....6[.../....7[.../....";

struct View {
  int topLine = 1;
  int currentLine = 1;
  int cursorColumn = 0;  // 0-based, 0..79
  int cursorRow = 1;
  // The cursor's line while it is typed on; stored into the letter when the
  // cursor leaves it or a command needs the letter.
  std::string editLine = kBlankLine;
  // The screen cursor when the menu opened, to come back to.
  int savedCursorRow = 0;
  int savedCursorColumn = 0;
  // What column 61 of the status line shows: the letter differs from the
  // text last loaded or saved.
  bool letterChanged = false;
  // The height of the text area: the screen's rows less the status row.
  int textRows = 24;

  int bottomLine() const { return topLine + textRows - 1; }
  // The top line of the last screenful, which ends at line 312.
  int LastTopLine() const { return kLineCapacity - textRows + 1; }
  int RowOf(int line) const { return line - topLine + 1; }
  bool Shows(int line) const { return line >= topLine && line <= bottomLine(); }
};

struct TypingModes {
  bool insertOn = false;  // follows the keyboard status byte's Insert bit
  bool wrapOn = true;
  int wrapWidth = 70;
  int formatWidth = 70;
  std::string ruler = kInitialRuler;
  int shownKeyboardFlags = 0x40;  // the status byte the status line last showed
  int TypingLimit() const { return wrapOn ? wrapWidth : kLineWidth; }
};

}  // namespace quarlo

#pragma once
// Where the letter is seen and typed: the window's top line, the cursor, the
// line being typed on; and the typing modes the status line shows. How many
// lines the window shows is the screen's (TextRows).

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

  int RowOf(int line) const { return line - topLine + 1; }
};

struct TypingModes {
  bool insertOn = false;  // follows the keyboard status byte's Insert bit
  bool wrapOn = true;
  int wrapWidth = 70;
  int formatWidth = 70;
  std::string ruler = kInitialRuler;
  int TypingLimit() const { return wrapOn ? wrapWidth : kLineWidth; }
};

}  // namespace quarlo

#pragma once
// Typing into one line of the letter: what a key does to the 79 characters,
// and the word-wrap split. Columns are 0-based.

#include <string>

#include "editor/text/letter.h"

namespace quarlo {

// The line with c inserted at column (the last character falls off).
std::string InsertCharacter(const std::string& line, int column, char c);
// True when the line's end, from column typingLimit on (1-based), is blank,
// so an insert can push the text right without losing any.
bool EndHasRoom(const std::string& line, int typingLimit);
std::string DeleteBefore(const std::string& line, int column);  // Backspace
std::string DeleteAt(const std::string& line, int column);      // Del
// Ctrl-Backspace: the rest of the word from the column and one blank.
std::string DeleteWordAt(const std::string& line, int column);

struct WrapResult {
  bool split;      // true: the tail after the last blank went to a new line below;
                   // false: one word fills the width, a blank line was opened below
  int cursorColumn;  // where typing goes on in the line below
};
// Word wrap of line n with the cursor at column when typing reached the
// limit: the last word moves to a new line below (the letter's last line is
// lost). Line n must be below 312.
WrapResult WrapLine(Letter& letter, int n, int column, int typingLimit);

// Line `upper` + 1 joined to the end of line `upper`'s text (the lines below
// move up; line 312 becomes blank). Nothing changes when the joined text would
// not fit in 79 characters. Returns the column where the lower text now
// starts, or -1 when it did not fit.
int JoinLines(Letter& letter, int upper);
// The column (0-based) of the line's first non-blank character; 0 for a blank line.
int FirstNonBlank(std::string_view line);

// The next / previous "[" stop of the ruler from a cursor column; -1: none.
int NextTabStop(const std::string& ruler, int column);
int PreviousTabStop(const std::string& ruler, int column);

}  // namespace quarlo

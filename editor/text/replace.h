#pragma once
// Replacing a word by a substitute over a range of lines, with the breaking
// of lines that grow too long.

#include <string>

#include "editor/text/letter.h"

namespace quarlo {

// Every oldWord in text becomes newWord (the substitute is not searched
// again); the result is the text without trailing blanks plus one blank.
std::string ReplaceInLine(const std::string& text, const std::string& oldWord, const std::string& newWord);

struct ReplaceResult {
  int lastLine;        // the last line worked on
  bool linesInserted;  // a line broke onto new lines: everything below moved down
  bool refused;        // line 312 itself would have to break: it keeps its text
};
// Lines first..last; a line longer than 79 characters is broken at its last
// blank at or before column 78 onto new lines below (the letter's last lines
// are lost, and the range grows with them).
ReplaceResult ReplaceInRange(Letter& letter, const std::string& oldWord, const std::string& newWord,
                             int first, int last);

}  // namespace quarlo

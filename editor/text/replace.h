#pragma once
// Replacing a word by a substitute over a range of lines, or once at a place,
// with the breaking of lines that grow too long.

#include <string>
#include <vector>

#include "editor/text/letter.h"

namespace quarlo {

// How a word matches: anywhere, or only where no letter or digit of code
// page 437 stands just before or after it ("van" then does not match in
// "advantage").
enum class Matching { Any, WholeWord };
// Where word next stands in text from `from` on; npos when nowhere.
std::size_t FindMatch(std::string_view text, std::string_view word, std::size_t from, Matching matching);

// Where a text too long for its line breaks: after its last blank before
// `column` (0-based), else at `column`.
std::size_t BreakPosition(std::string_view text, std::size_t column);

// Every oldWord in text becomes newWord (the substitute is not searched
// again); the result is the text without trailing blanks plus one blank.
std::string ReplaceInLine(std::string_view text, const std::string& oldWord, const std::string& newWord,
                          Matching matching = Matching::Any);

struct ReplaceResult {
  int lastLine;        // the last line worked on
  bool linesInserted;  // a line broke onto new lines: everything below moved down
  bool refused;        // line 312 itself would have to break: it keeps its text
  int replaced = 0;    // how many times the word was replaced
};
// How many times ReplaceInLine replaces oldWord in text.
int CountReplacements(std::string_view text, const std::string& oldWord, Matching matching = Matching::Any);
// Lines first..last; a line longer than 79 characters is broken at its last
// blank at or before column 78 onto new lines below (the letter's last lines
// are lost, and the range grows with them).
ReplaceResult ReplaceInRange(Letter& letter, const std::string& oldWord, const std::string& newWord,
                             int first, int last, Matching matching = Matching::Any);

// Text stored as line `line`, broken as ReplaceInRange breaks a long line.
struct BrokenLine {
  int lastLine;           // the last line the text took
  std::vector<int> kept;  // at each break, how many characters stayed on the line above
  bool refused;           // line 312 itself would have to break: it keeps its text
};
BrokenLine StoreBrokenLine(Letter& letter, int line, std::string text);

// `length` characters at `column` (0-based) of a line replaced once; a line
// that grows past 79 characters breaks as ReplaceInRange breaks it.
struct PlaceReplaced {
  ReplaceResult result;
  int line;    // where the text after the replacement now stands
  int column;
};
PlaceReplaced ReplaceAtColumn(Letter& letter, int line, int column, int length, const std::string& replacement);

}  // namespace quarlo

/*
 * Applies a key's edit to one fixed-width line, and wraps a line into the one below or joins the
 * two. The one-line edits return a new line by way of FixedWidth and leave storing it to the
 * caller. WrapLine and JoinLines change the letter itself, which also moves the lines below.
 */
#include "editor/text/line_edit.h"

#include <algorithm>

namespace quarlo {

std::string InsertCharacter(const std::string& line, int column, char c) {
  const std::size_t col = static_cast<std::size_t>(column);
  return FixedWidth(line.substr(0, col) + c + line.substr(std::min(col, line.size())));
}

bool EndHasRoom(const std::string& line, int typingLimit) {
  return line.find_first_not_of(' ', static_cast<std::size_t>(typingLimit - 1)) == std::string::npos;
}

std::string DeleteBefore(const std::string& line, int column) {
  const std::size_t col = static_cast<std::size_t>(column);
  return FixedWidth(line.substr(0, col - 1) + line.substr(col));
}

std::string DeleteAt(const std::string& line, int column) {
  const std::size_t col = static_cast<std::size_t>(column);
  return FixedWidth(line.substr(0, col) + line.substr(col + 1));
}

std::string DeleteWordAt(const std::string& line, int column) {
  const std::size_t col = static_cast<std::size_t>(column);
  // 1-based position of the first blank from the cursor on; 80 when only the
  // appended blank is left.
  const std::size_t p = (line + " ").find(' ', col) + 1;
  // Since p counts from 1, substr(p) starts just after the blank: in "one two" from column 0 the
  // blank is at index 3, p is 4 and "two" stays.
  return FixedWidth(line.substr(0, col) + line.substr(std::min<std::size_t>(p, kLineWidth)));
}

WrapResult WrapLine(Letter& letter, int n, int column, int typingLimit) {
  const std::string_view line = letter[n];
  // Copied, because line is a view into the letter and the split changes the text under it.
  const std::string tail(line.substr(std::min<std::size_t>(static_cast<std::size_t>(column), line.size())));
  const std::size_t blank = line.find_last_of(' ', static_cast<std::size_t>(typingLimit - 1));
  if (blank == std::string::npos) {
    InsertBlankLines(letter, n + 1, 1);
    return {false, 0};
  }
  // Splitting one past the blank leaves it at the end of line n, so the new line starts with the
  // word.
  SplitLine(letter, n, static_cast<int>(blank) + 1);
  // The tail is found again in the new line, with blanks after both.
  const std::size_t at = (std::string(letter[n + 1]) + kBlankLine).find(tail + kBlankLine);
  return {true, at == std::string::npos ? 0 : static_cast<int>(at)};
}

int JoinLines(Letter& letter, int upper) {
  // Only trailing blanks go; leading blanks of the lower line are kept and count towards the 79.
  const std::string head = TrimTrailingBlanks(letter[upper]);
  const std::string tail = TrimTrailingBlanks(letter[upper + 1]);
  if (head.size() + tail.size() > static_cast<std::size_t>(kLineWidth)) return -1;
  letter.SetLine(upper, head + tail);
  DeleteLines(letter, upper + 1, 1);
  return static_cast<int>(head.size());
}

int FirstNonBlank(std::string_view line) {
  const std::size_t at = line.find_first_not_of(' ');
  return at == std::string_view::npos ? 0 : static_cast<int>(at);
}

int NextTabStop(const std::string& ruler, int column) {
  // Searching from index column and adding 1 gives a stop strictly to the right: from 4, a mark at
  // index 4 gives 5.
  const std::size_t mark = ruler.find('[', static_cast<std::size_t>(column));
  return mark == std::string::npos ? -1 : static_cast<int>(mark) + 1;
}

int PreviousTabStop(const std::string& ruler, int column) {
  // Positions column-1 down to 1, 1-based.
  const std::size_t mark = ruler.find_last_of('[', static_cast<std::size_t>(column - 2));
  return mark == std::string::npos ? -1 : static_cast<int>(mark) + 1;
}

}  // namespace quarlo

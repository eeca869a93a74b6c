#include "editor/text/letter.h"

#include <algorithm>

namespace quarlo {

bool IsBlankLine(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

int LastUsedLine(const Letter& letter) {
  for (int i = kLineCapacity; i >= 1; --i)
    if (letter[i] != kBlankLine) return i;
  return 0;
}

std::string FixedWidth(const std::string& source, std::size_t width) {
  std::string line = source.substr(0, width);
  line.resize(width, ' ');
  return line;
}

void StoreFixedWidth(std::string& destination, const std::string& source, std::size_t width) {
  destination = FixedWidth(source, width);
}

std::string TrimTrailingBlanks(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

void InsertBlankLines(Letter& letter, int first, int count) {
  if (count <= 0) return;
  for (int i = kLineCapacity; i >= first + count; --i) letter[i] = letter[i - count];
  for (int i = first; i <= std::min(first + count - 1, kLineCapacity); ++i) letter[i] = kBlankLine;
}

void DeleteLines(Letter& letter, int first, int count) {
  for (int i = first; i <= kLineCapacity - count; ++i) letter[i] = letter[i + count];
  for (int i = kLineCapacity + 1 - count; i <= kLineCapacity; ++i) letter[i] = kBlankLine;
}

void SplitLine(Letter& letter, int n, int column) {
  if (n < 1 || n >= kLineCapacity) return;  // no line below to take the text
  InsertBlankLines(letter, n + 1, 1);
  const std::string& above = letter[n];
  const std::size_t col = static_cast<std::size_t>(column);
  letter[n + 1] = FixedWidth(above.substr(std::min(col, above.size())));
  letter[n] = FixedWidth(above.substr(0, col));
}

int CountLetterCharacters(const Letter& letter) {
  int count = 0;
  for (int i = 1, last = LastUsedLine(letter); i <= last; ++i)
    count += static_cast<int>(TrimTrailingBlanks(letter[i]).size()) + 1;
  return count;
}

int FreeLetterCharacters(const Letter& letter) {
  return kLineCapacity * kLineWidth - (CountLetterCharacters(letter) - LastUsedLine(letter));
}

}  // namespace quarlo

#include "editor/text/letter.h"

#include <algorithm>

namespace quarlo {

namespace {
using Chars = std::char_traits<char>;
constexpr auto kWidth = static_cast<std::size_t>(kLineWidth);
}  // namespace

void Letter::SetLine(int n, std::string_view text) {
  char* line = text_.data() + Offset(n);
  const std::size_t kept = std::min(text.size(), kWidth);
  Chars::move(line, text.data(), kept);  // text may be a view of this very line
  Chars::assign(line + kept, kWidth - kept, ' ');
}

void Letter::SetLines(int first, std::string_view lines) {
  const int count = std::min(static_cast<int>(lines.size() / kWidth), kLineCapacity + 1 - first);
  if (count > 0) Chars::move(text_.data() + Offset(first), lines.data(), static_cast<std::size_t>(count) * kWidth);
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

int LastUsedLine(const Letter& letter) {
  // Most of a letter is its blank tail, and it is asked for at every key: the
  // tail goes by in runs of lines (a compare each), the last run line by line.
  constexpr int kRun = 24;
  static const std::string kBlankRun(kRun * kWidth, ' ');
  int n = kLineCapacity;
  while (n >= kRun && letter.Lines(n - kRun + 1, kRun) == kBlankRun) n -= kRun;
  while (n >= 1 && letter[n] == kBlankLine) --n;
  return n;
}

std::string FixedWidth(std::string_view source, std::size_t width) {
  std::string line(source.substr(0, width));
  line.resize(width, ' ');
  return line;
}

namespace {
// The length of text without its trailing blanks.
std::size_t TrimmedLength(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? 0 : end + 1;
}
}  // namespace

std::string TrimTrailingBlanks(std::string_view text) { return std::string(text.substr(0, TrimmedLength(text))); }

void InsertBlankLines(Letter& letter, int first, int count) {
  if (count <= 0) return;
  const int moved = kLineCapacity + 1 - first - count;
  if (moved > 0) letter.SetLines(first + count, letter.Lines(first, moved));
  for (int i = first; i <= std::min(first + count - 1, kLineCapacity); ++i) letter.SetLine(i, "");
}

void DeleteLines(Letter& letter, int first, int count) {
  const int moved = kLineCapacity + 1 - first - count;
  if (moved > 0) letter.SetLines(first, letter.Lines(first + count, moved));
  for (int i = std::max(1, kLineCapacity + 1 - count); i <= kLineCapacity; ++i) letter.SetLine(i, "");
}

void SplitLine(Letter& letter, int n, int column) {
  if (n < 1 || n >= kLineCapacity) return;  // no line below to take the text
  InsertBlankLines(letter, n + 1, 1);
  const std::string_view above = letter[n];
  const std::size_t col = std::min(static_cast<std::size_t>(column), kWidth);
  letter.SetLine(n + 1, above.substr(col));
  letter.SetLine(n, above.substr(0, col));
}

int CountLetterCharacters(const Letter& letter) {
  int count = 0;
  for (int i = 1, last = LastUsedLine(letter); i <= last; ++i) count += static_cast<int>(TrimmedLength(letter[i])) + 1;
  return count;
}

int FreeLetterCharacters(const Letter& letter) {
  return kLineCapacity * kLineWidth - (CountLetterCharacters(letter) - LastUsedLine(letter));
}

}  // namespace quarlo

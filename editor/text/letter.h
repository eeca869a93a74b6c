#pragma once
// The letter: lines 1..312 of exactly 79 characters (code page 437 bytes),
// and what is done to whole lines of it.

#include <array>
#include <string>
#include <string_view>

namespace quarlo {

constexpr int kLineWidth = 79;
constexpr int kLineCapacity = 312;

inline const std::string kBlankLine(kLineWidth, ' ');

// The lines stand one after another in one block inside the letter, with
// nothing on the heap: the editor copies and compares the whole letter for
// every key (the history, the changed mark), and that is one memcpy or
// memcmp. Lines are read as views and written only through SetLine and
// SetLines, which keep every line at 79 characters.
class Letter {
 public:
  Letter() { text_.fill(' '); }
  // Line n (1..312). The view is const so that `letter[n] = text`, which
  // would only change the view, does not compile.
  const std::string_view operator[](int n) const { return Lines(n, 1); }
  // Lines first..first+count-1 as one run of count * 79 characters.
  std::string_view Lines(int first, int count) const {
    return {text_.data() + Offset(first), static_cast<std::size_t>(count) * kLineWidth};
  }
  // Line n becomes text padded with blanks or cut to 79.
  void SetLine(int n, std::string_view text);
  // The whole 79-character lines of `lines` become lines first.. (those that
  // would fall past 312 are lost). `lines` may be a view into this letter.
  void SetLines(int first, std::string_view lines);
  bool operator==(const Letter&) const = default;

 private:
  static std::size_t Offset(int n) { return static_cast<std::size_t>(n - 1) * kLineWidth; }
  std::array<char, static_cast<std::size_t>(kLineCapacity) * kLineWidth> text_;
};

// The last line that holds a non-blank character; 0 for a blank letter.
int LastUsedLine(const Letter& letter);
bool IsBlankLine(std::string_view line);

// source padded with blanks or cut to width.
std::string FixedWidth(std::string_view source, std::size_t width = kLineWidth);
std::string TrimTrailingBlanks(std::string_view text);

// Inserts count blank lines at first; the last count lines are lost.
void InsertBlankLines(Letter& letter, int first, int count);
// Removes count lines from first on; the last count lines become blank.
void DeleteLines(Letter& letter, int first, int count);
// Moves the text of line n from column on to a new line below it (the
// letter's last line is lost); line n keeps the text before column.
void SplitLine(Letter& letter, int n, int column);

// The room left in the letter: its 312 x 79 characters less the text used
// up to the last used line.
int FreeLetterCharacters(const Letter& letter);
// The characters used up to the last used line, one more per line for its end.
int CountLetterCharacters(const Letter& letter);

}  // namespace quarlo

#pragma once
// The letter: lines 1..312 of exactly 79 characters (code page 437 bytes),
// and what is done to whole lines of it.

#include <array>
#include <string>

namespace quarlo {

constexpr int kLineWidth = 79;
constexpr int kLineCapacity = 312;
constexpr int kLastTopLine = kLineCapacity - 23;  // 289: the top line of the last screen

inline const std::string kBlankLine(kLineWidth, ' ');

struct Letter {
  Letter() { lines.fill(kBlankLine); }
  std::string& operator[](int n) { return lines[static_cast<std::size_t>(n)]; }
  const std::string& operator[](int n) const { return lines[static_cast<std::size_t>(n)]; }
  bool operator==(const Letter&) const = default;

  std::array<std::string, kLineCapacity + 1> lines;  // 1..312; 0 unused
};

// The last line that holds a non-blank character; 0 for a blank letter.
int LastUsedLine(const Letter& letter);
bool IsBlankLine(const std::string& line);

// source padded with blanks or cut to width.
std::string FixedWidth(const std::string& source, std::size_t width = kLineWidth);
// Stores source into destination at the destination's fixed width.
void StoreFixedWidth(std::string& destination, const std::string& source,
                     std::size_t width = kLineWidth);
std::string TrimTrailingBlanks(const std::string& text);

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

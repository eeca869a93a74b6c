#pragma once
// Words of the letter as the spelling check sees them, and their UTF-8 form
// for the host's dictionary.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarlo {

// A letter of code page 437: A-Z, a-z, the accented Latin letters and the
// sharp s. The Greek letters of the code page are left out: on the PC they
// served as maths signs.
bool IsWordLetter(unsigned char c);

struct WordPlace {
  int column;  // 0-based
  int length;
  bool operator==(const WordPlace&) const = default;
};
// The words of a line that start at column `from` or later: runs of letters
// with apostrophes allowed inside (don't, O'Brien). A run holding a digit is
// no word (numbers, A4, 2nd).
std::vector<WordPlace> WordsOfLine(std::string_view line, int from = 0);

// Code page 437 text in UTF-8.
std::string Cp437ToUtf8(const std::string& text);
// UTF-8 text in code page 437; nothing when it is not UTF-8 or holds a
// character the code page lacks.
std::optional<std::string> Utf8ToCp437(const std::string& utf8);
// True when the bytes are well-formed UTF-8.
bool IsUtf8(const std::string& bytes);
// The text without any of the blank characters at either end.
std::string_view TrimBlanks(std::string_view text, std::string_view blanks = " ");
// The text with its letters in lower case, byte by byte (std::tolower).
std::string Lowercase(std::string_view text);
// The lines of a text, split at each LF (a CR before it stays); an LF at the
// end starts no line.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace quarlo

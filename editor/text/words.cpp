/*
 * Picks the words out of code page 437 lines, carries text between that code page and UTF-8, and
 * offers small helpers for trimming and splitting. One table of letter ranges decides what a
 * letter is, both for WordsOfLine and for outside callers of IsWordLetter. TrimBlanks and
 * SplitLines return views into the text they were given, so that text has to outlive the result.
 */
#include "editor/text/words.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/cp437.h"

namespace quarlo {
namespace {

struct ByteRange {
  unsigned char first, last;
};
// Both ends of a range belong to it. The gap from 0x9B to 0x9F holds the code page's currency
// signs.
constexpr ByteRange kLetterRanges[] = {
    {'A', 'Z'},
    {'a', 'z'},
    {0x80, 0x9A},  // Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü
    {0xA0, 0xA5},  // á í ó ú ñ Ñ
    {0xE1, 0xE1},  // ß
};

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsWordPart(unsigned char c) { return IsWordLetter(c) || IsDigit(c); }

}  // namespace

bool IsWordLetter(unsigned char c) {
  return std::any_of(std::begin(kLetterRanges), std::end(kLetterRanges),
                     [c](const ByteRange& r) { return c >= r.first && c <= r.last; });
}

std::vector<WordPlace> WordsOfLine(std::string_view line, int from) {
  std::vector<WordPlace> words;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
  for (std::size_t i = 0; i < line.size();) {
    if (!IsWordPart(at(i))) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    bool digit = false;
    for (; i < line.size(); ++i) {
      // An apostrophe continues a word when a letter or digit follows: don't has length 5, while a
      // quoted 'yes' gives column 1 and length 3.
      if (at(i) == '\'' && i + 1 < line.size() && IsWordPart(at(i + 1))) continue;
      if (!IsWordPart(at(i))) break;
      digit = digit || IsDigit(at(i));
    }
    // The digit is judged after the whole run has been read, so 2nd is dropped entirely and leaves
    // no "nd" behind. A word that starts before `from` is dropped even if it reaches past it.
    if (!digit && static_cast<int>(start) >= from)
      words.push_back({static_cast<int>(start), static_cast<int>(i - start)});
  }
  return words;
}

std::string Cp437ToUtf8(const std::string& text) { return platform::cp437::Cp437ToUtf8(text); }

std::optional<std::string> Utf8ToCp437(const std::string& utf8) {
  platform::cp437::Converted converted = platform::cp437::Utf8ToCp437(utf8);
  // Only what can be typed into a letter, each character as itself.
  const bool typable = std::all_of(converted.text.begin(), converted.text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    // This refuses TAB, CR and LF too, so a text of several lines has to be split before it is
    // converted.
    return c >= 32 && c <= 254 && c != 127;
  });
  if (converted.lost || !typable) return std::nullopt;
  return std::move(converted.text);
}

bool IsUtf8(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const platform::cp437::Utf8Character c = platform::cp437::FirstUtf8Character(std::string_view(bytes).substr(i));
    // A length of 0 must end the loop, because i would no longer move on.
    if (c.length <= 0) return false;
    i += static_cast<std::size_t>(c.length);
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text, std::string_view blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  // For a text of blanks alone, substr with npos as its start would throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which accented bytes can be as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace quarlo

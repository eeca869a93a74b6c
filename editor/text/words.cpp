#include "editor/text/words.h"

#include <algorithm>

#include "platform/cp437.h"

namespace quarlo {
namespace {

struct ByteRange {
  unsigned char first, last;
};
constexpr ByteRange kLetterRanges[] = {
    {'A', 'Z'},
    {'a', 'z'},
    {0x80, 0x9A},  // Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü
    {0xA0, 0xA5},  // á í ó ú ñ Ñ
    {0xE1, 0xE1},  // ß
};

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsWordPart(unsigned char c) { return IsWordLetter(c) || IsDigit(c); }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The characters of UTF-8 text; nothing for malformed bytes (overlong forms,
// surrogates and values past U+10FFFF included).
std::optional<std::u32string> DecodeUtf8(const std::string& bytes) {
  std::u32string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const int extra = b < 0x80 ? 0 : b >= 0xC2 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xF0 && b < 0xF5 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= bytes.size()) return std::nullopt;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((t & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (t & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out += c;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

bool IsWordLetter(unsigned char c) {
  return std::any_of(std::begin(kLetterRanges), std::end(kLetterRanges),
                     [c](const ByteRange& r) { return c >= r.first && c <= r.last; });
}

std::vector<WordPlace> WordsOfLine(const std::string& line, int from) {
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
      if (at(i) == '\'' && i + 1 < line.size() && IsWordPart(at(i + 1))) continue;
      if (!IsWordPart(at(i))) break;
      digit = digit || IsDigit(at(i));
    }
    if (!digit && static_cast<int>(start) >= from)
      words.push_back({static_cast<int>(start), static_cast<int>(i - start)});
  }
  return words;
}

std::string Cp437ToUtf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) AppendUtf8(out, platform::cp437::ToUnicode(c));
  return out;
}

std::optional<std::string> Utf8ToCp437(const std::string& utf8) {
  const std::optional<std::u32string> characters = DecodeUtf8(utf8);
  if (!characters) return std::nullopt;
  std::string out;
  for (char32_t c : *characters) {
    const int byte = platform::cp437::FromUnicode(c);
    // Only what can be typed into a letter: no control glyphs.
    if (byte < 32 || byte > 254 || byte == 127) return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

bool IsUtf8(const std::string& bytes) { return DecodeUtf8(bytes).has_value(); }

}  // namespace quarlo

#include "platform/file_names.h"

#include <cstdint>
#include <utility>

#include "platform/cp437.h"

namespace platform::file_names {
namespace {

// One UTF-8 character at `at`: its code point and length, or length 0 when
// the bytes there are not a well-formed character (overlong forms and
// surrogates included).
std::pair<char32_t, std::size_t> DecodeAt(const std::string& s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  char32_t value;
  char32_t smallest;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return {0, 0};
  }
  if (at + length > s.size()) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {0, 0};
  return {value, length};
}


// The code page byte of the character at `at`, and how many bytes it took;
// byte -1 when the code page has no such character, or -1 and length 1 when
// the byte there starts no character at all.
std::pair<int, std::size_t> CodePageByteAt(const std::string& s, std::size_t at) {
  const auto [c, length] = DecodeAt(s, at);
  if (length == 0) return {-1, 1};
  if (c < 0x80) return {static_cast<int>(c), 1};
  return {cp437::FromUnicode(c), length};
}

}  // namespace

std::string ToDisk(const std::string& cp437Name) {
  std::string out;
  for (unsigned char b : cp437Name) {
    if (b < 0x80)
      out += static_cast<char>(b);
    else
      cp437::AppendUtf8(out, cp437::ToUnicode(b));
  }
  return out;
}

std::string FromDisk(const std::string& diskName) {
  std::string out;
  for (std::size_t at = 0; at < diskName.size();) {
    const auto [b, length] = CodePageByteAt(diskName, at);
    if (b >= 0)
      out += static_cast<char>(b);
    else
      out.append(diskName, at, length);  // byte for byte: a lookup finds these bytes again
    at += length;
  }
  return out;
}

std::string ToScreenText(const std::string& utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto [b, length] = CodePageByteAt(utf8, at);
    if (b < 0)
      out += '?';
    else if (b < 0x20 || b == 0x7F)
      out += ' ';
    else
      out += static_cast<char>(b);
    at += length;
  }
  return out;
}

unsigned char UpperCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  static constexpr std::pair<unsigned char, unsigned char> kCapitals[] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
      {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
  };
  for (const auto& [small, capital] : kCapitals)
    if (c == small) return capital;
  return c;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperCase(static_cast<unsigned char>(a[i])) != UpperCase(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace platform::file_names

#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform::cp437 {
namespace {

// The 256 glyphs, byte by byte.
constexpr char32_t kGlyphs[256] = {
    // 00-0F
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // 10-1F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 20-7F: ASCII, with the house at 7F
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 80-8F
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 90-9F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // A0-AF
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // B0-BF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // C0-CF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // D0-DF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // E0-EF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // F0-FF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters that are not glyphs of the table but that the PC showed with one.
constexpr std::pair<char32_t, std::uint8_t> kLookAlikes[] = {
    {0x03B2, 0xE1},  // Greek small beta: the sharp s served as beta
    {0x03BC, 0xE6},  // Greek small mu: the micro sign
    {0x2126, 0xEA},  // Ohm sign: capital omega
    {0x2211, 0xE4},  // n-ary summation: capital sigma
};

// The plain characters that stand for typographic ones code page 437 lacks.
constexpr std::pair<char32_t, std::string_view> kPlainLookAlikes[] = {
    {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""},  // double quotation marks
    {0x2018, "'"},   {0x2019, "'"},                    // single quotation marks
    {0x2013, "-"},   {0x2014, "-"},                    // en and em dash
    {0x2026, "..."},                                   // ellipsis
    {0x00A0, " "},                                     // no-break space
    {0x20AC, "EUR"},                                   // euro sign
};

struct Reverse {
  std::array<std::pair<char32_t, std::uint8_t>, 256 + std::size(kLookAlikes)> entries{};
  std::size_t count = 0;
  Reverse() {
    // Byte 0 is left out: its blank is the space's.
    for (int b = 1; b < 256; ++b) entries[count++] = {kGlyphs[b], static_cast<std::uint8_t>(b)};
    for (const auto& e : kLookAlikes) entries[count++] = e;
    std::sort(entries.begin(), entries.begin() + count);
  }
};

}  // namespace

char32_t ToUnicode(std::uint8_t byte) { return kGlyphs[byte]; }

int FromUnicode(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<int>(character);
  static const Reverse reverse;
  const auto* begin = reverse.entries.data();
  const auto* end = begin + reverse.count;
  const auto* it = std::lower_bound(begin, end, std::pair<char32_t, std::uint8_t>{character, 0});
  if (it != end && it->first == character) return it->second;
  return -1;
}

Utf8Character FirstUtf8Character(std::string_view text) {
  if (text.empty()) return {0, -1};
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  // The standard form only (RFC 3629): no overlong sequences, no surrogates,
  // nothing past U+10FFFF; a character cut off by the end is told apart.
  int length;
  char32_t code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return {0, 0};
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= text.size()) return {0, -1};
    const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (next & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
  return {code, length};
}

std::string_view PlainLookAlike(char32_t character) {
  for (const auto& [c, alike] : kPlainLookAlikes)
    if (c == character) return alike;
  return "";
}

Utf8Scan ScanUtf8(std::string_view text) {
  Utf8Scan scan;
  while (!text.empty()) {
    if (static_cast<unsigned char>(text.front()) < 0x80) {  // ASCII: one byte, one character
      text.remove_prefix(1);
      continue;
    }
    const Utf8Character c = FirstUtf8Character(text);
    if (c.length <= 0) return {false, scan.multiByte};
    scan.multiByte = true;
    text.remove_prefix(static_cast<std::size_t>(c.length));
  }
  return scan;
}

Converted Utf8ToCp437(std::string_view utf8) {
  Converted converted;
  std::string& out = converted.text;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Character c = FirstUtf8Character(utf8.substr(i));
    if (c.length <= 0) {
      out += '?';
      converted.lost = true;
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(c.length);
    if (c.code < 0x80) {
      out += static_cast<char>(c.code);
      continue;
    }
    if (const std::string_view alike = PlainLookAlike(c.code); !alike.empty()) {
      out += alike;
      converted.lost = true;
      continue;
    }
    // The glyphs of the control positions are left out: their bytes would
    // be read back as controls.
    const int byte = FromUnicode(c.code);
    if (byte < 0x80) {
      out += '?';
      converted.lost = true;
      continue;
    }
    out += static_cast<char>(byte);
    converted.lost |= ToUnicode(static_cast<std::uint8_t>(byte)) != c.code;  // Greek beta as sharp s, ...
  }
  return converted;
}

void AppendUtf8(std::string& out, char32_t character) {
  const auto put = [&](char32_t bits) { out += static_cast<char>(bits); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char ch : cp437) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if (byte < 0x80) {
      out += ch;
      continue;
    }
    AppendUtf8(out, ToUnicode(byte));
  }
  return out;
}

}  // namespace platform::cp437

/*
 * Checks the code page 437 glyph table and the UTF-8 conversions built around it. The table is
 * tested in both directions, for known positions and for glyph width. Utf8ToCp437 replaces what
 * the code page lacks and reports that through lost, while FirstUtf8Character and AppendUtf8 read
 * and write single characters.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "platform/cp437.h"

namespace cp437 = platform::cp437;

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  // Catches a byte written twice, or two bytes sharing a glyph, in the table.
  for (int b = 1; b < 256; ++b)
    EXPECT_EQ(cp437::FromUnicode(cp437::ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
  // Byte 0 is left out of the loop because it shows as a blank, and a blank maps back to 0x20.
  EXPECT_EQ(cp437::ToUnicode(0), U' ');
}

TEST(Cp437, AsciiIsItselfAndTheKnownGlyphsArePlaced) {
  for (int b = 0x20; b < 0x7F; ++b) EXPECT_EQ(cp437::ToUnicode(static_cast<std::uint8_t>(b)), char32_t(b));
  // Fixed positions are needed as well: two glyphs swapped in the table would still pass the round
  // trip above.
  const std::pair<int, char32_t> glyphs[] = {
      {0x01, U'☺'}, {0x03, U'♥'}, {0x0D, U'♪'}, {0x10, U'►'}, {0x1B, U'←'}, {0x1F, U'▼'},
      {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9E, U'₧'}, {0xA8, U'¿'}, {0xB0, U'░'}, {0xB3, U'│'},
      {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDA, U'┌'}, {0xDB, U'█'}, {0xDF, U'▀'},
      {0xE0, U'α'}, {0xE3, U'π'}, {0xEC, U'∞'}, {0xF1, U'±'}, {0xF8, U'°'}, {0xFA, U'·'},
      {0xFB, U'√'}, {0xFD, U'²'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [byte, glyph] : glyphs)
    EXPECT_EQ(cp437::ToUnicode(static_cast<std::uint8_t>(byte)), glyph) << byte;
}

TEST(Cp437, LookAlikesAndStrangers) {
  EXPECT_EQ(cp437::FromUnicode(U'μ'), 0xE6);
  EXPECT_EQ(cp437::FromUnicode(U'Ω'), 0xEA);  // the Ohm sign
  // -1 means that no byte has this glyph; it cannot be confused with 0xFF, which is a valid
  // answer.
  EXPECT_EQ(cp437::FromUnicode(U'€'), -1);
  EXPECT_EQ(cp437::FromUnicode(U'ő'), -1);
  EXPECT_EQ(cp437::FromUnicode(0x1F600), -1);
}

TEST(Cp437, EveryGlyphTakesOneTerminalColumn) {
  // A glyph of another width would shift the rest of its row on the screen.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  // wcwidth depends on the locale set above; in the plain "C" locale it need not know these
  // glyphs.
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp437::ToUnicode(static_cast<std::uint8_t>(b)))), 1) << b;
}

struct ConversionCase {
  const char* utf8;
  const char* cp437;
  // True once the text would not come back as it was, even if it still reads well, as with
  // straightened quotes.
  bool lost;
};

TEST(Cp437, Utf8BecomesTheCodePageWithPlainLookAlikesAndQuestionMarks) {
  const ConversionCase cases[] = {
      {"plain ASCII", "plain ASCII", false},
      {"a\tb\x01", "a\tb\x01", false},  // controls are the caller's
      {"Café Müller", "Caf\x82 M\x81ller", false},
      {"╔═╗ ½ ß £", "\xC9\xCD\xBB \xAB \xE1 \x9C", false},
      {"“quoted” „low“ ‘single’", "\"quoted\" \"low\" 'single'", true},
      {"a – b — c…", "a - b - c...", true},
      {"5\u00A0€", "5 EUR", true},
      {"β", "\xE1", true},            // shown as the sharp s, read back as one
      {"Łódź 😀", "?\xA2\x64? ?", true},
      {"♥", "?", true},              // a control position's glyph would come back as a control
      {"\u0085", "?", true},          // a C1 control
      {"bad \xFF\xC3x end", "bad ??x end", true},
      {"\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80", "?? ??? ????", true},  // overlong, surrogate, past U+10FFFF
      {"cut \xE2\x82", "cut ??", true},
  };
  for (const ConversionCase& c : cases) {
    const cp437::Converted converted = cp437::Utf8ToCp437(c.utf8);
    EXPECT_EQ(converted.text, c.cp437) << c.utf8;
    EXPECT_EQ(converted.lost, c.lost) << c.utf8;
  }
}

TEST(Cp437, EveryByteButTheNoBreakSpaceComesBackFromUtf8) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const cp437::Converted converted = cp437::Utf8ToCp437(cp437::Cp437ToUtf8(byte));
    // Byte 0xFF becomes U+00A0, which reads back as a plain blank and so counts as lost. Control
    // bytes must pass as themselves, since their glyphs would come back as "?".
    EXPECT_EQ(converted.text, b == 0xFF ? " " : byte) << b;
    EXPECT_EQ(converted.lost, b == 0xFF) << b;
  }
  EXPECT_EQ(cp437::Cp437ToUtf8("Caf\x82\t\xC9\xCD\xBB"), "Café\t╔═╗");
}

// A positive length is the size in bytes. -1 means the text ends too early and more bytes could
// complete the character; 0 means no further bytes can mend it.
TEST(Cp437, FirstUtf8CharacterTellsACutCharacterFromABadOne) {
  const std::pair<const char*, int> cases[] = {
      {"A", 1}, {"é", 2}, {"€", 3}, {"😀", 4}, {"\xE2\x82", -1}, {"\xF0", -1},
      {"\x82", 0}, {"\xC3(", 0}, {"\xC1\x81", 0}, {"\xED\xA0\x80", 0}, {"\xFE", 0},
      {"\xE0\x80\xAF", 0}, {"\xF0\x80\x80\x80", 0}, {"\xF4\x90\x80\x80", 0},
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(cp437::FirstUtf8Character(text).length, length) << text;
  EXPECT_EQ(cp437::FirstUtf8Character("€uro").code, U'€');
}

TEST(Cp437, AppendUtf8WritesWhatFirstUtf8CharacterReads) {
  // The samples include edges of the encoding: U+07FF is the last character of two bytes and
  // U+10FFFF the last code point.
  for (const std::string text : {"A", "é", "\u07FF", "€", "\uFFFD", "😀", "\U0010FFFF"}) {
    const cp437::Utf8Character c = cp437::FirstUtf8Character(text);
    ASSERT_EQ(c.length, static_cast<int>(text.size())) << text;
    std::string out;
    cp437::AppendUtf8(out, c.code);
    EXPECT_EQ(out, text);
  }
}

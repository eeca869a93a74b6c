#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "platform/cp437.h"

namespace cp437 = platform::cp437;

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  // Catches a byte written twice, or two bytes sharing a glyph, in the table.
  for (int b = 1; b < 256; ++b)
    EXPECT_EQ(cp437::FromUnicode(cp437::ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
  EXPECT_EQ(cp437::ToUnicode(0), U' ');
}

TEST(Cp437, AsciiIsItselfAndTheKnownGlyphsArePlaced) {
  for (int b = 0x20; b < 0x7F; ++b) EXPECT_EQ(cp437::ToUnicode(static_cast<std::uint8_t>(b)), char32_t(b));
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
  EXPECT_EQ(cp437::FromUnicode(U'€'), -1);
  EXPECT_EQ(cp437::FromUnicode(U'ő'), -1);
  EXPECT_EQ(cp437::FromUnicode(0x1F600), -1);
}

TEST(Cp437, EveryGlyphTakesOneTerminalColumn) {
  // A glyph of another width would shift the rest of its row on the screen.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp437::ToUnicode(static_cast<std::uint8_t>(b)))), 1) << b;
}

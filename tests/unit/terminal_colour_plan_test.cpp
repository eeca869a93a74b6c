/*
 * Checks how a terminal's colours, colour pairs and direct-colour claim, with the palette asked
 * for, lead to one display mode, and how a DOS attribute byte looks in a given mode. ForAttribute
 * splits the byte into foreground, background and flags; DosRgb, Nearest256 and TerminalColour are
 * the conversions behind the expected numbers.
 */
#include <gtest/gtest.h>

#include "platform/terminal/colour_plan.h"

namespace colours = platform::colours;
using colours::Mode;

TEST(ColourPlan, ModeFollowsColoursAndPairs) {
  using colours::Palette;
  struct Case {
    colours::Capabilities terminal;
    Mode dos, own;  // with the DOS palette; with the terminal's (QUARLO_COLOURS=terminal)
  };
  // The terminal's own palette stops at 16 colours. Pairs limit the mode too: 16 colours with 256
  // pairs (16 x 16) stay 16, with 64 pairs (8 x 8) they drop to 8, and 8 colours with 32 pairs
  // drop to monochrome.
  const Case cases[] = {
      {{true, 256, 65536, true}, Mode::kDirectColour, Mode::k16Colours},  // xterm-direct, COLORTERM=truecolor
      {{true, 8, 64, true}, Mode::kDirectColour, Mode::k8Colours},        // COLORTERM in an 8-colour entry
      {{true, 256, 65536, false}, Mode::k256Colours, Mode::k16Colours},   // xterm-256color, tmux-256color
      {{true, 88, 7744, false}, Mode::k16Colours, Mode::k16Colours},      // rxvt-unicode
      {{true, 16, 256, false}, Mode::k16Colours, Mode::k16Colours},
      {{true, 16, 64, false}, Mode::k8Colours, Mode::k8Colours},
      {{true, 8, 64, false}, Mode::k8Colours, Mode::k8Colours},  // Linux console, screen
      {{true, 8, 32, false}, Mode::kMonochrome, Mode::kMonochrome},
      {{false, 0, 0, true}, Mode::kMonochrome, Mode::kMonochrome},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(colours::ChooseMode(c.terminal, Palette::kDos), c.dos) << c.terminal.colours;
    EXPECT_EQ(colours::ChooseMode(c.terminal, Palette::kTerminal), c.own) << c.terminal.colours;
  }
  EXPECT_TRUE(colours::ClaimsDirectColour("truecolor"));
  EXPECT_TRUE(colours::ClaimsDirectColour("24bit"));
  EXPECT_FALSE(colours::ClaimsDirectColour(nullptr));
  EXPECT_FALSE(colours::ClaimsDirectColour("yes"));
  EXPECT_EQ(colours::PaletteNamed("terminal"), Palette::kTerminal);
  EXPECT_EQ(colours::PaletteNamed(nullptr), Palette::kDos);
  EXPECT_EQ(colours::PaletteNamed("dos"), Palette::kDos);
}

// The DOS colours as the VGA shows them, and in 256 colours the nearest of
// the cube and the greys, never one of the themed first 16.
TEST(ColourPlan, DosColoursInDirectAnd256Colours) {
  const unsigned rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                            0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // A cube index is 16 + 36r + 6g + b over the levels 0, 95, 135, 175, 215, 255. Brown AA5500 is
  // nearest to levels 3, 1, 0: 16 + 108 + 6 = 130. AAAAAA (170) is closer to grey 248 (168) than
  // to the cube's 175.
  const int index[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(colours::DosRgb(c), rgb[c]) << c;
    EXPECT_EQ(colours::Nearest256(rgb[c]), index[c]) << c;
  }
  // Bright cyan on blue, the menu bar's hint: the DOS values themselves.
  const auto direct = colours::ForAttribute(Mode::kDirectColour, 0x1B);
  EXPECT_EQ(direct.foreground, 0x55FFFF);
  EXPECT_EQ(direct.background, 0x0000AA);
  EXPECT_FALSE(direct.bold);
  // 9Bh is blink (80h), background 1 and foreground 11. Bit 7 must not brighten the background,
  // which would then be 63 instead of 19.
  const auto indexed = colours::ForAttribute(Mode::k256Colours, 0x9B);
  EXPECT_EQ(indexed.foreground, 87);
  EXPECT_EQ(indexed.background, 19);
  EXPECT_TRUE(indexed.blink);
}

TEST(ColourPlan, TerminalColoursInPcOrder) {
  // The PC has blue in bit 0 and red in bit 2, terminals the reverse. Those bits swap and bit 3
  // stays: 1 becomes 4, 3 becomes 6, 9 becomes 12.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(colours::TerminalColour(c), expected[c]) << c;
}

// Every attribute shows its own colours: bright foregrounds as colours 8-15
// with 16 colours, as bold with 8.
void ExpectEveryAttributeShown(Mode mode) {
  for (int attribute = 0; attribute < 256; ++attribute) {
    const auto look = colours::ForAttribute(mode, static_cast<std::uint8_t>(attribute));
    const int fg = attribute & 15, bg = (attribute >> 4) & 7;
    // With 8 colours, foreground 12 loses bit 3 and shows as terminal colour 1; the bold flag
    // carries the lost bit.
    const int shownFg = mode == Mode::k16Colours ? colours::TerminalColour(fg) : colours::TerminalColour(fg & 7);
    EXPECT_EQ(look.foreground, shownFg) << "attribute " << attribute;
    EXPECT_EQ(look.background, colours::TerminalColour(bg)) << "attribute " << attribute;
    EXPECT_EQ(look.bold, mode == Mode::k8Colours && (fg & 8)) << attribute;
    EXPECT_EQ(look.blink, (attribute & 0x80) != 0) << attribute;
    EXPECT_FALSE(look.reverse) << attribute;
  }
}

TEST(ColourPlan, SixteenColoursUseTheBrightColoursThemselves) { ExpectEveryAttributeShown(Mode::k16Colours); }

TEST(ColourPlan, EightColoursShowBrightAsBold) { ExpectEveryAttributeShown(Mode::k8Colours); }

TEST(ColourPlan, MonochromeMarksBrightAndBackgrounds) {
  EXPECT_TRUE(colours::ForAttribute(Mode::kMonochrome, 0x0F).bold);
  EXPECT_FALSE(colours::ForAttribute(Mode::kMonochrome, 0x07).reverse);
  EXPECT_TRUE(colours::ForAttribute(Mode::kMonochrome, 0x70).reverse);
  EXPECT_TRUE(colours::ForAttribute(Mode::kMonochrome, 0x8F).blink);
  // No colour number may reach a monochrome terminal, so the foreground is -1.
  EXPECT_EQ(colours::ForAttribute(Mode::kMonochrome, 0x1F).foreground, -1);
}

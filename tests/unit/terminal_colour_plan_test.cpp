/*
 * Checks how PC text attributes and border colours are turned into what a terminal can show.
 * ChooseMode picks one of three modes from the terminal's colours and pairs, and ForAttribute and
 * ForBorder then build a Look for that mode. The two colour modes share one exhaustive check over
 * all attributes and borders, while monochrome is checked on chosen attributes.
 */
#include <gtest/gtest.h>

#include "platform/terminal/colour_plan.h"

namespace colours = platform::colours;
using colours::Mode;

// A full set of pairs is the square of the colours, 256 for 16 and 64 for 8. With 16 colours but
// 64 pairs the mode drops to 8 colours, and 8 colours with 32 pairs drop to monochrome.
TEST(ColourPlan, ModeFollowsColoursAndPairs) {
  EXPECT_EQ(colours::ChooseMode(true, 256, 65536), Mode::k16Colours);  // tmux-256color
  EXPECT_EQ(colours::ChooseMode(true, 16, 256), Mode::k16Colours);
  EXPECT_EQ(colours::ChooseMode(true, 16, 64), Mode::k8Colours);
  EXPECT_EQ(colours::ChooseMode(true, 8, 64), Mode::k8Colours);  // Linux console, screen
  EXPECT_EQ(colours::ChooseMode(true, 8, 32), Mode::kMonochrome);
  EXPECT_EQ(colours::ChooseMode(false, 0, 0), Mode::kMonochrome);
}

// PC colours keep blue in bit 0 and red in bit 2, terminals the other way round, so the two bits
// swap and bit 3 stays: 11 (1011) becomes 14 (1110).
TEST(ColourPlan, TerminalColoursInPcOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(colours::TerminalColour(c), expected[c]) << c;
}

// Every attribute shows its own colours: bright foregrounds as colours 8-15
// with 16 colours, as bold with 8; the border shows its colour behind.
void ExpectEveryAttributeShown(Mode mode) {
  for (int attribute = 0; attribute < 256; ++attribute) {
    const auto look = colours::ForAttribute(mode, static_cast<std::uint8_t>(attribute));
    // Bits 0 to 3 are the foreground, 4 to 6 the background and 7 blinks. 0x9E is foreground 14 on
    // background 1, blinking: terminal colour 11 on 4, or bold 3 on 4 with 8 colours.
    const int fg = attribute & 15, bg = (attribute >> 4) & 7;
    const int shownFg = mode == Mode::k16Colours ? colours::TerminalColour(fg) : colours::TerminalColour(fg & 7);
    EXPECT_EQ(look.foreground, shownFg) << "attribute " << attribute;
    EXPECT_EQ(look.background, colours::TerminalColour(bg)) << "attribute " << attribute;
    EXPECT_EQ(look.bold, mode == Mode::k8Colours && (fg & 8)) << attribute;
    EXPECT_EQ(look.blink, (attribute & 0x80) != 0) << attribute;
    EXPECT_FALSE(look.reverse) << attribute;
  }
  for (int border = 0; border < 16; ++border) {
    const int shown = mode == Mode::k16Colours ? border : border & 7;
    EXPECT_EQ(colours::ForBorder(mode, border).background, colours::TerminalColour(shown)) << "border " << border;
  }
}

TEST(ColourPlan, SixteenColoursUseTheBrightColoursThemselves) { ExpectEveryAttributeShown(Mode::k16Colours); }

TEST(ColourPlan, EightColoursShowBrightAsBold) { ExpectEveryAttributeShown(Mode::k8Colours); }

TEST(ColourPlan, MonochromeMarksBrightAndBackgrounds) {
  EXPECT_TRUE(colours::ForAttribute(Mode::kMonochrome, 0x0F).bold);
  EXPECT_FALSE(colours::ForAttribute(Mode::kMonochrome, 0x07).reverse);
  EXPECT_TRUE(colours::ForAttribute(Mode::kMonochrome, 0x70).reverse);
  EXPECT_TRUE(colours::ForAttribute(Mode::kMonochrome, 0x8F).blink);
  // -1 stands for no colour of its own.
  EXPECT_EQ(colours::ForAttribute(Mode::kMonochrome, 0x1F).foreground, -1);
  EXPECT_EQ(colours::ForBorder(Mode::kMonochrome, 4), colours::Look{});
}

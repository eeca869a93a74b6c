#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/terminal/colour_plan.h"

namespace colours = platform::colours;
using colours::Mode;

TEST(ColourPlan, ModeFollowsColoursAndPairs) {
  EXPECT_EQ(colours::ChooseMode(true, 256, 65536), Mode::k16Colours);  // tmux-256color
  EXPECT_EQ(colours::ChooseMode(true, 16, 256), Mode::k16Colours);
  EXPECT_EQ(colours::ChooseMode(true, 16, 64), Mode::k8Colours);
  EXPECT_EQ(colours::ChooseMode(true, 8, 64), Mode::k8Colours);  // Linux console, screen
  EXPECT_EQ(colours::ChooseMode(true, 8, 32), Mode::kMonochrome);
  EXPECT_EQ(colours::ChooseMode(false, 0, 0), Mode::kMonochrome);
}

TEST(ColourPlan, CursesColoursInPcOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(colours::CursesColour(c), expected[c]) << c;
}

// Every attribute must get a pair whose declared colours are its own, within
// the pairs the mode needs; pair 0 (not declarable) only where curses' own
// white on black is right.
void ExpectPairsShowEveryAttribute(Mode mode, int pairLimit) {
  std::map<int, std::pair<int, int>> declared;
  for (const auto& p : colours::PairsToDefine(mode)) {
    EXPECT_TRUE(declared.emplace(p.pair, std::make_pair(p.foreground, p.background)).second)
        << "pair " << p.pair << " declared twice";
    EXPECT_GT(p.pair, 0);
    EXPECT_LT(p.pair, pairLimit);
  }
  declared[0] = {7, 0};
  for (int attribute = 0; attribute < 256; ++attribute) {
    const auto style = colours::ForAttribute(mode, static_cast<std::uint8_t>(attribute));
    const int fg = attribute & 15, bg = (attribute >> 4) & 7;
    ASSERT_TRUE(declared.count(style.pair)) << attribute;
    const auto [cfg, cbg] = declared[style.pair];
    const int shownFg = mode == Mode::k16Colours ? colours::CursesColour(fg) : colours::CursesColour(fg & 7);
    EXPECT_EQ(cfg, shownFg) << "attribute " << attribute;
    EXPECT_EQ(cbg, colours::CursesColour(bg)) << "attribute " << attribute;
    EXPECT_EQ(style.bold, mode == Mode::k8Colours && (fg & 8)) << attribute;
    EXPECT_EQ(style.blink, (attribute & 0x80) != 0) << attribute;
  }
  for (int border = 0; border < 16; ++border) {
    const auto style = colours::ForBorder(mode, border);
    ASSERT_TRUE(declared.count(style.pair)) << border;
    const int shown = mode == Mode::k16Colours ? border : border & 7;
    EXPECT_EQ(declared[style.pair].second, colours::CursesColour(shown)) << "border " << border;
  }
}

TEST(ColourPlan, SixteenColoursUseTheBrightColoursThemselves) {
  ExpectPairsShowEveryAttribute(Mode::k16Colours, 145);
}

TEST(ColourPlan, EightColoursFitSixtyFourPairsWithBoldForBright) {
  ExpectPairsShowEveryAttribute(Mode::k8Colours, 64);
}

TEST(ColourPlan, MonochromeMarksBrightAndBackgrounds) {
  EXPECT_TRUE(colours::ForAttribute(Mode::kMonochrome, 0x0F).bold);
  EXPECT_FALSE(colours::ForAttribute(Mode::kMonochrome, 0x07).reverse);
  EXPECT_TRUE(colours::ForAttribute(Mode::kMonochrome, 0x70).reverse);
  EXPECT_TRUE(colours::ForAttribute(Mode::kMonochrome, 0x8F).blink);
  EXPECT_TRUE(colours::PairsToDefine(Mode::kMonochrome).empty());
}

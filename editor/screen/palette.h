#pragma once
// The six colour sets and the colours in use.

#include <array>
#include <string>

namespace quarlo {

// The PC colours (0-15) the editor names itself, outside the colour sets.
namespace pc_colour {
constexpr int kBlack = 0;
constexpr int kLightGrey = 7;
constexpr int kLightGreen = 10;
constexpr int kLightRed = 12;
constexpr int kWhite = 15;
}  // namespace pc_colour

struct ColourSet {
  int border = 0;
  int text = 7;        // attribute: background * 16 + foreground
  int highlight = 9;
  int message = 15;
};

struct Palette {
  std::array<ColourSet, 6> sets{};  // sets 1..6 at 0..5
  ColourSet current{};
  int TextAttribute() const { return current.text; }
  int TextForeground() const { return current.text % 16; }
  int TextBackground() const { return current.text / 16; }
};

// The colour sets as the suite writes them: 24 numbers of three characters
// and a comma each, four (border, text, highlight, message) per set.
inline const std::string kInitialColourSettings =
    "  0,  7,  9, 15,  0,  7,112, 15,  0,  7, 12,  4,  0, 15, 10,  2,  1, 31,113, 30,  1, 31, "
    "28, 27";
Palette ParsePalette(const std::string& settings);
// The palette with set n (1..6) in use; another n leaves it as it is.
Palette WithColourSet(Palette palette, int n);

}  // namespace quarlo

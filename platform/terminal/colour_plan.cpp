#include "platform/terminal/colour_plan.h"

#include <utility>

namespace platform::colours {
namespace {

constexpr int kCellPairs16 = 128;
constexpr int kBorderPairs16 = 16;

// 8-colour mode numbers pair slots foreground * 8 + background; slot 0
// (black on black) and slot 56 (white on black) trade places so that the
// most common attribute, 07h, is pair 0, which curses does not let us set.
int Slot8(int foreground, int background) {
  const int slot = (foreground & 7) * 8 + (background & 7);
  if (slot == 0) return 56;
  if (slot == 56) return 0;
  return slot;
}

}  // namespace

int CursesColour(int pcColour) {
  // PC order: black, blue, green, cyan, red, magenta, brown, grey.
  static constexpr int kCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kCurses[pcColour & 7] + (pcColour & 8);
}

Mode ChooseMode(bool hasColours, int colours, int pairs) {
  if (!hasColours) return Mode::kMonochrome;
  if (colours >= 16 && pairs >= 1 + kCellPairs16 + kBorderPairs16) return Mode::k16Colours;
  if (colours >= 8 && pairs >= 64) return Mode::k8Colours;
  return Mode::kMonochrome;
}

Style ForAttribute(Mode mode, std::uint8_t attribute) {
  const int fg = attribute & 15;
  const int bg = (attribute >> 4) & 7;
  Style s;
  s.blink = (attribute & 0x80) != 0;
  switch (mode) {
    case Mode::k16Colours:
      s.pair = 1 + fg + 16 * bg;
      break;
    case Mode::k8Colours:
      s.pair = Slot8(fg, bg);
      s.bold = (fg & 8) != 0;
      break;
    case Mode::kMonochrome:
      s.bold = (fg & 8) != 0;
      s.reverse = bg != 0;
      break;
  }
  return s;
}

Style ForBorder(Mode mode, int border) {
  Style s;
  switch (mode) {
    case Mode::k16Colours: s.pair = 1 + kCellPairs16 + (border & 15); break;
    case Mode::k8Colours: s.pair = Slot8(7, border & 7); break;
    case Mode::kMonochrome: break;
  }
  return s;
}

std::vector<PairColours> PairsToDefine(Mode mode) {
  std::vector<PairColours> pairs;
  switch (mode) {
    case Mode::k16Colours:
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg)
          pairs.push_back({1 + fg + 16 * bg, CursesColour(fg), CursesColour(bg)});
      for (int border = 0; border < kBorderPairs16; ++border)
        pairs.push_back({1 + kCellPairs16 + border, CursesColour(7), CursesColour(border)});
      break;
    case Mode::k8Colours:
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          if (Slot8(fg, bg) != 0) pairs.push_back({Slot8(fg, bg), CursesColour(fg), CursesColour(bg)});
      break;
    case Mode::kMonochrome:
      break;
  }
  return pairs;
}

}  // namespace platform::colours

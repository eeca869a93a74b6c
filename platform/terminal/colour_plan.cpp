/*
 * Turns a PC text attribute byte into the colours and video attributes a terminal is to show.
 * ChooseMode weighs the terminal's capabilities against the wanted palette. Its mode then steers
 * ForAttribute, which splits the byte and, in the modes with colours, has ColourOf translate the
 * halves through DosRgb, Nearest256 or TerminalColour. The one thing kept between calls is a table
 * of 256-colour indices, built on first use.
 */
#include "platform/terminal/colour_plan.h"

#include <array>
#include <cstring>

namespace platform::colours {
namespace {

// The colour a mode shows for a PC colour 0-15.
int ColourOf(Mode mode, int pcColour) {
  switch (mode) {
    case Mode::kDirectColour: return static_cast<int>(DosRgb(pcColour));
    case Mode::k256Colours: {
      // The search through 240 colours runs for the 16 PC colours once, at the first call, and
      // later calls only index the table.
      static const std::array<int, 16> kIndex = [] {
        std::array<int, 16> index{};
        for (int c = 0; c < 16; ++c) index[c] = Nearest256(DosRgb(c));
        return index;
      }();
      return kIndex[pcColour & 15];
    }
    case Mode::k16Colours:
    case Mode::k8Colours: return TerminalColour(pcColour);
    case Mode::kMonochrome: break;
  }
  return -1;
}

}  // namespace

int TerminalColour(int pcColour) {
  // PC order: black, blue, green, cyan, red, magenta, brown, grey.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The low three bits go through the table and the bright bit is kept: PC 1 (blue) gives 4, PC 12
  // (bright red, 8 + 4) gives 1 + 8 = 9.
  return kAnsi[pcColour & 7] + (pcColour & 8);
}

unsigned DosRgb(int pcColour) {
  static constexpr unsigned kRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kRgb[pcColour & 15];
}

int Nearest256(unsigned rgb) {
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 255), b = static_cast<int>(rgb & 255);
  auto distance = [&](int cr, int cg, int cb) { return (cr - r) * (cr - r) + (cg - g) * (cg - g) + (cb - b) * (cb - b); };
  int best = 16, bestDistance = 1 << 30;
  for (int i = 16; i < 256; ++i) {
    int cr, cg, cb;
    if (i < 232) {
      cr = kLevels[(i - 16) / 36];
      cg = kLevels[(i - 16) / 6 % 6];
      cb = kLevels[(i - 16) % 6];
    } else {
      cr = cg = cb = 8 + 10 * (i - 232);
    }
    // A tie keeps the lower index, so the cube wins over an equal grey. For 0xAAAAAA the cube's
    // 175 has distance 75 and the grey 168 only 12, so the result is 248.
    if (const int d = distance(cr, cg, cb); d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

Mode ChooseMode(const Capabilities& t, Palette palette) {
  if (!t.hasColours) return Mode::kMonochrome;
  if (palette == Palette::kDos && t.direct) return Mode::kDirectColour;
  if (palette == Palette::kDos && t.colours >= 256) return Mode::k256Colours;
  if (t.colours >= 16 && t.pairs >= 145) return Mode::k16Colours;
  if (t.colours >= 8 && t.pairs >= 64) return Mode::k8Colours;
  return Mode::kMonochrome;
}

bool ClaimsDirectColour(const char* colorterm) {
  return colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

Palette PaletteNamed(const char* quarloColours) {
  return quarloColours != nullptr && std::strcmp(quarloColours, "terminal") == 0 ? Palette::kTerminal : Palette::kDos;
}

Look ForAttribute(Mode mode, std::uint8_t attribute) {
  const int fg = attribute & 15;
  const int bg = (attribute >> 4) & 7;
  Look look;
  look.blink = (attribute & 0x80) != 0;
  switch (mode) {
    case Mode::kDirectColour:
    case Mode::k256Colours:
    case Mode::k16Colours:
      look.foreground = ColourOf(mode, fg);
      look.background = ColourOf(mode, bg);
      break;
    case Mode::k8Colours:
      // The bright bit goes into bold, as this mode has no colours 8-15: attribute 0x1E gives
      // foreground 3, background 4 and bold.
      look.foreground = ColourOf(mode, fg & 7);
      look.background = ColourOf(mode, bg);
      look.bold = (fg & 8) != 0;
      break;
    case Mode::kMonochrome:
      look.bold = (fg & 8) != 0;
      look.reverse = bg != 0;
      break;
  }
  return look;
}

}  // namespace platform::colours

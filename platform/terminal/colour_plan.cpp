/*
 * Maps PC colours, attribute bytes and border colours to what a terminal can show. ChooseMode
 * reduces the terminal's abilities to a Mode, which the caller hands to ForAttribute and
 * ForBorder; both start from an empty Look and take their colour numbers from TerminalColour.
 */
#include "platform/terminal/colour_plan.h"

namespace platform::colours {

int TerminalColour(int pcColour) {
  // PC order: black, blue, green, cyan, red, magenta, brown, grey.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Blue and red swap places while bit 3, brightness, carries over: 9 gives 4 + 8 = 12.
  return kAnsi[pcColour & 7] + (pcColour & 8);
}

Mode ChooseMode(bool hasColours, int colours, int pairs) {
  if (!hasColours) return Mode::kMonochrome;
  if (colours >= 16 && pairs >= 145) return Mode::k16Colours;
  if (colours >= 8 && pairs >= 64) return Mode::k8Colours;
  return Mode::kMonochrome;
}

Look ForAttribute(Mode mode, std::uint8_t attribute) {
  const int fg = attribute & 15;
  const int bg = (attribute >> 4) & 7;
  Look look;
  look.blink = (attribute & 0x80) != 0;
  switch (mode) {
    case Mode::k16Colours:
      look.foreground = TerminalColour(fg);
      look.background = TerminalColour(bg);
      break;
    case Mode::k8Colours:
      look.foreground = TerminalColour(fg & 7);
      look.background = TerminalColour(bg);
      look.bold = (fg & 8) != 0;
      break;
    case Mode::kMonochrome:
      look.bold = (fg & 8) != 0;
      // The colours stay -1 here, so a coloured background survives as reverse video alone.
      look.reverse = bg != 0;
      break;
  }
  return look;
}

Look ForBorder(Mode mode, int border) {
  Look look;
  switch (mode) {
    case Mode::k16Colours:
      look.foreground = TerminalColour(7);
      look.background = TerminalColour(border & 15);
      break;
    case Mode::k8Colours:
      look.foreground = TerminalColour(7);
      look.background = TerminalColour(border & 7);
      break;
    case Mode::kMonochrome:
      break;
  }
  return look;
}

}  // namespace platform::colours

#pragma once
// How PC text attributes become curses colour pairs and video attributes on a
// terminal with 16, 8 or no colours. Pure, so the pair layout is testable.

#include <cstdint>
#include <vector>

namespace platform::colours {

enum class Mode {
  k16Colours,   // bright foregrounds are the terminal's colours 8-15
  k8Colours,    // bright foregrounds are bold (the Linux console: 8 colours, 64 pairs)
  kMonochrome,  // no colours: bold for bright, reverse for a coloured background
};

// The mode a terminal supports: 16 colours need 16 colours and 145 pairs (128
// for the cells, 16 for the border); 8 colours need 64 pairs.
Mode ChooseMode(bool hasColours, int colours, int pairs);

struct Style {
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// The look of a cell's attribute byte: foreground in bits 0-3, background in
// bits 4-6, blink in bit 7.
Style ForAttribute(Mode mode, std::uint8_t attribute);
// The look of the area outside the 80x25 screen in a border colour (0-15).
Style ForBorder(Mode mode, int border);

// The pairs a mode uses, with curses colour numbers. In 8-colour mode pair 0
// (fixed by curses) must be white on black: the front end declares it with
// assume_default_colors.
struct PairColours {
  int pair, foreground, background;
};
std::vector<PairColours> PairsToDefine(Mode mode);

// The curses colour of a PC colour 0-15 (the PC counts blue as 1, curses red).
int CursesColour(int pcColour);

}  // namespace platform::colours

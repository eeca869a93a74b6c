#pragma once
// How PC text attributes look on a terminal with 16, 8 or no colours: the
// terminal's colour numbers and video attributes. Pure, so it is testable.

#include <cstdint>

namespace platform::colours {

enum class Mode {
  k16Colours,   // bright foregrounds are the terminal's colours 8-15
  k8Colours,    // bright foregrounds are bold (the Linux console, screen)
  kMonochrome,  // no colours: bold for bright, reverse for a coloured background
};

// The mode a terminal supports: 16 colours need 16 colours and 145 colour
// pairs in its description; 8 colours need 64 pairs.
Mode ChooseMode(bool hasColours, int colours, int pairs);

// What the terminal is to show: colours as the terminal numbers them (ANSI
// order: red is 1, blue 4), -1 for none.
struct Look {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Look&) const = default;
};

// The look of a cell's attribute byte: foreground in bits 0-3, background in
// bits 4-6, blink in bit 7.
Look ForAttribute(Mode mode, std::uint8_t attribute);
// The look of the area outside the 80x25 screen in a border colour (0-15).
Look ForBorder(Mode mode, int border);

// The terminal's colour of a PC colour 0-15 (the PC counts blue as 1, ANSI red).
int TerminalColour(int pcColour);

}  // namespace platform::colours

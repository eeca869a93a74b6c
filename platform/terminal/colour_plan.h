#pragma once
// How PC text attributes look on a terminal: the DOS palette's own colours
// where the terminal takes direct colour or 256 colours, else the
// terminal's 16 or 8 colours (which every terminal themes differently), or
// video attributes alone. Pure, so it is testable.

#include <cstdint>

namespace platform::colours {

enum class Mode {
  kDirectColour,  // the DOS colours as RGB values
  k256Colours,    // the DOS colours as the nearest of the 256-colour cube and greys
  k16Colours,     // the terminal's colours 0-15; bright foregrounds are 8-15
  k8Colours,      // bright foregrounds are bold (the Linux console, screen)
  kMonochrome,    // no colours: bold for bright, reverse for a coloured background
};

// What the terminal says it can show.
struct Capabilities {
  bool hasColours = false;  // it sets foreground and background (setaf, setab)
  int colours = -1;         // colors, -1 when absent
  int pairs = -1;           // pairs
  bool direct = false;      // terminfo RGB or Tc, or COLORTERM=truecolor (24bit)
};
// Whose palette the 16 colours come from: the DOS screen's, or the
// terminal's own theme (QUARLO_COLOURS=terminal).
enum class Palette { kDos, kTerminal };

// Direct colour where it is there, else 256 colours (both only with the DOS
// palette); 16 colours need 16 colours and 145 colour pairs; 8 need 64 pairs.
Mode ChooseMode(const Capabilities& terminal, Palette palette);
// COLORTERM's value claims direct colour.
bool ClaimsDirectColour(const char* colorterm);
// QUARLO_COLOURS's value.
Palette PaletteNamed(const char* quarloColours);

// What the terminal is to show: colours as the mode numbers them (ANSI order
// for 16 and 8: red is 1, blue 4; a 256-colour index; 0xRRGGBB for direct
// colour), -1 for none.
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

// The terminal's colour of a PC colour 0-15 (the PC counts blue as 1, ANSI red).
int TerminalColour(int pcColour);
// A PC colour 0-15 as the VGA shows it, 0xRRGGBB.
unsigned DosRgb(int pcColour);
// The 256-colour index nearest to it, from the colour cube and the greys
// (16-255: the first 16 are themed like the 16 colours).
int Nearest256(unsigned rgb);

}  // namespace platform::colours

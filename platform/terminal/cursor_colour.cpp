/*
 * Chooses how a terminal's cursor is coloured and builds the bytes for it. KindFor picks the way,
 * ForText a colour that shows on the cell, and Set and Reset give the string to send, empty for
 * kNone.
 */
#include "platform/terminal/cursor_colour.h"

#include <cstdio>

#include "platform/terminal/colour_plan.h"

namespace platform::cursor_colour {

Kind KindFor(const terminfo::Description& terminal, std::string_view term) {
  if (terminal.Has("Cs") && terminal.Has("Cr")) return Kind::kTerminfo;
  for (std::string_view known : {"xterm", "rxvt-unicode", "foot"})
    if (term.substr(0, known.size()) == known) return Kind::kOsc;
  return Kind::kNone;
}

std::string ForText(int foreground, int background) {
  foreground &= 15;
  background &= 7;
  unsigned rgb = colours::DosRgb(foreground);
  // A bright foreground on its own dark shade counts as hidden too: 9 on 1 becomes white, 15 on 7
  // black.
  if ((foreground & 7) == background) rgb = background == 7 || background == 3 || background == 6 ? 0x000000 : 0xFFFFFF;
  char spec[16];
  std::snprintf(spec, sizeof spec, "#%06x", rgb);
  return spec;
}

std::string Set(Kind kind, const terminfo::Description& terminal, const std::string& colour) {
  switch (kind) {
    case Kind::kTerminfo: return terminal.FormatText("Cs", colour);
    case Kind::kOsc: return "\x1b]12;" + colour + "\x07";
    case Kind::kNone: break;
  }
  return "";
}

std::string Reset(Kind kind, const terminfo::Description& terminal) {
  switch (kind) {
    case Kind::kTerminfo: return terminal.String("Cr");
    case Kind::kOsc: return "\x1b]112\x07";
    case Kind::kNone: break;
  }
  return "";
}

}  // namespace platform::cursor_colour

#pragma once
// The cursor's colour, for terminals that draw the cursor in a colour of
// their own (urxvt draws it in its foreground colour, which can vanish on
// QUARLO's cells): terminfo's Cs and Cr, or OSC 12 and 112 where the
// terminal type is one known to take them.

#include <string>
#include <string_view>

#include "platform/terminal/terminfo.h"

namespace platform::cursor_colour {

enum class Kind { kNone, kTerminfo, kOsc };

// How this terminal takes a cursor colour: Cs/Cr in its description, else
// OSC 12/112 for xterm and the terminals that call themselves xterm (VTE,
// kitty), urxvt and foot; else not at all.
Kind KindFor(const terminfo::Description& terminal, std::string_view term);

// The colour (an X11 "#rrggbb" spec) that stands out against text in
// PC colours: the text's own foreground, or where that is the background
// too, white or black.
std::string ForText(int foreground, int background);

// The bytes that set the cursor to a colour, and that give it back its own.
std::string Set(Kind kind, const terminfo::Description& terminal, const std::string& colour);
std::string Reset(Kind kind, const terminfo::Description& terminal);

}  // namespace platform::cursor_colour

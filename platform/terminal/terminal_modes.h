#pragma once
// The xterm modes QUARLO switches on and the questions it asks the
// terminal, worked out from what the environment says about the terminal
// and from its answers. Pure, so each terminal's sequences are testable.
//
// Every mode goes in a DECSET (and DECRST) of its own: a terminal that does
// not know one mode drops the whole sequence it came in (Konsole and
// 1036), and the others must still take theirs.
//
// Questions go out only in the alternate screen, before the first screen
// is drawn over whatever a terminal might show of them, each round ended by
// DA1, which every terminal answers after the others. DECRQM ("CSI ? n $ p")
// is asked only of terminals known to read it: xterm, and those whose DA1
// answer claims a VT320 or later or that answered the kitty keyboard
// query; some others (qterminal, zutty) print its "p".

#include <string>

#include "platform/terminal/terminfo.h"

namespace platform::modes {

enum class Multiplexer { kNone, kTmux, kScreen };
// QUARLO_MOUSE: "off" keeps the mouse for the terminal, "on" takes it even
// where it is off by default (GNU screen holds a lone Esc while the mouse
// is reported).
enum class MouseChoice { kDefault, kOn, kOff };

// What the environment says about the terminal, at start.
struct Surroundings {
  bool xterm = false;  // XTERM_VERSION is set and no multiplexer is in between
  Multiplexer multiplexer = Multiplexer::kNone;
  MouseChoice mouse = MouseChoice::kDefault;
};
// From XTERM_VERSION, TMUX, STY and QUARLO_MOUSE (nullptr: unset).
Surroundings SurroundingsOf(const char* xtermVersion, const char* tmux, const char* sty, const char* quarloMouse);

bool MouseReports(const Surroundings& s);

// The modes switched on.
struct Modes {
  bool metaSendsEscape = false;  // 1036
  bool mouse = false;            // 1000 with 1006
};
// The modes the terminal is put in at start; "meta sends Esc" only for a
// known xterm, others get it once they have answered for it.
Modes ModesAtStart(const Surroundings& s);
inline constexpr const char kMetaSendsEscapeOn[] = "\x1b[?1036h";
// Bracketed paste always; each mode its own DECSET.
std::string SwitchOn(const Modes& modes);
// `keepMeta`: "meta sends Esc" was on before QUARLO and stays on.
std::string SwitchOff(const Modes& modes, bool keepMeta);

// DECRQM for "meta sends Esc": a user who had it on keeps it on.
inline constexpr const char kAskMetaSendsEscape[] = "\x1b[?1036$p";
inline constexpr const char kAskSynchronizedOutput[] = "\x1b[?2026$p";
inline constexpr const char kAskKittyKeyboard[] = "\x1b[?u";

// What goes out before the modes are switched on (after the alternate
// screen): for a known xterm the question whether "meta sends Esc" is on
// already, which must come before QUARLO sets it.
std::string QuestionBeforeModes(const Surroundings& s, const terminfo::Description& terminal);
// The first round of questions, after the modes: the kitty keyboard query
// (and for xterm the synchronized-output DECRQM), then DA1. "" where the
// terminal description has no DA1 (u9), as nothing would end the round.
std::string FirstQuestions(const Surroundings& s, const terminfo::Description& terminal);
// Whether a DA1 answer with `level` as its first number (62 VT220, 63
// VT320, 64 VT420, 65 VT500) from a terminal that did or did not answer the
// kitty query lets the DECRQM questions go to a terminal not known to be
// xterm.
bool ReadsModeQueries(int level, bool kittyAnswered);
// The second round, for those: synchronized output and "meta sends Esc",
// then DA1 again.
std::string SecondQuestions(const terminfo::Description& terminal);

}  // namespace platform::modes

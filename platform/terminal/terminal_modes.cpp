/*
 * Turns environment values into Surroundings, those into the starting Modes, and both into escape
 * strings that the caller writes. No state is kept here: the caller holds the Modes, updates them
 * as answers arrive and hands them to SwitchOff, so that it undoes what was switched on.
 */
#include "platform/terminal/terminal_modes.h"

#include <cstring>

namespace platform::modes {
namespace {

// An empty value counts as unset, so an empty TMUX still lets STY decide.
bool Set(const char* variable) { return variable != nullptr && *variable != '\0'; }

std::string Private(int mode, char set) { return "\x1b[?" + std::to_string(mode) + set; }

}  // namespace

Surroundings SurroundingsOf(const char* xtermVersion, const char* tmux, const char* sty, const char* quarloMouse) {
  Surroundings s;
  s.multiplexer = Set(tmux) ? Multiplexer::kTmux : Set(sty) ? Multiplexer::kScreen : Multiplexer::kNone;
  // A multiplexer inherits XTERM_VERSION from the xterm it was started in,
  // but it is the one QUARLO talks to.
  s.xterm = Set(xtermVersion) && s.multiplexer == Multiplexer::kNone;
  // The match is exact: "OFF" or an empty value leaves kDefault.
  if (quarloMouse != nullptr && std::strcmp(quarloMouse, "off") == 0) s.mouse = MouseChoice::kOff;
  if (quarloMouse != nullptr && std::strcmp(quarloMouse, "on") == 0) s.mouse = MouseChoice::kOn;
  return s;
}

bool MouseReports(const Surroundings& s) {
  switch (s.mouse) {
    case MouseChoice::kOn: return true;
    case MouseChoice::kOff: return false;
    case MouseChoice::kDefault: break;
  }
  return s.multiplexer != Multiplexer::kScreen;
}

Modes ModesAtStart(const Surroundings& s) { return {s.xterm, MouseReports(s)}; }

std::string SwitchOn(const Modes& modes) {
  std::string out;
  if (modes.metaSendsEscape) out += kMetaSendsEscapeOn;
  out += Private(2004, 'h');
  if (modes.mouse) out += Private(1000, 'h') + Private(1006, 'h');
  return out;
}

std::string SwitchOff(const Modes& modes, bool keepMeta) {
  std::string out;
  // Mode 1036 is reset only if it was switched on here and was not on before.
  if (modes.metaSendsEscape && !keepMeta) out += Private(1036, 'l');
  out += Private(2004, 'l');
  if (modes.mouse) out += Private(1000, 'l') + Private(1006, 'l');
  return out;
}

std::string QuestionBeforeModes(const Surroundings& s, const terminfo::Description& terminal) {
  // Carries no DA1 of its own; the one that ends FirstQuestions comes after it.
  return s.xterm && terminal.Has("u9") ? kAskMetaSendsEscape : "";
}

std::string FirstQuestions(const Surroundings& s, const terminfo::Description& terminal) {
  const std::string da1 = terminal.String("u9");
  if (da1.empty()) return "";
  // An xterm is asked here because the caller counts its mode questions as asked from the start
  // and skips SecondQuestions.
  return std::string(kAskKittyKeyboard) + (s.xterm ? kAskSynchronizedOutput : "") + da1;
}

// Level 62 alone gives false, 62 with a kitty answer true.
bool ReadsModeQueries(int level, bool kittyAnswered) { return level >= 63 || kittyAnswered; }

std::string SecondQuestions(const terminfo::Description& terminal) {
  return std::string(kAskSynchronizedOutput) + kAskMetaSendsEscape + terminal.String("u9");
}

}  // namespace platform::modes

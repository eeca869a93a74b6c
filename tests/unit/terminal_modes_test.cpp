// The modes switched on and the questions asked, per terminal: each mode in
// a DECSET of its own, "meta sends Esc" and DECRQM only where the terminal
// is known to take them, no mouse under GNU screen unless asked for.

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/terminal_modes.h"

namespace {

namespace modes = platform::modes;

TEST(TerminalModes, EachTerminalGetsItsOwnModesAndQuestions) {
  struct Case {
    const char* what;
    const char* term;
    const char* xtermVersion;
    const char* tmux;
    const char* sty;
    const char* quarloMouse;
    std::string before;  // after the alternate screen, before the modes
    std::string on;
    std::string off;     // with "meta sends Esc" not on before
    std::string questions;
  };
  const std::string paste = "\x1b[?2004h", mouse = "\x1b[?1000h\x1b[?1006h";
  const std::string pasteOff = "\x1b[?2004l", mouseOff = "\x1b[?1000l\x1b[?1006l";
  const Case cases[] = {
      {"xterm", "xterm-256color", "XTerm(379)", nullptr, nullptr, nullptr, "\x1b[?1036$p",
       "\x1b[?1036h" + paste + mouse, "\x1b[?1036l" + pasteOff + mouseOff, "\x1b[?u\x1b[?2026$p\x1b[c"},
      {"xterm, mouse off", "xterm", "XTerm(379)", nullptr, nullptr, "off", "\x1b[?1036$p", "\x1b[?1036h" + paste,
       "\x1b[?1036l" + pasteOff, "\x1b[?u\x1b[?2026$p\x1b[c"},
      // Konsole, qterminal, GNOME Terminal, alacritty: TERM says xterm, nothing else does.
      {"xterm-256color elsewhere", "xterm-256color", nullptr, nullptr, nullptr, nullptr, "", paste + mouse,
       pasteOff + mouseOff, "\x1b[?u\x1b[c"},
      {"tmux started in xterm", "tmux-256color", "XTerm(379)", "/tmp/tmux-0/default,1,0", nullptr, nullptr, "",
       paste + mouse, pasteOff + mouseOff, "\x1b[?u\x1b[c"},
      {"GNU screen", "screen", "XTerm(379)", nullptr, "1234.pts-0.host", nullptr, "", paste, pasteOff,
       "\x1b[?u\x1b[c"},
      {"GNU screen, mouse on", "screen", nullptr, nullptr, "1234.pts-0.host", "on", "", paste + mouse,
       pasteOff + mouseOff, "\x1b[?u\x1b[c"},
      {"Linux console", "linux", nullptr, nullptr, nullptr, nullptr, "", paste + mouse, pasteOff + mouseOff,
       "\x1b[?u\x1b[c"},
      // No DA1 in the description: nothing would end a round of questions.
      {"cons25", "cons25", "XTerm(379)", nullptr, nullptr, nullptr, "", "\x1b[?1036h" + paste + mouse,
       "\x1b[?1036l" + pasteOff + mouseOff, ""},
  };
  for (const auto& c : cases) {
    auto terminal = platform::terminfo::Description::Load(c.term);
    ASSERT_TRUE(terminal) << c.term;
    const modes::Surroundings s = modes::SurroundingsOf(c.xtermVersion, c.tmux, c.sty, c.quarloMouse);
    const modes::Modes m = modes::ModesAtStart(s);
    EXPECT_EQ(modes::QuestionBeforeModes(s, *terminal), c.before) << c.what;
    EXPECT_EQ(modes::SwitchOn(m), c.on) << c.what;
    EXPECT_EQ(modes::SwitchOff(m, false), c.off) << c.what;
    EXPECT_EQ(modes::FirstQuestions(s, *terminal), c.questions) << c.what;
  }
}

TEST(TerminalModes, MetaSendsEscapeOnBeforeStaysOnAfter) {
  const modes::Modes m{true, false};
  EXPECT_EQ(modes::SwitchOff(m, true), "\x1b[?2004l");
  EXPECT_EQ(modes::SwitchOff(m, false), "\x1b[?1036l\x1b[?2004l");
}

// DECRQM goes only to a terminal whose DA1 answer claims VT320 or later, or
// that answered the kitty keyboard query: qterminal (VT100 with AVO) and
// zutty (VT102) print its last letter.
TEST(TerminalModes, ModeQuestionsGoOnlyToTerminalsThatReadThem) {
  struct Case {
    int level;
    bool kitty;
    bool asks;
  };
  const Case cases[] = {
      {1, false, false},  // qterminal, urxvt, tmux: ESC [ ? 1 ; 2 c
      {6, false, false},  // zutty, st, alacritty: VT102
      {62, false, false}, // Konsole: VT220
      {62, true, true},   // kitty
      {63, false, true},  // mlterm
      {65, false, true},  // VTE, xterm
  };
  for (const auto& c : cases) EXPECT_EQ(modes::ReadsModeQueries(c.level, c.kitty), c.asks) << c.level;
  auto xterm = platform::terminfo::Description::Load("xterm-256color");
  ASSERT_TRUE(xterm);
  EXPECT_EQ(modes::SecondQuestions(*xterm), "\x1b[?2026$p\x1b[?1036$p\x1b[c");
}

}  // namespace

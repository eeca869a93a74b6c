// The terminal host on a real pseudo-terminal: the read that never waits,
// as a print run uses it between lines. The host runs in a child process
// whose terminal is the pty; it reports what its reads returned on a pipe.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

class HostOnPty : public ::testing::Test {
 protected:
  using Environment = std::vector<std::pair<const char*, const char*>>;
  // Starts `body` in a child on a pty of the given size; the body's return
  // value is the child's exit status. What the environment says about the
  // terminal is only what `environment` sets.
  void Start(int columns, int rows, std::function<int(platform::HostBase& host, int report)> body,
             const char* term = "xterm-256color", const Environment& environment = {}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    struct winsize ws = {};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    child_ = forkpty(&master_, nullptr, nullptr, &ws);
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      close(fds[0]);
      setenv("TERM", term, 1);
      for (const char* name : {"XTERM_VERSION", "TMUX", "STY", "QUARLO_MOUSE", "COLORTERM", "QUARLO_COLOURS"})
        unsetenv(name);
      for (const auto& [name, value] : environment) setenv(name, value, 1);
      if (erase_ >= 0) {
        struct termios modes;
        tcgetattr(STDIN_FILENO, &modes);
        modes.c_cc[VERASE] = static_cast<cc_t>(erase_);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
      }
      auto host = platform::StartTerminal("quarlo");
      const int status = host ? body(*host, fds[1]) : 99;
      host.reset();
      _exit(status);
    }
    close(fds[1]);
    report_ = fds[0];
  }

  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (report_ >= 0) close(report_);
  }

  // The next line the child reports, or "(none)" when none comes in time.
  // The child's screen output is drained meanwhile so that it never blocks.
  std::string NextReport(int timeoutMs) {
    std::string line;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
      struct pollfd p[2] = {{master_, POLLIN, 0}, {report_, POLLIN, 0}};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (poll(p, 2, static_cast<int>(left.count()) + 1) <= 0) continue;
      if (p[0].revents & POLLIN) ReadOutput();
      if (p[1].revents & (POLLIN | POLLHUP)) {
        // The query was written before the report, but the pty may pass it
        // on later: answer it first, as a terminal would have by then.
        const auto answerBy = Clock::now() + std::chrono::seconds(2);
        while (!answers_.empty() && Clock::now() < answerBy) {
          struct pollfd m = {master_, POLLIN, 0};
          if (poll(&m, 1, 50) > 0) ReadOutput();
        }
        char c;
        while (read(report_, &c, 1) == 1) {
          if (c == '\n') return line;
          line += c;
        }
        return "(closed)";
      }
    }
    return "(none)";
  }

  // What the child wrote so far; a query asked for is answered as it shows.
  void ReadOutput() {
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
    AnswerWhatWasAsked();
  }
  // The answers in turn, each once its query has been written since the last.
  void AnswerWhatWasAsked() {
    while (!answers_.empty()) {
      const std::size_t at = output_.find(answers_.front().first, answeredUpTo_);
      if (at == std::string::npos) return;
      answeredUpTo_ = at + answers_.front().first.size();
      Type(answers_.front().second);
      answers_.pop_front();
    }
  }
  void Type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  static void Report(int fd, const std::string& text) {
    const std::string line = text + "\n";
    [[maybe_unused]] auto n = write(fd, line.data(), line.size());
  }
  static std::string Hex(const std::string& key) {
    std::string out;
    for (unsigned char c : key) out += std::to_string(c) + ".";
    return out;
  }

  // Everything the child wrote to the terminal until it has ended.
  std::string OutputOfTheWholeRun() {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      struct pollfd p = {master_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) {
        if (waitpid(child_, nullptr, WNOHANG) == child_) {
          child_ = -1;
          break;
        }
        continue;
      }
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;  // the child and its terminal are gone
      output_.append(buffer, static_cast<std::size_t>(n));
      AnswerWhatWasAsked();
    }
    return output_;
  }
  // Answers the child's next `query` (after those asked for before), as a
  // terminal would.
  void AnswerWhenAsked(const std::string& query, const std::string& answer) { answers_.push_back({query, answer}); }
  // Ready for the next child.
  void EndRun() {
    TearDown();
    child_ = master_ = report_ = -1;
    output_.clear();
    answers_.clear();
    answeredUpTo_ = 0;
  }

  std::string output_;
  std::deque<std::pair<std::string, std::string>> answers_;
  std::size_t answeredUpTo_ = 0;
  int erase_ = -1;  // the tty's erase character at start, -1 as forkpty sets it
  pid_t child_ = -1;
  int master_ = -1;
  int report_ = -1;
};

TEST_F(HostOnPty, ReadThatNeverWaitsSeesEscAndOtherwiseReturnsAtOnce) {
  Start(80, 25, [](platform::HostBase& host, int report) {
    const auto start = Clock::now();
    const std::string none = host.PollKeyNow();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    Report(report, "empty:" + Hex(none) + (ms < 1000 ? " fast" : " slow"));
    // Keys typed from now on are found by the reads between two lines.
    for (const char* expected : {"27.", "0.34.", "120."}) {
      std::string key;
      for (int i = 0; i < 4000 && key.empty(); ++i) {
        key = host.PollKeyNow();
        if (key.empty()) usleep(1000);
      }
      Report(report, Hex(key) == expected ? "ok" : "got " + Hex(key));
    }
    return 0;
  });
  EXPECT_EQ(NextReport(10000), "empty: fast");
  Type("\x1b");
  EXPECT_EQ(NextReport(10000), "ok") << "Esc";
  Type("\x1bg");
  EXPECT_EQ(NextReport(10000), "ok") << "Alt-G";
  Type("x");
  EXPECT_EQ(NextReport(10000), "ok") << "x";
}

TEST_F(HostOnPty, ReadThatNeverWaitsHoldsWhileTheTerminalIsTooSmall) {
  Start(60, 20, [](platform::HostBase& host, int report) {
    Report(report, "started");
    Report(report, "returned:" + Hex(host.PollKeyNow()));
    return 0;
  });
  ASSERT_EQ(NextReport(10000), "started");
  EXPECT_EQ(NextReport(300), "(none)") << "the read went on while the screen did not fit";
  struct winsize ws = {};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &ws), 0);
  EXPECT_EQ(NextReport(10000), "returned:");
}

TEST_F(HostOnPty, ATerminalThatGoesAwayWithoutASignalEndsTheInputAndNeverSpins) {
  Start(80, 25, [](platform::HostBase& host, int report) {
    // Blocked, the hang-up signal never arrives: only the read can tell.
    sigset_t hangup;
    sigemptyset(&hangup);
    sigaddset(&hangup, SIGHUP);
    sigprocmask(SIG_BLOCK, &hangup, nullptr);
    Report(report, "started");
    int polls = 0;
    try {
      for (; polls < 1000; ++polls) host.PollKey();
    } catch (const platform::InputClosed&) {
      Report(report, polls < 3 ? "closed" : "closed after " + std::to_string(polls) + " polls");
      return 0;
    }
    Report(report, "still polling");
    return 0;
  });
  ASSERT_EQ(NextReport(10000), "started");
  close(master_);
  master_ = -1;
  EXPECT_EQ(NextReport(10000), "closed");
}

// SIGTERM is acted on at the next key read; asked again, an editor that has
// not read a key for a second is taken to be stuck and ends by the signal,
// while a quick repeat is ignored so the letter can still be written.
TEST_F(HostOnPty, ASecondSigtermEndsAStuckEditorButNotOneAboutToEnd) {
  for (const bool stuck : {false, true}) {
    Start(80, 25, [](platform::HostBase& host, int report) {
      Report(report, "started");
      // Busy for a while, not reading keys, signals or not.
      const auto until = Clock::now() + std::chrono::milliseconds(2500);
      while (Clock::now() < until) usleep(10000);
      try {
        host.WaitKey();
      } catch (const platform::InputClosed&) {
        Report(report, "ended through the key read");
      }
      return 0;
    });
    ASSERT_EQ(NextReport(10000), "started");
    kill(child_, SIGTERM);
    if (stuck) usleep(1500000);
    kill(child_, SIGTERM);
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    pid_t done = 0;
    while (done == 0 && Clock::now() < deadline) {
      NextReport(50);
      done = waitpid(child_, &status, WNOHANG);
    }
    ASSERT_EQ(done, child_) << (stuck ? "stuck" : "quick repeat");
    child_ = -1;
    if (stuck) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "a stuck editor lived on";
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a quick repeat ended the editor";
    }
    close(master_);
    close(report_);
    master_ = report_ = -1;
  }
}

// Everything switched on at start is off again afterwards: at exit, on a
// fatal signal and before an exec.
std::size_t After(const std::string& text, const std::string& what, std::size_t from) {
  const std::size_t at = text.find(what, from);
  return at == std::string::npos ? at : at + what.size();
}

TEST_F(HostOnPty, ModesAreOnWhileTheEditorRunsAndOffAtExitSignalAndExec) {
  struct Case {
    const char* how;
    int (*body)(platform::HostBase&, int);
  };
  // The editor names its text colours at start; the first read shows the screen.
  const Case cases[] = {
      {"exit", [](platform::HostBase& host, int) {
         host.UseTextColours(15, 1);
         host.PollKeyNow();
         return 0;
       }},
      {"signal", [](platform::HostBase& host, int) {
         host.UseTextColours(15, 1);
         host.PollKeyNow();
         raise(SIGSEGV);
         return 0;
       }},
      {"exec", [](platform::HostBase& host, int) {
         host.UseTextColours(15, 1);
         host.PollKeyNow();
         host.StartProgram("true");
         return 3;
       }},
  };
  // Alternate screen, application keys; meta sends Esc (xterm), bracketed
  // paste and the mouse, each in a DECSET of its own; the cursor colour.
  const std::pair<std::string, std::string> modes[] = {
      {"\x1b[?1049h", "\x1b[?1049l"}, {"\x1b[?1h", "\x1b[?1l"},       {"\x1b[?1036h", "\x1b[?1036l"},
      {"\x1b[?2004h", "\x1b[?2004l"}, {"\x1b[?1000h", "\x1b[?1000l"}, {"\x1b[?1006h", "\x1b[?1006l"},
      {"\x1b]12;", "\x1b]112\x07"},
  };
  for (const auto& c : cases) {
    Start(80, 25, c.body, "xterm-256color", {{"XTERM_VERSION", "XTerm(379)"}});
    const std::string out = OutputOfTheWholeRun();
    for (const auto& [on, off] : modes) {
      const std::size_t at = After(out, on, 0);
      ASSERT_NE(at, std::string::npos) << c.how << ": never on: " << on.substr(1);
      EXPECT_NE(After(out, off, at), std::string::npos) << c.how << ": left on: " << on.substr(1);
    }
    EndRun();
  }
}

// QUARLO_MOUSE=off leaves the mouse to the terminal; GNU screen keeps it
// unless QUARLO_MOUSE=on, as screen holds a lone Esc while the mouse is on.
TEST_F(HostOnPty, TheMouseIsTakenOnlyWhereItIsWanted) {
  struct Case {
    const char* what;
    const char* term;
    Environment environment;
    bool mouse;
  };
  const Case cases[] = {
      {"QUARLO_MOUSE=off", "xterm-256color", {{"QUARLO_MOUSE", "off"}}, false},
      {"screen", "screen", {{"STY", "1234.pts-0.host"}}, false},
      {"screen, QUARLO_MOUSE=on", "screen", {{"STY", "1234.pts-0.host"}, {"QUARLO_MOUSE", "on"}}, true},
      {"tmux", "tmux-256color", {{"TMUX", "/nonexistent/tmux,1,0"}}, true},
  };
  for (const auto& c : cases) {
    Start(80, 25, [](platform::HostBase& host, int) { host.PollKeyNow(); return 0; }, c.term, c.environment);
    const std::string out = OutputOfTheWholeRun();
    EXPECT_NE(out.find("\x1b[?2004h"), std::string::npos) << c.what;
    EXPECT_EQ(out.find("\x1b[?1000h\x1b[?1006h") != std::string::npos, c.mouse) << c.what;
    EXPECT_EQ(out.find("\x1b[?1000l\x1b[?1006l") != std::string::npos, c.mouse) << c.what;
    EndRun();
  }
}

// "Meta sends Esc": xterm is asked before QUARLO sets it, and a terminal
// that had it on keeps it on after QUARLO; one that had it off, or never
// says, gets it switched off again. A terminal not known to be xterm gets
// it only when it says it has the mode, and DECRQM only when its DA1 answer
// claims VT320 or later (Konsole drops what it does not know; qterminal and
// zutty print DECRQM's "p").
TEST_F(HostOnPty, MetaSendsEscIsSetOnlyWhereTheTerminalTakesItAndLeftAsItHadIt) {
  struct Case {
    const char* what;
    bool xterm;
    const char* da1;           // the answer to the first DA1
    const char* metaAnswer;    // to the DECRQM for 1036, "" none
    bool asked;                // DECRQM goes out
    bool set;                  // 1036 is switched on
    bool reset;                // ... and off at the end
  };
  const Case cases[] = {
      {"xterm, on before", true, "\x1b[?64;1;2c", "\x1b[?1036;1$y", true, true, false},
      {"xterm, off before", true, "\x1b[?64;1;2c", "\x1b[?1036;2$y", true, true, true},
      {"xterm, no answer", true, "\x1b[?64;1;2c", "", true, true, true},
      {"Konsole", false, "\x1b[?62c", "", false, false, false},
      {"qterminal", false, "\x1b[?1;2c", "", false, false, false},
      {"VT500 class, mode off", false, "\x1b[?65;1;9c", "\x1b[?1036;2$y", true, true, true},
      {"VT500 class, mode unknown", false, "\x1b[?65;1;9c", "\x1b[?1036;0$y", true, false, false},
  };
  for (const Case& c : cases) {
    if (c.xterm) {
      AnswerWhenAsked("\x1b[c", std::string(c.metaAnswer) + c.da1);
    } else {
      AnswerWhenAsked("\x1b[c", c.da1);
      if (c.asked) AnswerWhenAsked("\x1b[c", std::string(c.metaAnswer) + "\x1b[?65;1;9c");
    }
    const Environment environment = c.xterm ? Environment{{"XTERM_VERSION", "XTerm(379)"}} : Environment{};
    Start(80, 25, [](platform::HostBase& host, int report) {
      Report(report, "started");
      host.WaitKey();
      return 0;
    }, "xterm-256color", environment);
    ASSERT_EQ(NextReport(10000), "started");
    Type("x");
    const std::string out = OutputOfTheWholeRun();
    const std::size_t asked = out.find("\x1b[?1036$p");
    const std::size_t set = out.find("\x1b[?1036h");
    EXPECT_EQ(asked != std::string::npos, c.asked) << c.what;
    EXPECT_EQ(out.find("$p") != std::string::npos, c.asked) << c.what << ": a DECRQM went out";
    EXPECT_EQ(set != std::string::npos, c.set) << c.what;
    if (c.set) {
      EXPECT_LT(asked, set) << c.what << ": asked after it was set";
    }
    EXPECT_EQ(out.find("\x1b[?1036l") != std::string::npos, c.reset) << c.what;
    EXPECT_EQ(out.find("\x1b[?1036;"), std::string::npos) << c.what << ": modes in one DECSET";
    EXPECT_NE(After(out, "\x1b[?2004l", out.find("\x1b[?2004h")), std::string::npos) << c.what;
    EndRun();
  }
}

// The DECRQM questions asked once the first screen is out may print a
// letter where the terminal only claims to read them (zutty answers DA1 as
// a VT420): the screen is drawn again after them.
TEST_F(HostOnPty, TheScreenIsDrawnAgainAfterTheLateQuestions) {
  AnswerWhenAsked("\x1b[c", "\x1b[?64;1;9c");
  AnswerWhenAsked("\x1b[c", "\x1b[?64;1;9c");
  Start(80, 25, [](platform::HostBase& host, int report) {
    host.Print("Hello there");
    Report(report, "started");
    host.WaitKey();
    return 0;
  });
  ASSERT_EQ(NextReport(10000), "started");
  Type("x");
  const std::string out = OutputOfTheWholeRun();
  const std::size_t asked = out.find("\x1b[?1036$p");
  ASSERT_NE(asked, std::string::npos);
  EXPECT_NE(out.find("Hello there"), std::string::npos);
  EXPECT_NE(out.find("Hello there", asked), std::string::npos) << "not drawn again after the questions";
}

// The cursor colour goes only where the terminal takes it: terminfo's Cs
// and Cr (tmux), OSC 12 for xterm, nothing for screen or the console; it
// follows the text colours the editor names.
TEST_F(HostOnPty, TheCursorColourIsSetOnlyWhereTheTerminalTakesIt) {
  struct Case {
    const char* term;
    const char* set;  // "" where nothing may be sent
    const char* reset;
  };
  const Case cases[] = {
      {"xterm-256color", "\x1b]12;#ffff55\x07", "\x1b]112\x07"},
      {"tmux-256color", "\x1b]12;#ffff55\x07", "\x1b]112\x07"},
      {"screen", "", ""},
      {"linux", "", ""},
  };
  for (const auto& c : cases) {
    Start(80, 25, [](platform::HostBase& host, int) {
      host.UseTextColours(14, 1);  // yellow on blue: a yellow cursor
      host.PollKeyNow();
      return 0;
    }, c.term);
    const std::string out = OutputOfTheWholeRun();
    if (*c.set == '\0') {
      EXPECT_EQ(out.find("\x1b]12"), std::string::npos) << c.term;
      EXPECT_EQ(out.find("\x1b]112"), std::string::npos) << c.term;
    } else {
      const std::size_t set = After(out, c.set, 0);
      EXPECT_NE(set, std::string::npos) << c.term;
      EXPECT_NE(After(out, c.reset, set), std::string::npos) << c.term;
    }
    EndRun();
  }
}

// Where the terminal answers the kitty keyboard query, the protocol is
// switched on (and off at exit) and the keys bring the lock state; where it
// answers only DA1, the lock bits stay clear and nothing is pushed.
TEST_F(HostOnPty, KittyKeyboardProtocolBringsTheLockKeys) {
  for (const bool kitty : {true, false}) {
    AnswerWhenAsked("\x1b[c", kitty ? "\x1b[?1u\x1b[?62c" : "\x1b[?62c");
    Start(80, 25, [](platform::HostBase& host, int report) {
      Report(report, "started");
      const std::string key = host.WaitKey();
      const int flags = host.KeyboardFlags();
      Report(report, Hex(key) + ((flags & platform::kCapsLockFlag) ? " caps" : "") +
                         ((flags & platform::kNumLockFlag) ? " num" : ""));
      return 0;
    });
    ASSERT_EQ(NextReport(10000), "started");
    Type(kitty ? "\x1b[97;65;65u" : "A");  // Caps Lock on, "a" typed
    EXPECT_EQ(NextReport(10000), kitty ? "65. caps" : "65.") << (kitty ? "kitty" : "xterm");
    const std::string out = OutputOfTheWholeRun();
    const std::size_t pushed = After(out, "\x1b[>25u", 0);
    if (kitty) {
      EXPECT_NE(pushed, std::string::npos);
      EXPECT_NE(After(out, "\x1b[<u", pushed), std::string::npos) << "left on";
    } else {
      EXPECT_EQ(pushed, std::string::npos);
    }
    EndRun();
  }
}

// Backspace is the key the tty's erase character names, whatever terminfo
// says (xterm-256color says DEL); the other byte is Ctrl-Backspace.
TEST_F(HostOnPty, BackspaceFollowsTheTtysEraseCharacter) {
  for (const int erase : {8, 127}) {
    erase_ = erase;
    Start(80, 25, [](platform::HostBase& host, int report) {
      Report(report, "started");
      std::string keys;
      for (int i = 0; i < 2; ++i) keys += host.WaitKey();
      Report(report, Hex(keys));
      return 0;
    });
    ASSERT_EQ(NextReport(10000), "started");
    Type("\b\x7f");
    EXPECT_EQ(NextReport(10000), erase == 8 ? "8.127." : "127.8.") << "erase " << erase;
    EndRun();
  }
}

// A paste typed into the terminal: whole to the event read, as characters
// to the key reads; a click to the event read only.
TEST_F(HostOnPty, PastesAndClicksReachTheEventReads) {
  Start(80, 25, [](platform::HostBase& host, int report) {
    Report(report, "started");
    const platform::InputEvent paste = host.WaitEvent();
    Report(report, paste.kind == platform::InputEvent::Kind::kPaste ? "paste:" + paste.text : "no paste");
    const platform::InputEvent click = host.WaitEvent();
    Report(report, click.kind == platform::InputEvent::Kind::kMouse
                       ? "click:" + std::to_string(click.mouse.row) + "," + std::to_string(click.mouse.column)
                       : "no click");
    std::string keys;
    for (int i = 0; i < 3; ++i) keys += host.WaitKey();
    Report(report, "keys:" + Hex(keys));
    return 0;
  });
  ASSERT_EQ(NextReport(10000), "started");
  Type("\x1b[200~a\xe2\x80\x9d" "b\x1b[201~");
  EXPECT_EQ(NextReport(10000), "paste:a\"b");
  Type("\x1b[<0;7;3M");
  EXPECT_EQ(NextReport(10000), "click:3,7");
  Type("\x1b[<0;7;3M\x1b[200~x\ny\x1b[201~a\rb");
  EXPECT_EQ(NextReport(10000), "keys:97.13.98.") << "the key reads take neither the click nor the paste";
}

}  // namespace

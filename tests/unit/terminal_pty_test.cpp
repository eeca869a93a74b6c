// The terminal host on a real pseudo-terminal: the read that never waits,
// as a print run uses it between lines. The host runs in a child process
// whose terminal is the pty; it reports what its reads returned on a pipe.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/terminal/terminal_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

class HostOnPty : public ::testing::Test {
 protected:
  // Starts `body` in a child on a pty of the given size; the body's return
  // value is the child's exit status.
  void Start(int columns, int rows, std::function<int(platform::HostBase&, int report)> body) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    struct winsize ws = {};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    child_ = forkpty(&master_, nullptr, nullptr, &ws);
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      close(fds[0]);
      setenv("TERM", "xterm-256color", 1);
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
      char buffer[4096];
      if (p[0].revents & POLLIN) [[maybe_unused]] auto n = read(master_, buffer, sizeof buffer);
      if (p[1].revents & (POLLIN | POLLHUP)) {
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

}  // namespace

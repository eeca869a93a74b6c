// The real program on a pseudo-terminal that stops reading its output, as a
// stalled ssh does: a hang-up still writes the recovery file and ends it
// within a second.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Reads what the program wrote for `ms` milliseconds, as a terminal would.
void Drain(int master, int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  char buffer[4096];
  while (Clock::now() < until) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0 && read(master, buffer, sizeof buffer) <= 0) return;
  }
}

TEST(StalledTerminal, AHangUpWritesTheRecoveryFileAndEndsWithinASecond) {
  char pattern[] = "/tmp/quarlo-stalled.XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  {
    std::ofstream letter(dir / "LONG.LTR", std::ios::binary);
    for (int i = 1; i <= 300; ++i) letter << "Line " << i << " of a letter long enough to page through\r\n";
  }
  struct winsize size = {};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(98);
    setenv("TERM", "xterm-256color", 1);
    setenv("HOME", dir.c_str(), 1);
    for (const char* name : {"TMUX", "STY", "XTERM_VERSION", "QUARLO_PRINTER"}) unsetenv(name);
    execl(QUARLO_BINARY, "quarlo", "LONG.LTR", static_cast<char*>(nullptr));
    _exit(99);
  }
  const auto type = [&](const std::string& keys) {
    ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  };
  Drain(master, 1500);
  type("\x1b");  // out of the menu into the letter
  Drain(master, 500);
  type("changed ");
  Drain(master, 500);

  // The terminal reads no more; each page is a screenful to send.
  for (int i = 0; i < 300; ++i) type("\x1b[6~\x1b[5~");
  usleep(1000 * 1000);
  ASSERT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the program is still there, its output stuck";

  const auto hungUp = Clock::now();
  kill(child, SIGHUP);
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(child, &status, WNOHANG)) == 0 && Clock::now() - hungUp < std::chrono::seconds(5))
    usleep(10000);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - hungUp).count();
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  close(master);
  EXPECT_EQ(ended, child) << "still running " << took << " ms after the hang-up";
  EXPECT_LE(took, 1000);
  EXPECT_TRUE(fs::exists(dir / "QUARLO.SAV")) << "no recovery file";
  fs::remove_all(dir);
}

}  // namespace

// The escape-time advice asks the tmux found on PATH; here a stand-in that
// answers what the test says.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/terminal/tmux_advice.h"

namespace {

class FakeTmux {
 public:
  // A `tmux` that prints `answer` for "show -sv escape-time".
  explicit FakeTmux(const std::string& answer) {
    char pattern[] = "/tmp/quarlo-tmux-test.XXXXXX";
    dir_ = mkdtemp(pattern);
    const std::string script = dir_ + "/tmux";
    std::ofstream(script) << "#!/bin/sh\n[ \"$*\" = \"show -sv escape-time\" ] && printf '%s\\n' '" << answer
                          << "'\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (dir_ + ":" + oldPath_).c_str(), 1);
  }
  ~FakeTmux() {
    setenv("PATH", oldPath_.c_str(), 1);
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }

 private:
  std::string dir_, oldPath_;
};

TEST(TmuxAdvice, ALongEscapeTimeInsideTmuxIsReported) {
  const char* inside = "/tmp/tmux-0/default,1234,0";
  struct Case {
    const char* answer;
    const char* tmuxVariable;
    bool advised;
  };
  const Case cases[] = {
      {"500", inside, true},  {"101", inside, true},   {"100", inside, false},
      {"10", inside, false},  {"garbage", inside, false}, {"500", nullptr, false},
      {"500", "", false},
  };
  for (const auto& c : cases) {
    FakeTmux tmux(c.answer);
    const std::string advice = platform::tmux::EscapeTimeAdvice(c.tmuxVariable);
    EXPECT_EQ(!advice.empty(), c.advised) << c.answer << " " << (c.tmuxVariable ? c.tmuxVariable : "(unset)");
    if (c.advised) {
      EXPECT_NE(advice.find(std::string(c.answer) + " ms"), std::string::npos) << advice;
      EXPECT_NE(advice.find("set -sg escape-time 10"), std::string::npos) << advice;
      EXPECT_LE(advice.size(), 80u) << "row 25 holds 80 characters";
    }
  }
}

TEST(TmuxAdvice, NoTmuxToAskMeansNoAdvice) {
  const char* path = std::getenv("PATH");
  const std::string old = path ? path : "";
  setenv("PATH", "/nonexistent", 1);
  EXPECT_EQ(platform::tmux::EscapeTimeAdvice("/tmp/tmux-0/default,1,0"), "");
  setenv("PATH", old.c_str(), 1);
}

}  // namespace

// The escape-time advice: what each answer of tmux calls for, and the
// question itself put to a stand-in `tmux` found first on PATH.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/terminal/tmux_advice.h"

namespace {

using platform::tmux::AdviceForEscapeTime;
using platform::tmux::EscapeTimeQuery;

constexpr const char* kInsideTmux = "/tmp/tmux-0/default,1234,0";

TEST(TmuxAdvice, OnlyAnEscapeTimeAbove100MsIsReported) {
  struct Case {
    const char* answer;
    bool advised;
  };
  // 100 is the last value passed over in silence and 101 the first one reported; an answer without
  // a number, or an empty one, gives no advice.
  const Case cases[] = {{"500\n", true}, {"101\n", true}, {"100\n", false},
                        {"10\n", false}, {"garbage\n", false}, {"", false}};
  for (const auto& c : cases) {
    const std::string advice = AdviceForEscapeTime(c.answer);
    EXPECT_EQ(!advice.empty(), c.advised) << c.answer;
    if (!c.advised) continue;
    // Both advised answers have three digits, so taking three characters just drops the newline.
    EXPECT_NE(advice.find(std::string(c.answer, 3) + " ms"), std::string::npos) << advice;
    EXPECT_NE(advice.find("set -sg escape-time 10"), std::string::npos) << advice;
    EXPECT_LE(advice.size(), 80u) << "row 25 holds 80 characters";
  }
}

// The script is found through PATH only while this object lives, so it has to be created before
// the query is started.
class FakeTmux {
 public:
  // A `tmux` that runs `body` for "show -sv escape-time".
  explicit FakeTmux(const std::string& body) {
    char pattern[] = "/tmp/quarlo-tmux-test.XXXXXX";
    dir_ = mkdtemp(pattern);
    const std::string script = dir_ + "/tmux";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable and run.
    std::ofstream(script) << "#!/bin/sh\n[ \"$*\" = \"show -sv escape-time\" ] || exit 1\n" << body << "\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    // The old PATH stays behind the new directory because the script bodies still need to find
    // sleep.
    setenv("PATH", (dir_ + ":" + oldPath_).c_str(), 1);
  }
  ~FakeTmux() {
    setenv("PATH", oldPath_.c_str(), 1);
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }

 private:
  std::string dir_, oldPath_;
};

// Polls the query as the terminal's input wait does, for up to 5 s.
std::optional<std::string> AnswerOf(EscapeTimeQuery& query) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    struct pollfd p = {query.fd(), POLLIN, 0};
    poll(&p, 1, 100);
    if (auto advice = query.Read()) return advice;
  }
  return std::nullopt;
}

TEST(TmuxAdvice, TheQueryAnswersWithoutHoldingUpTheCaller) {
  // The 0.3 s delay leaves room for the check below: Start and the first Read must both be over
  // within 200 ms, before any answer exists.
  FakeTmux tmux("sleep 0.3; echo 500");
  const auto started = std::chrono::steady_clock::now();
  std::optional<EscapeTimeQuery> query = EscapeTimeQuery::Start(kInsideTmux);
  ASSERT_TRUE(query);
  EXPECT_FALSE(query->Read()) << "nothing yet: tmux is still answering";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
  const std::optional<std::string> advice = AnswerOf(*query);
  ASSERT_TRUE(advice);
  EXPECT_NE(advice->find("500 ms"), std::string::npos) << *advice;
}

TEST(TmuxAdvice, NoQueryOutsideTmuxOrWithoutATmuxToAsk) {
  {
    // This tmux would answer, so only the null or empty argument can be the reason for no query.
    FakeTmux tmux("echo 500");
    EXPECT_FALSE(EscapeTimeQuery::Start(nullptr));
    EXPECT_FALSE(EscapeTimeQuery::Start(""));
  }
  const char* path = std::getenv("PATH");
  const std::string old = path ? path : "";
  setenv("PATH", "/nonexistent", 1);
  const bool started = EscapeTimeQuery::Start(kInsideTmux).has_value();
  setenv("PATH", old.c_str(), 1);
  EXPECT_FALSE(started);
}

TEST(TmuxAdvice, AQueryGivenUpEndsATmuxThatNeverAnswers) {
  // With exec the sleep takes over the shell's process, so ending that one process leaves no sleep
  // behind.
  FakeTmux tmux("exec sleep 60");
  const auto started = std::chrono::steady_clock::now();
  {
    std::optional<EscapeTimeQuery> query = EscapeTimeQuery::Start(kInsideTmux);
    ASSERT_TRUE(query);
  }
  // The time includes the query's destructor, which ran at the end of the block; waiting for the
  // script there would take 60 s.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

}  // namespace

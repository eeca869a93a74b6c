// The advice inside tmux: what each answer of tmux (escape-time, the
// client's terminal) calls for, and the question itself put to a stand-in
// `tmux` found first on PATH.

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

using platform::tmux::AdviceFor;
using platform::tmux::AdviceForEscapeTime;
using platform::tmux::Query;

// Has the shape tmux gives its TMUX variable: socket path, server pid, session number. The scripts
// of FakeTmux never look at it, so no server has to exist at that path.
constexpr const char* kInsideTmux = "/tmp/tmux-0/default,1234,0";

TEST(TmuxAdvice, OnlyAnEscapeTimeAbove100MsIsReported) {
  struct Case {
    const char* answer;
    bool advised;
  };
  // The limit itself is still accepted: 101 is advised on, 100 is not. Text that is no number, or
  // no text at all, gives no advice rather than an error.
  const Case cases[] = {{"500\n", true}, {"101\n", true}, {"100\n", false},
                        {"10\n", false}, {"garbage\n", false}, {"", false}};
  for (const auto& c : cases) {
    const std::string advice = AdviceForEscapeTime(c.answer);
    EXPECT_EQ(!advice.empty(), c.advised) << c.answer;
    if (!c.advised) continue;
    // Both advised answers have three digits, so the first three characters are the number without
    // its newline: "500\n" becomes "500 ms". A case with four digits would need another cut.
    EXPECT_NE(advice.find(std::string(c.answer, 3) + " ms"), std::string::npos) << advice;
    EXPECT_NE(advice.find("set -sg escape-time 10"), std::string::npos) << advice;
    EXPECT_LE(advice.size(), 80u) << "row 25 holds 80 characters";
  }
}

// An xterm outside sends Alt as 8-bit characters, which no request through
// tmux can change: that is said first. Other terminals send Esc already.
TEST(TmuxAdvice, AnXtermOutsideIsToldHowToGetItsAltKeysBack) {
  struct Case {
    const char* answer;
    const char* advice;  // "" none; else how it starts
  };
  // Fields are separated by tabs in the order of the query: escape-time, client_termtype,
  // client_termname. The second case has both troubles, 500 ms and an xterm, and expects the xterm
  // advice.
  const Case cases[] = {
      {"10\tXTerm(379)\txterm-256color\n", "xterm under tmux: Alt needs XTerm*metaSendsEscape: true"},
      {"500\tXTerm(379)\txterm\n", "xterm under tmux:"},
      {"10\t\txterm\n", "xterm under tmux:"},               // no version reported: by TERM
      {"10\tVTE(7006)\txterm-256color\n", ""},             // GNOME Terminal calls itself xterm-256color
      {"10\t\trxvt-unicode-256color\n", ""},
      {"500\tkitty(0.26.5)\txterm-kitty\n", "tmux escape-time is 500 ms"},
      {"500\n", "tmux escape-time is 500 ms"},              // an old tmux without the client's fields
  };
  for (const auto& c : cases) {
    const std::string advice = AdviceFor(c.answer);
    // Only as many characters are compared as the expectation has. An expected "" therefore
    // matches whatever comes back, and the check after this one is what catches advice where none
    // is due.
    EXPECT_EQ(advice.substr(0, std::string(c.advice).size()), c.advice) << c.answer;
    EXPECT_EQ(advice.empty(), *c.advice == '\0') << c.answer;
    EXPECT_LE(advice.size(), 80u) << "row 25 holds 80 characters";
  }
  // With this name the sentence fills the row exactly, so one more character in the wording would
  // no longer fit.
  EXPECT_EQ(platform::tmux::AdviceForAltUnder("screen").size(), 80u);
}

// Changes PATH for the whole process while it lives, so it has to be constructed before
// Query::Start and outlive the start of the client. The destructor puts the old PATH back and
// removes the directory.
class FakeTmux {
 public:
  // A `tmux` that runs `body` when asked for escape-time and the client's terminal.
  explicit FakeTmux(const std::string& body) {
    char pattern[] = "/tmp/quarlo-tmux-test.XXXXXX";
    dir_ = mkdtemp(pattern);
    const std::string script = dir_ + "/tmux";
    // The stream is a temporary, so the script is written out and closed when this statement ends;
    // running a file still open for writing can fail as busy. The script exits with 1 unless its
    // arguments are exactly this format, tabs included, so a change to the query's format has to
    // be made here too.
    std::ofstream(script) << "#!/bin/sh\n"
                          "[ \"$*\" = \"display -p #{escape-time}\t#{client_termtype}\t#{client_termname}\" ] || exit 1\n" << body << "\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    // The old PATH stays behind the new directory because the bodies still need the real sleep and
    // yes.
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
std::optional<std::string> AnswerOf(Query& query) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    struct pollfd p = {query.fd(), POLLIN, 0};
    poll(&p, 1, 100);
    // An empty optional means no answer yet, while an optional holding "" is a finished query
    // without advice. Testing the optional and not the string keeps the two apart.
    if (auto advice = query.Read()) return advice;
  }
  return std::nullopt;
}

TEST(TmuxAdvice, TheQueryAnswersWithoutHoldingUpTheCaller) {
  // The pause is longer than the 200 ms allowed below, so a Start or a first Read that waited for
  // tmux would fail the time check.
  FakeTmux tmux("sleep 0.3; echo 500");
  const auto started = std::chrono::steady_clock::now();
  std::optional<Query> query = Query::Start(kInsideTmux);
  ASSERT_TRUE(query);
  EXPECT_FALSE(query->Read()) << "nothing yet: tmux is still answering";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
  const std::optional<std::string> advice = AnswerOf(*query);
  ASSERT_TRUE(advice);
  EXPECT_NE(advice->find("500 ms"), std::string::npos) << *advice;
}

TEST(TmuxAdvice, NoQueryOutsideTmuxOrWithoutATmuxToAsk) {
  {
    // This tmux would answer, so the refusals come from the argument alone.
    FakeTmux tmux("echo 500");
    EXPECT_FALSE(Query::Start(nullptr));
    EXPECT_FALSE(Query::Start(""));
  }
  const char* path = std::getenv("PATH");
  const std::string old = path ? path : "";
  setenv("PATH", "/nonexistent", 1);
  // The optional is reduced to a bool at once, so a query that did start would be destroyed here,
  // before PATH is restored.
  const bool started = Query::Start(kInsideTmux).has_value();
  setenv("PATH", old.c_str(), 1);
  EXPECT_FALSE(started);
}

TEST(TmuxAdvice, AQueryGivenUpEndsATmuxThatNeverAnswers) {
  FakeTmux tmux("exec sleep 60");
  const auto started = std::chrono::steady_clock::now();
  {
    // The query is destroyed at the end of this block, and the time is taken after that. A
    // destructor that waited for the client to finish by itself would need 60 s and miss the
    // limit.
    std::optional<Query> query = Query::Start(kInsideTmux);
    ASSERT_TRUE(query);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Whether a process is still there (a zombie counts as gone).
bool Runs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The command name stands in parentheses and may hold blanks or a ')' of its own, so the last
  // ')' is the one to find. In "123 (sleep) S 1" it is at index 10 and the state letter at 12. For
  // a process that is gone the file does not open, the line stays empty and the result is false.
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && line.size() > close + 2 && line[close + 2] != 'Z';
}

TEST(TmuxAdvice, AClientThatWritesWithoutEndOrNeverAnswersIsEndedWithItsChildrenWithinTheDeadline) {
  struct Case {
    const char* name;
    const char* body;  // the stand-in's child writes its pid to ./child first
  };
  // The shell starts a background child, notes its pid from $!, and then becomes the client itself
  // through exec. That leaves two processes, and ending only the client would leave the first
  // sleep running.
  const Case cases[] = {
      {"writes without end", "sleep 60 & echo $! >\"$CHILD\"; exec yes 9999"},
      {"never answers", "sleep 60 & echo $! >\"$CHILD\"; exec sleep 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char pattern[] = "/tmp/quarlo-tmux-child.XXXXXX";
    const std::string dir = mkdtemp(pattern);
    // The script finds the file through its inherited environment, so this has to be set before
    // the query starts.
    setenv("CHILD", (dir + "/child").c_str(), 1);
    FakeTmux tmux(c.body);
    const auto started = std::chrono::steady_clock::now();
    std::optional<Query> query = Query::Start(kInsideTmux);
    ASSERT_TRUE(query);
    std::optional<std::string> advice;
    int reads = 0;
    while (!advice && std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
      struct pollfd p = {query->fd(), POLLIN, 0};
      // A negative timeout would make poll wait without end, so a deadline already passed is
      // turned into 0.
      poll(&p, 1, std::max(query->MillisecondsLeft(), 0));
      advice = query->Read();
      ++reads;
    }
    ASSERT_TRUE(advice);
    EXPECT_EQ(*advice, "");
    EXPECT_LE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
    // With yes the descriptor is readable nearly all the time, so poll returns at once; this
    // bounds how often the loop may go round before the query ends.
    EXPECT_LT(reads, 100) << "the reads did not spin";
    std::ifstream childFile(dir + "/child");
    pid_t child = 0;
    childFile >> child;
    ASSERT_GT(child, 0);
    // A signal takes effect a little after it is sent, so the child gets 50 ms to go.
    usleep(50000);
    EXPECT_FALSE(Runs(child)) << "the client's own child is ended too";
    std::system(("rm -rf '" + dir + "'").c_str());
  }
}

}  // namespace

#include "platform/terminal/tmux_advice.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/printer_pipe.h"

namespace platform::tmux {
namespace {

constexpr const char kQuestion[] = "#{escape-time}\t#{client_termtype}\t#{client_termname}";
// tmux answers in a few milliseconds with a line of a few dozen bytes; a
// client that says more, or takes longer, is not answering and is ended.
constexpr std::size_t kLongestAnswer = 256;
constexpr auto kDeadline = std::chrono::seconds(2);

}  // namespace

std::string AdviceForEscapeTime(const std::string& answer) {
  const char* text = answer.c_str();
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  if (end == text || ms <= 100) return "";
  // Esc then a key within that time arrives as one Alt key. Row 25 holds 80.
  return "tmux escape-time is " + std::to_string(ms) + " ms: Esc+key may act as Alt (set -sg escape-time 10)";
}

std::string AdviceForAltUnder(const std::string& multiplexer) {
  return "xterm under " + multiplexer + ": Alt needs XTerm*metaSendsEscape: true (or Esc, then the key)";
}

bool ClientIsXterm(const std::string& termType, const std::string& termName) {
  if (!termType.empty()) return termType.compare(0, 6, "XTerm(") == 0;
  return termName.compare(0, 5, "xterm") == 0;
}

std::string AdviceFor(const std::string& answer) {
  std::vector<std::string> fields(1);
  for (const char c : answer) {
    if (c == '\t') fields.emplace_back();
    else if (c != '\n') fields.back() += c;
  }
  fields.resize(3);
  if (ClientIsXterm(fields[1], fields[2])) return AdviceForAltUnder("tmux");
  return AdviceForEscapeTime(fields[0]);
}

std::optional<Query> Query::Start(const char* tmuxVariable) {
  if (tmuxVariable == nullptr || *tmuxVariable == '\0') return std::nullopt;
  std::optional<Pipe> answer = OpenPipe(O_NONBLOCK);
  if (!answer) return std::nullopt;
  // The client must not read the keyboard or write over the screen.
  UniqueFd nothing(open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!nothing) return std::nullopt;
  // The write end is blocking in the client, as a program expects.
  fcntl(answer->writeEnd.get(), F_SETFL, 0);
  // A group of its own, so that ending it ends whatever it started.
  const printer::Spawned spawned = printer::SpawnFilter("tmux", {"tmux", "display", "-p", kQuestion},
                                                        nothing.get(), answer->writeEnd.get(), nothing.get(), true);
  if (spawned.error != 0) return std::nullopt;
  return Query(spawned.pid, std::move(answer->readEnd), Clock::now() + kDeadline);
}

Query::Query(Query&& other) noexcept
    : child_(std::exchange(other.child_, -1)),
      answer_(std::move(other.answer_)),
      text_(std::move(other.text_)),
      deadline_(other.deadline_) {}

// Swapped: the query given up goes with `other`.
Query& Query::operator=(Query&& other) noexcept {
  std::swap(child_, other.child_);
  std::swap(answer_, other.answer_);
  std::swap(text_, other.text_);
  std::swap(deadline_, other.deadline_);
  return *this;
}

Query::~Query() { End(); }

void Query::End() {
  answer_.Close();
  if (child_ < 0) return;
  printer::EndGroup(std::exchange(child_, -1));
}

int Query::MillisecondsLeft() const {
  if (child_ < 0) return -1;
  // Rounded up, so a wait of this long reaches the deadline: rounded down, the
  // last part of a millisecond would be waited for by polls that return at once.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

std::optional<std::string> Query::Read() {
  if (!answer_) return std::string();
  char buffer[64];
  while (text_.size() <= kLongestAnswer) {
    const ssize_t n = read(answer_.get(), buffer, sizeof buffer);
    if (n > 0) {
      text_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (Clock::now() < deadline_) return std::nullopt;
      End();  // no answer in time
      return std::string();
    }
    // The end of the answer; tmux ends with it.
    answer_.Close();
    printer::WaitForChild(std::exchange(child_, -1));
    return AdviceFor(text_);
  }
  End();  // more than an answer
  return std::string();
}

}  // namespace platform::tmux

#include "platform/terminal/tmux_advice.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/printer_pipe.h"

namespace platform::tmux {

std::string AdviceForEscapeTime(const std::string& answer) {
  const char* text = answer.c_str();
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  if (end == text || ms <= 100) return "";
  // Esc then a key within that time arrives as one Alt key. Row 25 holds 80.
  return "tmux escape-time is " + std::to_string(ms) + " ms: Esc+key may act as Alt (set -sg escape-time 10)";
}

std::optional<EscapeTimeQuery> EscapeTimeQuery::Start(const char* tmuxVariable) {
  if (tmuxVariable == nullptr || *tmuxVariable == '\0') return std::nullopt;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return std::nullopt;
  UniqueFd readEnd(ends[0]), writeEnd(ends[1]);
  // The client must not read the keyboard or write over the screen.
  UniqueFd nothing(open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!nothing) return std::nullopt;
  // The write end is blocking in the client, as a program expects.
  fcntl(writeEnd.get(), F_SETFL, 0);
  const printer::Spawned spawned = printer::SpawnFilter("tmux", {"tmux", "show", "-sv", "escape-time"},
                                                        nothing.get(), writeEnd.get(), nothing.get(), false);
  if (spawned.error != 0) return std::nullopt;
  return EscapeTimeQuery(spawned.pid, std::move(readEnd));
}

EscapeTimeQuery::EscapeTimeQuery(EscapeTimeQuery&& other) noexcept
    : child_(std::exchange(other.child_, -1)), answer_(std::move(other.answer_)), text_(std::move(other.text_)) {}

// Swapped: the query given up goes with `other`.
EscapeTimeQuery& EscapeTimeQuery::operator=(EscapeTimeQuery&& other) noexcept {
  std::swap(child_, other.child_);
  std::swap(answer_, other.answer_);
  std::swap(text_, other.text_);
  return *this;
}

EscapeTimeQuery::~EscapeTimeQuery() {
  if (child_ < 0) return;
  // Still asking (tmux's server busy, or gone): not waited for.
  if (waitpid(child_, nullptr, WNOHANG) == 0) {
    kill(child_, SIGKILL);
    printer::WaitForChild(child_);
  }
}

std::optional<std::string> EscapeTimeQuery::Read() {
  if (!answer_) return std::string();
  char buffer[64];
  for (;;) {
    const ssize_t n = read(answer_.get(), buffer, sizeof buffer);
    if (n > 0) {
      if (text_.size() < 64) text_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return std::nullopt;
    break;  // the end of the answer
  }
  answer_.Close();
  printer::WaitForChild(std::exchange(child_, -1));
  return AdviceForEscapeTime(text_);
}

}  // namespace platform::tmux

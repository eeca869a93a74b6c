#pragma once
// Advice for running QUARLO inside tmux, whose defaults get in its way, and
// inside tmux or GNU screen in an xterm.
//
// Asking tmux takes a few milliseconds (a tmux client starts and talks to
// its server), so the question runs beside the editor and the answer is
// taken when it comes.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/unique_fd.h"

namespace platform::tmux {

// The line for row 25 that tmux's escape-time in milliseconds, as tmux
// printed it, calls for: "" for 100 ms or less, or an answer that is no
// number.
std::string AdviceForEscapeTime(const std::string& answer);

// xterm sends Alt keys as 8-bit characters unless told to send Esc first,
// and that request cannot reach it through a multiplexer: the line for row
// 25 inside `multiplexer` ("tmux", "screen").
std::string AdviceForAltUnder(const std::string& multiplexer);

// Whether the terminal of tmux's client is xterm: by the version it
// reported (client_termtype, "XTerm(379)"), or where it reported none, by
// its TERM (client_termname).
bool ClientIsXterm(const std::string& termType, const std::string& termName);

// The line for row 25 for tmux's answer: its escape-time, the client's
// terminal type and name, separated by tabs. An xterm outside comes first:
// its Alt keys do not work at all, while a long escape-time only makes Esc
// then a key act as Alt.
std::string AdviceFor(const std::string& answer);

// The question to tmux (escape-time, client_termtype, client_termname),
// running. A query that goes before it has answered ends the tmux client
// with it.
class Query {
 public:
  // Inside tmux ($TMUX, `tmuxVariable`, set and not empty), the query
  // started; nothing outside tmux or when tmux cannot be started.
  static std::optional<Query> Start(const char* tmuxVariable);

  Query(Query&& other) noexcept;
  Query& operator=(Query&& other) noexcept;
  ~Query();

  // Readable when the answer (or the end of it) has come: poll for it.
  int fd() const { return answer_.get(); }
  // How long the query may still take: Read once it is 0 (-1: done).
  int MillisecondsLeft() const;
  // Takes what is there to read, without waiting. The advice ("" for none)
  // once tmux has finished answering; nothing while it has not. A client
  // that says more than an answer, or has not answered within its deadline
  // (two seconds), is ended with everything it started, and "" is the advice.
  std::optional<std::string> Read();

 private:
  using Clock = std::chrono::steady_clock;
  Query(pid_t child, UniqueFd answer, Clock::time_point deadline)
      : child_(child), answer_(std::move(answer)), deadline_(deadline) {}
  void End();
  pid_t child_;
  UniqueFd answer_;
  std::string text_;
  Clock::time_point deadline_;
};

}  // namespace platform::tmux

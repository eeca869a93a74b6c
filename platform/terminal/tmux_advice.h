#pragma once
// Advice for running QUARLO inside tmux, whose defaults get in its way.
//
// Asking tmux takes a few milliseconds (a tmux client starts and talks to
// its server), so the question runs beside the editor and the answer is
// taken when it comes.

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/unique_fd.h"

namespace platform::tmux {

// The line for row 25 that tmux's escape-time, as `tmux show -sv
// escape-time` printed it, calls for: "" for 100 ms or less, or an answer
// that is no number.
std::string AdviceForEscapeTime(const std::string& answer);

// `tmux show -sv escape-time`, running. A query that goes before it has
// answered ends the tmux client with it.
class EscapeTimeQuery {
 public:
  // Inside tmux ($TMUX, `tmuxVariable`, set and not empty), the query
  // started; nothing outside tmux or when tmux cannot be started.
  static std::optional<EscapeTimeQuery> Start(const char* tmuxVariable);

  EscapeTimeQuery(EscapeTimeQuery&& other) noexcept;
  EscapeTimeQuery& operator=(EscapeTimeQuery&& other) noexcept;
  ~EscapeTimeQuery();

  // Readable when the answer (or the end of it) has come: poll for it.
  int fd() const { return answer_.get(); }
  // Takes what is there to read, without waiting. The advice ("" for none)
  // once tmux has finished answering; nothing while it has not.
  std::optional<std::string> Read();

 private:
  EscapeTimeQuery(pid_t child, UniqueFd answer) : child_(child), answer_(std::move(answer)) {}
  pid_t child_;
  UniqueFd answer_;
  std::string text_;
};

}  // namespace platform::tmux

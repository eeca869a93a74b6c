#pragma once
// Advice for running QUARLO inside tmux, whose defaults get in its way.

#include <string>

namespace platform::tmux {

// Inside tmux (`tmuxVariable` is $TMUX, set there) with an escape-time
// above 100 ms, as `tmux show -sv escape-time` reports it: the line that
// says so, for row 25. "" outside tmux, with a short escape-time, or when
// tmux cannot be asked.
std::string EscapeTimeAdvice(const char* tmuxVariable);

}  // namespace platform::tmux

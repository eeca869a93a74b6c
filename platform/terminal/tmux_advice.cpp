#include "platform/terminal/tmux_advice.h"

#include <cstdio>
#include <cstdlib>

namespace platform::tmux {

std::string EscapeTimeAdvice(const char* tmuxVariable) {
  if (tmuxVariable == nullptr || *tmuxVariable == '\0') return "";
  std::FILE* answer = popen("tmux show -sv escape-time 2>/dev/null </dev/null", "r");
  if (answer == nullptr) return "";
  char text[32] = {};
  const std::size_t n = std::fread(text, 1, sizeof text - 1, answer);
  pclose(answer);
  text[n] = '\0';
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  if (end == text || ms <= 100) return "";
  // Esc then a key within that time arrives as one Alt key. Row 25 holds 80.
  return "tmux escape-time is " + std::to_string(ms) + " ms: Esc+key may act as Alt (set -sg escape-time 10)";
}

}  // namespace platform::tmux

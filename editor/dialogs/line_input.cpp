#include "editor/dialogs/line_input.h"

namespace quarlo {

std::string PollUntilKey(platform::Platform& host) {
  for (;;) {
    std::string k = host.PollKey();
    if (!k.empty()) return k;
  }
}

std::string WaitKey(platform::Platform& host) { return host.WaitKey(); }

std::string WaitKeyUpper(platform::Platform& host) {
  const std::string k = host.WaitKey();
  const unsigned char c = k.empty() ? 0 : static_cast<unsigned char>(k[0]);
  return std::string(1, static_cast<char>(c & ~0x20));
}

Answer ReadInputLine(platform::Platform& host, const std::optional<std::string>& overtype) {
  Answer answer;
  std::string& text = answer.text;
  int inputCursor = 0;
  int inputLength = 0;
  host.SetCursorShape(1, 30);
  host.SetCursorVisible(true);
  if (overtype) {
    text = FixedWidth(*overtype);
    inputLength = kLineWidth;
  }
  for (;;) {
    answer.key = PollUntilKey(host);
    const std::string& k = answer.key;
    bool left = false, right = false;
    if (k == kEnterKey || k == kEscKey) {
      text = TrimTrailingBlanks(text);
      return answer;
    }
    if (k == "\b") left = true;
    if (k.size() == 2 && k[0] == '\0') {
      left = k[1] == 0x4B;
      right = k[1] == 0x4D;
      if (!left && !right) continue;
    }
    if (left) {
      if (inputCursor == 0) {
        host.Tone(3000, 0.1);
      } else {
        --inputCursor;
        host.Locate(host.CursorRow(), host.CursorColumn() - 1);
      }
      continue;
    }
    if (right) {
      if (inputCursor == inputLength) {
        host.Tone(3000, 0.1);
      } else {
        ++inputCursor;
        host.Locate(host.CursorRow(), host.CursorColumn() + 1);
      }
      continue;
    }
    const auto c = static_cast<unsigned char>(k[0]);
    if (k.size() != 1 || c < 32 || c > 254) continue;
    if (host.CursorColumn() >= 79) continue;  // the field ends at column 78
    host.Print(k);
    ++inputCursor;
    if (inputCursor <= inputLength) {
      text[static_cast<std::size_t>(inputCursor - 1)] = k[0];
    } else {
      text += k;
      inputLength = static_cast<int>(text.size());
    }
  }
}

Answer AskAtCursor(Screen& screen, const std::string& prompt) {
  screen.host.Print(prompt);
  return ReadInputLine(screen.host);
}

Answer AskOnMessageLine(Screen& screen, const std::string& prompt) {
  BeginMessageLine(screen);
  return AskAtCursor(screen, prompt);
}

}  // namespace quarlo

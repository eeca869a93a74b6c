#include "editor/dialogs/line_input.h"

#include <algorithm>

namespace quarlo {

namespace {

// Where only a key means something, a paste is refused with the error tone
// (its text is never taken as keys: "y" in a paste answers no question) and
// a mouse report passes unseen.
bool IsKey(platform::Platform& host, const platform::InputEvent& event) {
  if (event.kind == platform::InputEvent::Kind::kPaste) host.Tone(3000, 0.1);
  return event.kind == platform::InputEvent::Kind::kKey;
}

// Types text into the field as keys would be typed, from the field's cursor.
void TypeIntoField(platform::Platform& host, std::string& text, int& inputCursor, int& inputLength,
                   const std::string& typed) {
  for (const char ch : typed) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c > 254) continue;
    if (host.CursorColumn() >= 79) return;  // the field ends at column 78
    host.Print(std::string(1, ch));
    ++inputCursor;
    if (inputCursor <= inputLength) {
      text[static_cast<std::size_t>(inputCursor - 1)] = ch;
    } else {
      text += ch;
      inputLength = static_cast<int>(text.size());
    }
  }
}

}  // namespace

std::string PollUntilKey(platform::Platform& host) {
  for (;;) {
    const std::optional<platform::InputEvent> event = host.PollEvent();
    if (event && IsKey(host, *event) && !event->key.empty()) return event->key;
  }
}

std::string WaitKey(platform::Platform& host) {
  for (;;) {
    const platform::InputEvent event = host.WaitEvent();
    if (IsKey(host, event)) return event.key;
  }
}

std::string WaitKeyUpper(platform::Platform& host) {
  const std::string k = WaitKey(host);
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
    const std::optional<platform::InputEvent> event = host.PollEvent();
    if (!event || event->kind == platform::InputEvent::Kind::kMouse) continue;
    if (event->kind == platform::InputEvent::Kind::kPaste) {
      // A paste fills the field with its first line and does not end it; a
      // pasted tab parts words, as in the letter.
      std::string line = event->text.substr(0, event->text.find('\n'));
      std::replace(line.begin(), line.end(), '\t', ' ');
      TypeIntoField(host, text, inputCursor, inputLength, line);
      continue;
    }
    answer.key = event->key;
    const std::string& k = answer.key;
    if (k.empty()) continue;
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
    if (k.size() == 1) TypeIntoField(host, text, inputCursor, inputLength, k);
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

#include "editor/dialogs/line_input.h"

#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"

namespace quarlo {

void ReadInputLine(EditorState& s) {
  int inputCursor = 0;
  int inputLength = 0;
  s.inputText.clear();
  s.rawKey.clear();
  s.host.SetCursorShape(1, 30);
  s.host.SetCursorVisible(true);
  if (s.rulerEditMode) {
    inputLength = kLineWidth;
    s.inputText = s.rulerLine;
  }
  for (;;) {
    s.rawKey = PollUntilKey(s);
    const std::string& k = s.rawKey;
    bool left = false, right = false;
    if (k == "\r" || k == "\x1b") {
      s.inputText = TrimTrailingBlanks(s.inputText);
      return;
    }
    if (k == "\b") left = true;
    if (k.size() == 2 && k[0] == '\0') {
      left = k[1] == 0x4B;
      right = k[1] == 0x4D;
      if (!left && !right) continue;
    }
    if (left) {
      if (inputCursor == 0) {
        ErrorTone(s);
      } else {
        --inputCursor;
        s.host.Locate(s.host.CursorRow(), s.host.CursorColumn() - 1);
      }
      continue;
    }
    if (right) {
      if (inputCursor == inputLength) {
        ErrorTone(s);
      } else {
        ++inputCursor;
        s.host.Locate(s.host.CursorRow(), s.host.CursorColumn() + 1);
      }
      continue;
    }
    const auto c = static_cast<unsigned char>(k[0]);
    if (k.size() != 1 || c < 32 || c > 254) continue;
    if (s.host.CursorColumn() >= 79) continue;  // the field ends at column 78
    s.host.Print(k);
    ++inputCursor;
    if (inputCursor <= inputLength) {
      s.inputText[inputCursor - 1] = k[0];
    } else {
      s.inputText += k;
      inputLength = static_cast<int>(s.inputText.size());
    }
  }
}

void AskAtCursor(EditorState& s, const std::string& prompt) {
  s.host.Print(prompt);
  ReadInputLine(s);
}

void AskOnMessageLine(EditorState& s, const std::string& prompt) {
  CursorToMessageLine(s);
  AskAtCursor(s, prompt);
}

}  // namespace quarlo

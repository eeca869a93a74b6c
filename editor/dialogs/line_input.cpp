#include "editor/dialogs/line_input.h"

#include <algorithm>

#include "platform/scan_codes.h"

namespace quarlo {

namespace {

// Where only a key means something, a paste is refused with the error tone
// (its text is never taken as keys: "y" in a paste answers no question) and
// a mouse report passes unseen.
bool IsKey(Screen& screen, const platform::InputEvent& event) {
  if (event.kind == platform::InputEvent::Kind::kPaste) ErrorTone(screen);
  return event.kind == platform::InputEvent::Kind::kKey;
}

// The line being typed, and the cursor's place in it (0: before its first
// character); the host's cursor stands on the screen where it does.
struct Field {
  std::string text;
  std::size_t cursor = 0;
};

// Types text into the field as keys would be typed, from the field's cursor.
void TypeIntoField(platform::Display& display, Field& field, const std::string& typed) {
  for (const char ch : typed) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c > 254) continue;
    if (display.Cursor().column >= 79) return;  // the field ends at column 78
    display.Print(std::string(1, ch));
    if (field.cursor < field.text.size()) field.text[field.cursor] = ch;
    else field.text += ch;
    ++field.cursor;
  }
}

// Moves the cursor one character left (-1) or right (+1) within what has
// been typed; at either end the error tone sounds instead.
void MoveInField(Screen& screen, Field& field, int step) {
  if (step < 0 ? field.cursor == 0 : field.cursor == field.text.size()) {
    ErrorTone(screen);
    return;
  }
  field.cursor = static_cast<std::size_t>(static_cast<int>(field.cursor) + step);
  const platform::Position cursor = screen.display.Cursor();
  screen.display.Locate(cursor.row, cursor.column + step);
}

}  // namespace

Key WaitKey(Screen& screen, platform::Input& input) {
  for (;;) {
    const platform::InputEvent event = input.WaitEvent();
    if (IsKey(screen, event)) return Key::FromBytes(event.key);
  }
}

Key WaitKeyUpper(Screen& screen, platform::Input& input) { return WaitKey(screen, input).withBit5Cleared(); }

bool AskYesNo(Screen& screen, platform::Input& input, const std::string& question, OtherKeys others,
              QuestionShown shown) {
  for (;;) {
    if (shown == QuestionShown::AsPrompt) {
      BeginMessageLine(screen);
      screen.display.Print(question);
    } else {
      ShowMessage(screen, question);
    }
    const Key answer = WaitKeyUpper(screen, input);
    if (answer == key::Char('Y')) return true;
    if (answer == key::Char('N') || answer == key::kEsc || others == OtherKeys::MeanNo) return false;
  }
}

Answer ReadInputLine(Screen& screen, platform::Input& input, const std::optional<std::string>& overtype,
                     OfferedText offered) {
  platform::Display& display = screen.display;
  Field field;
  display.SetCursorShape(1, 30);
  display.SetCursorVisible(true);
  if (overtype) field.text = FixedWidth(*overtype);
  const platform::Position start = display.Cursor();
  const int row = start.row, column = start.column;
  // An offered answer goes as a whole when typing starts instead.
  bool untouched = overtype && offered == OfferedText::ReplacedByTyping;
  const auto typingStarts = [&] {
    if (!untouched) return;
    untouched = false;
    display.Print(std::string(static_cast<std::size_t>(std::max(0, 79 - column)), ' '));
    display.Locate(row, column);
    field = Field{};
  };
  const Key left = key::Plain(platform::scan::kLeft), right = key::Plain(platform::scan::kRight);
  for (;;) {
    const std::optional<platform::InputEvent> event = input.PollEvent();
    // A notice is dropped: shown now it would write over the question.
    if (!event || event->kind == platform::InputEvent::Kind::kMouse ||
        event->kind == platform::InputEvent::Kind::kNotice)
      continue;
    if (event->kind == platform::InputEvent::Kind::kPaste) {
      // A paste fills the field with its first line and does not end it; a
      // pasted tab parts words, as in the letter.
      std::string line = event->text.substr(0, event->text.find('\n'));
      std::replace(line.begin(), line.end(), '\t', ' ');
      typingStarts();
      TypeIntoField(display, field, line);
      continue;
    }
    const Key k = Key::FromBytes(event->key);
    if (k == key::kEnter || k == key::kEsc) return {TrimTrailingBlanks(field.text), k};
    if (k == key::kBackspace || k == left || k == right) untouched = false;
    if (k == key::kBackspace || k == left)
      MoveInField(screen, field, -1);
    else if (k == right)
      MoveInField(screen, field, +1);
    else if (k.isCharacter()) {
      if (k.character() >= 32) typingStarts();
      TypeIntoField(display, field, k.Bytes());
    }
  }
}

Answer AskAtCursor(Screen& screen, platform::Input& input, const std::string& prompt) {
  screen.display.Print(prompt);
  return ReadInputLine(screen, input);
}

Answer AskOnMessageLine(Screen& screen, platform::Input& input, const std::string& prompt) {
  BeginMessageLine(screen);
  return AskAtCursor(screen, input, prompt);
}

}  // namespace quarlo

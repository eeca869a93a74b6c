#pragma once
// What asks the user on the screen: a typed line, a key, a Y/N answer.

#include <optional>
#include <string>

#include "editor/screen/screen.h"
#include "editor/dialogs/keys.h"

namespace quarlo {

// What was typed (trailing blanks removed) and the key that ended it.
struct Answer {
  std::string text;
  Key key;
  bool cancelled() const { return key == key::kEsc; }
};

// Reads a line typed on the screen from where the cursor stands: overtype
// only, Left/Right/Backspace move, Enter or Esc end it. The field may start
// with 79 characters to type over (the tab ruler); it ends at column 78.
// An answer offered in the field: typed over character by character (the
// tab ruler), or replaced as a whole by the first character typed (a name
// used before); Enter takes it as it stands, the arrows edit it.
enum class OfferedText { TypedOver, ReplacedByTyping };
Answer ReadInputLine(Screen& screen, platform::Input& input, const std::optional<std::string>& overtype = std::nullopt,
                     OfferedText offered = OfferedText::TypedOver);
// A prompt printed at the cursor, then its answer read right after it.
Answer AskAtCursor(Screen& screen, platform::Input& input, const std::string& prompt);
// The same from column 1 of the message line.
Answer AskOnMessageLine(Screen& screen, platform::Input& input, const std::string& prompt);

// One key.
Key WaitKey(Screen& screen, platform::Input& input);
// One key read as a one-key question reads it: its character with bit 5
// cleared (upper case for letters); an extended key reads as character 0.
Key WaitKeyUpper(Screen& screen, platform::Input& input);

// What a key other than Y, N and Esc does to a yes/no question: the
// question is asked again until Y, N or Esc, or the key means no.
enum class OtherKeys { AskAgain, MeanNo };
// How the question stands on the message line: as a message (the cursor
// stays where it was), or as a prompt with the cursor after it.
enum class QuestionShown { AsMessage, AsPrompt };
// A question on the message line answered with one key: true for Y (either
// case); N and Esc are no, and so is any other key where it means no.
bool AskYesNo(Screen& screen, platform::Input& input, const std::string& question,
              OtherKeys others = OtherKeys::AskAgain, QuestionShown shown = QuestionShown::AsMessage);

}  // namespace quarlo

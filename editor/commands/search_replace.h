#pragma once
// The search phrase: enter, find next, highlight; and replacing a word.

#include <string>

#include "editor/files/settings_file.h"
#include "editor/screen/screen.h"
#include "editor/text/flow.h"

namespace quarlo {

struct SearchState {
  std::string phrase;  // empty: none entered
};

Next EnterSearchText(Screen& screen, platform::Input& input, SearchState& search);  // menu 3 S
Next FindNext(Screen& screen, platform::Input& input, platform::Clock& clock, const Letter& letter, View& view,
              TypingModes& modes,
              const SearchState& search);  // F10, menu 3 N
Next HighlightMatches(Screen& screen, platform::Input& input, const Letter& letter, const View& view,
                      const SearchState& search);  // F9, menu 3 A
// Menu 3 R. With `replace = ask` each match is shown and asked about in
// turn; with `replace-words = whole` only whole words match.
Next ReplaceText(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                 TypingModes& modes, const Preferences& preferences);

}  // namespace quarlo

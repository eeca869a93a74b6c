#pragma once
// Alt-S: the spelling of the letter from the cursor on, against the host's
// dictionary, with its suggestions.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/screen/screen.h"
#include "editor/text/flow.h"
#include "editor/text/history.h"
#include "platform/spelling.h"

namespace quarlo {

struct SpellingState {
  std::unique_ptr<platform::Dictionary> dictionary;  // opened by the first check
  std::vector<std::string> personalWords;            // UTF-8: the word list as read at start
  std::set<std::string> ignored;                     // code page 437, for this run of QUARLO
};

// The Debian package with a language's dictionary: hunspell-en-us for en_US.
std::string DictionaryPackage(const std::string& language);

// The last row while a word is asked about: the word, the suggestions numbered
// from 1 (at most six, as many as fit in 80 columns) and the other answers.
struct WordQuestion {
  std::string text;
  int choices;  // how many suggestions it shows
};
WordQuestion AskAboutWordText(const std::string& word, const std::vector<std::string>& suggestions);

// Each unknown word in turn, highlighted: a digit takes that suggestion (one
// undo step each), I ignores the word for the rest of this run, A adds it to
// the personal word list, Esc stops on the word. At the end of the letter
// the last row tells how many words were changed.
Next CheckSpelling(Screen& screen, platform::Input& input, platform::Clock& clock, platform::UserFiles& userFiles,
                   platform::Spelling& speller, Letter& letter, View& view, TypingModes& modes, SpellingState& spelling,
                   History& history);

}  // namespace quarlo

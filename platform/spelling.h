#pragma once
// Spelling dictionaries of the host's spelling library.

#include <memory>
#include <string>
#include <vector>

namespace platform {

// A spelling dictionary of one language, as the host's spelling library
// reads it. Words go in and come out in UTF-8.
class Dictionary {
 public:
  virtual ~Dictionary() = default;
  virtual bool Knows(const std::string& word) = 0;
  // Suggestions for an unknown word, best first.
  virtual std::vector<std::string> Suggest(const std::string& word) = 0;
  // The word counts as known from now on, while the dictionary is open.
  virtual void Accept(const std::string& word) = 0;
};

class Spelling {
 public:
  virtual ~Spelling() = default;

  // ---- Spelling.
  // The language to check in ("en_GB"): QUARLO_DICT, else the language of
  // LANG, else en_US.
  virtual std::string SpellingLanguage() = 0;
  // The host's dictionary of a language; nullptr when it has none.
  virtual std::unique_ptr<Dictionary> OpenDictionary(const std::string& language) = 0;
};

}  // namespace platform

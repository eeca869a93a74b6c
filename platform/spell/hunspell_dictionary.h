#pragma once
// Spelling through Hunspell and the dictionaries of the system's
// hunspell-xx-yy packages.

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::spell {

// The language named by QUARLO_DICT, else by LANG (its part before "." or
// "@"; "C" and "POSIX" name none), else en_US. Either may be null.
std::string ChooseLanguage(const char* quarloDict, const char* lang);

// Where Debian's dictionary packages put LANGUAGE.aff and LANGUAGE.dic.
inline const std::vector<std::string> kSystemDictionaryDirectories = {"/usr/share/hunspell",
                                                                      "/usr/share/myspell"};

// The dictionary of a language from the first directory that holds both of
// its files; nullptr when none does, or when the name is not a plain
// language name (letters, digits, "_" and "-"). Dictionaries in an 8-bit
// encoding are spoken to in it; words still go in and out in UTF-8.
std::unique_ptr<Dictionary> OpenHunspell(const std::vector<std::string>& directories, const std::string& language);

}  // namespace platform::spell

#pragma once
// The suite's path, control and settings files: ORDEFILE.DAT (in the
// current directory), ORDECNTR.DAT and ORDESET.DAT (in the directory of the
// path file's first entry). Each that is missing or cannot be read gives its
// fallback values without a word.

#include <array>
#include <string>

#include "editor/text/print_layout.h"
#include "platform/files.h"

namespace quarlo {

constexpr int kPathEntryCount = 11;
constexpr int kControlStringCount = 6;
constexpr int kLetterSettingCount = 51;  // slots 0..50

// What the three files hold, slot by slot as the suite numbers them.
struct SuiteFiles {
  std::array<std::string, kPathEntryCount + 1> paths{};                   // entries 1..11
  std::array<std::string, kControlStringCount + 1> controlStrings{};      // printer strings 1..6
  std::array<std::string, kLetterSettingCount> letterSettings{};          // slots 1..50
};

// The directories and settings QUARLO uses, by name.
struct SuiteConfig {
  std::string suiteDirectory;   // entry 1: the control and settings files
  std::string windowDirectory;  // entry 4: QUARLO.WIN
  std::string helpDirectory;    // entry 6: QUARLO.DOC
  std::string letterDirectory;  // entry 11: letters
  PrinterStrings printer;
  FormLetterSettings formLetter;
};

// Reads the three files, each with its fallbacks where it fails.
SuiteFiles ReadSuiteFiles(platform::Files& disk);
SuiteConfig ConfigFrom(const SuiteFiles& files);
inline SuiteConfig LoadSuiteConfig(platform::Files& disk) { return ConfigFrom(ReadSuiteFiles(disk)); }

}  // namespace quarlo

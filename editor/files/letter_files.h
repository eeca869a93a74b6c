#pragma once
// Letter files on disk: one record a line, code page 437, trailing blanks
// removed, CR LF after each. Reading also takes a lone CR or LF and stops at
// a Ctrl-Z.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/files/suite_files.h"
#include "editor/text/letter.h"
#include "platform/platform.h"

namespace quarlo {

constexpr int kLoadLimit = kLineCapacity - 1;  // a load fills lines 1..311

// The letter file in the editor: its name as typed, the default of a save.
struct LetterFile {
  std::string name;
  // The letter named on the command line until it has been loaded: a clear
  // of the letter tries it again.
  std::string startLetter;
  // The text last loaded or saved whole (blank for a new letter): the
  // letter is changed while it differs from this.
  Letter savedText;
  // The file last loaded or saved whole, as it was then on disk.
  std::optional<platform::FileIdentity> identity;
};

inline bool LetterChanged(const LetterFile& file, const Letter& letter) { return letter != file.savedText; }

// The letter directory in front of a plain name; a name with "\" or ":" as typed.
std::string ResolveLetterPath(const SuiteConfig& suite, const std::string& name);

// Called after each record with the number of the next line to fill.
using RecordProgress = std::function<void(int)>;

// Reads a letter into lines 1..311: a record of 80 or more characters fills
// several lines, 79 characters each. Takes no more of the file than the
// lines filled. A read error is the failure of ReadLetterFile.
void ReadLetterRecords(platform::File& file, Letter& letter, const RecordProgress& progress);
// The records of a file to insert, at most 312, each cut to a line's width.
// A read error is the failure of InsertLetterFile.
std::vector<std::string> ReadInsertRecords(platform::File& file, const RecordProgress& progress);
// Writes lines first..last to path; the old file is replaced only once the
// new one is complete. progress gets each line number written. A failure is
// the failure of WriteLetterFile.
void WriteLetterFile(platform::Platform& host, const std::string& path, const Letter& letter, int first,
                     int last, const RecordProgress& progress);

// The rows of a file listing: names in columns of 16 characters, a long
// name taking as many columns as it needs.
std::vector<std::string> ListingRows(const std::vector<std::string>& names);

}  // namespace quarlo

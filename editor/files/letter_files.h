#pragma once
// Letter files on disk: one record a line, trailing blanks removed, CR LF
// after each. Reading also takes a lone CR or LF and stops at a Ctrl-Z. The
// suite's files are code page 437; files from Linux tools are UTF-8, found
// as such when read and written back so.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/files/suite_files.h"
#include "editor/text/file_facts.h"
#include "editor/text/letter.h"
#include "platform/files.h"
#include "platform/programs.h"

namespace quarlo {

constexpr int kLoadLimit = kLineCapacity - 1;  // a load fills lines 1..311

// QUARLO_CHARSET: Auto finds UTF-8 files and keeps the rest, and new
// letters, in code page 437; Utf8 also writes new letters in UTF-8 with LF
// ends; Cp437 reads and writes every file in code page 437 with CR LF.
enum class Charset { Auto, Utf8, Cp437 };
// "auto", "utf-8" (or "utf8"), "cp437", in any case; unset or anything else
// is Auto.
Charset ReadCharsetSetting(platform::Programs& programs);
// The character set a setting's value names (auto, utf-8, cp437; anything else: auto).
Charset CharsetNamed(std::string value);
// How a new letter is written under the setting.
FileFormat NewLetterFormat(Charset charset);

inline bool LetterChanged(const FileFacts& file, const Letter& letter) { return letter != file.savedText; }

// The letter directory in front of a plain name; a name with "\" or ":" as typed.
std::string ResolveLetterPath(const SuiteConfig& suite, const std::string& name);

// Called after each record with the number of the next line to fill.
using RecordProgress = std::function<void(int)>;

// A letter as read from its file.
struct LoadedLetter {
  Letter text;
  FileFormat format;
  bool lost = false;  // a character became a look-alike or "?"
  bool cut = false;    // the file holds text after what lines 1..311 took
  bool split = false;  // a record longer than a line fills several
  bool endMark = false;  // the file held bytes after a Ctrl-Z, its DOS end mark
};

// Reads a letter into lines 1..311: a record of 80 or more characters fills
// several lines, 79 characters each. Takes no more of the file than those
// lines can hold (four bytes to a character, for UTF-8), then looks on for
// text they leave out, within the byte limit. The format is
// found in the bytes read (see Charset). A read error is the failure of
// ReadLetterFile.
LoadedLetter ReadLetterRecords(platform::File& file, Charset charset, const RecordProgress& progress);
// The records of a file to insert, at most 312, each in code page 437 and
// cut to a line's width. A read error is the failure of InsertLetterFile.
std::vector<std::string> ReadInsertRecords(platform::File& file, Charset charset, const RecordProgress& progress);
// The bytes of lines first..last in a letter file of the format.
std::string LetterFileBytes(const Letter& letter, int first, int last, const FileFormat& format);
// Writes lines first..last to path; the old file is replaced only once the
// new one is complete. progress gets each line number written. A failure is
// the failure of WriteLetterFile.
void WriteLetterFile(platform::Files& files, const std::string& path, const Letter& letter, int first, int last,
                     const FileFormat& format, const RecordProgress& progress);

// The rows of a file listing: names in columns of 16 characters, a long
// name taking as many columns as it needs.
std::vector<std::string> ListingRows(const std::vector<std::string>& names);

}  // namespace quarlo

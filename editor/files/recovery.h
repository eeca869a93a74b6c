#pragma once
// The recovery file: when the terminal goes away under a changed letter, the
// letter is written (as a save writes it, in the letter's format) to a new
// file: "QUARLO.SAV" in the letter directory, or "QUARLO.SV1", "QUARLO.SV2",
// ... when that name is taken; the host falls back to other places
// (Platform::KeepRecoveryFile). An existing file is never overwritten.
// After the letter's lines a Ctrl-Z ends what a load takes, and a note
// follows: the letter's name, the file it came from and its format, so that
// the copy comes back whole.

#include <optional>
#include <string>

#include "editor/files/letter_files.h"
#include "editor/files/record_reader.h"
#include "editor/text/letter.h"
#include "platform/files.h"

namespace quarlo {

// The most of a recovery file read back: a letter as a load reads it, and
// the note after it.
constexpr std::size_t kMostRecoveryFileBytes = kTextFileByteLimit + 4096;

// What a recovery file tells of the letter it keeps.
struct RecoveryNote {
  std::string name;        // the letter's name as typed ("" for a new letter)
  std::string letterPath;  // the host path of its file ("" when none)
  FileFormat format;
  bool operator==(const RecoveryNote&) const = default;
};

// A recovery file read back: the letter and its note.
struct KeptLetter {
  Letter text;
  RecoveryNote note;
};

// The bytes of a recovery file: the letter's used lines in the note's
// format, a Ctrl-Z, then the note.
std::string RecoveryFileBytes(const Letter& letter, const RecoveryNote& note);
// The note after the letter of a recovery file's bytes; nothing when there
// is none (a file written by hand, or before notes were written).
std::optional<RecoveryNote> ReadRecoveryNote(std::string_view bytes);
// A recovery file's letter, read in its note's format (without a note, as a
// letter file is read under the setting).
KeptLetter ReadKeptLetter(const std::string& bytes, Charset charset);

// Writes the letter, when it holds text, to a new recovery file with the
// note of its file. Returns where it went or why it could not be written;
// both are empty when the letter was blank.
platform::RecoveryOutcome WriteRecoveryFile(platform::Files& files, const Letter& letter, const FileFacts& file,
                                            const std::string& letterDirectory);

}  // namespace quarlo

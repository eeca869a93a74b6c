#pragma once
// DOS file names on a Linux file system, and the files opened through them.
//
// "\" and "/" both separate directories. A drive "X:" maps to the directory
// in the environment variable QUARLO_DRIVE_X (the current directory when
// unset). Names are code page 437 here and UTF-8 on disk (file_names.h).
// Existing files and directories are found by the names shown for them,
// whatever the case; a new file is created with the typed name in UTF-8.
//
// Nothing waits in an open: only regular files are read, and a save target
// is a regular file (replaced on Commit) or a character device (written
// directly). A save never leaves a temporary file behind, follows symlinks to
// the file they name, and rewrites a file with several hard links in place.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::dos_files {

// The Linux path for a DOS name (existing components matched without regard
// to case). Throws HostError(kBadFileName) for an empty name.
std::string ResolvePath(const std::string& dosName);
// True when the name holds a character DOS refuses in file names.
bool HasIllegalCharacter(const std::string& dosName);

std::unique_ptr<File> OpenForReading(const std::string& dosName);
std::unique_ptr<File> OpenForWriting(const std::string& dosName);
std::unique_ptr<File> OpenRecordFile(const std::string& dosName);
// The shown (code page 437) names matching a DOS pattern.
std::vector<std::string> ListFiles(const std::string& dosPattern);
// See Platform::KeepRecoveryFile.
RecoveryOutcome KeepRecoveryFile(const std::string& letterDirectory, const std::string& bytes);
// See Platform::FindRecoveryFiles and DiscardRecoveryFile.
std::vector<KeptFile> FindRecoveryFiles(const std::string& letterDirectory);
void DiscardRecoveryFile(const std::string& path);
// Makes a file-size limit (ulimit -f) fail a write with EFBIG, the disk-full
// path, instead of ending the program: SIGXFSZ is ignored from the first
// write on, for the whole process.
void IgnoreFileSizeSignal();
bool Exists(const std::string& dosName);
std::optional<FileIdentity> Identify(const std::string& dosName);
// See Platform::MayWrite.
bool MayWrite(const std::string& dosName);
// True when a DOS name (no directory) matches a DOS wildcard pattern.
bool MatchesPattern(const std::string& name, const std::string& pattern);

// ---- Files QUARLO writes for itself that are not letters (the word list,
// PDFs, settings, journals, locks), by plain host path. The rules of a letter
// save hold: a regular file, or a symlink to one, is replaced in one step
// keeping its mode and, where permitted, its owner; one with several hard
// links, or owned by another user, is written in place so that it stays the
// file it is. Anything else there (a device, a FIFO, a socket, a directory)
// is never replaced nor written: HostError 75 (path/file access error) with
// the reason as its message.

// A regular file's bytes, at most maxBytes; nothing when it cannot be read.
std::optional<std::string> ReadHostFile(const std::string& path, std::size_t maxBytes);

// What a host path names, through symlinks (also one whose target does not
// exist yet).
struct HostTarget {
  enum class Kind { kMissing, kRegular, kFifo, kCharacterDevice, kDirectory, kOther };
  std::string path;  // the final target
  Kind kind;
  // Why the writer will not replace it; "" for a regular or missing file.
  std::string Refusal() const;
};
HostTarget FindHostTarget(const std::string& path);

// A replacement of the file at path: written to on the side, put in place by
// Commit; without a Commit the old file stays as it was. Refusals and a path
// that cannot be made fail here, at once.
std::unique_ptr<File> ReplaceHostFile(const std::string& path);
// For the user's own files, which make their missing directories (mode
// 0700): ReplaceHostFile, the bytes, Commit.
void WriteHostFile(const std::string& path, const std::string& bytes);
// Appends `line` and a line end to the file (made when missing), after a
// line end of its own when the file's last line has none, and flushes it to
// disk; nothing that was there changes. Returns the file's size after it.
std::uint64_t AppendLineToHostFile(const std::string& path, const std::string& line);

}  // namespace platform::dos_files

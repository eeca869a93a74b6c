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

#include <memory>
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
// Makes a file-size limit (ulimit -f) fail a write with EFBIG, the disk-full
// path, instead of ending the program: SIGXFSZ is ignored from the first
// write on, for the whole process.
void IgnoreFileSizeSignal();
bool Exists(const std::string& dosName);
std::optional<FileIdentity> Identify(const std::string& dosName);
// True when a DOS name (no directory) matches a DOS wildcard pattern.
bool MatchesPattern(const std::string& name, const std::string& pattern);

// Plain host paths, for the user's own files.
// A regular file's bytes, at most maxBytes; nothing when it cannot be read.
std::optional<std::string> ReadHostFile(const std::string& path, std::size_t maxBytes);
// Replaces the file as a save does, making missing directories (mode 0700).
void WriteHostFile(const std::string& path, const std::string& bytes);

}  // namespace platform::dos_files

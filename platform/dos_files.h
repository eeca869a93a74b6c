#pragma once
// DOS file names on a Linux file system, and the files opened through them.
//
// "\" and "/" both separate directories. A drive "X:" maps to the directory
// in the environment variable QUARLO_DRIVE_X (the current directory when
// unset). Existing files and directories are found whatever the case of
// their names; a new file is created with the name as typed.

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
std::vector<std::string> ListFiles(const std::string& dosPattern);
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

#pragma once
// Files: letters and suite files by DOS name, the recovery files, and the
// user's own files by host path.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_errors.h"

namespace platform {

// An open host file, printer run or spooler pipe. Closing happens in the
// destructor; Commit() finishes a write (for a letter save: flush to disk and
// replace the old file; for the printer: close and check the spooler) and
// reports failure by throwing HostError. Read and Write throw HostError too.
class File {
 public:
  virtual ~File() = default;
  // Reads up to n bytes; returns 0 at the end of the file.
  virtual std::size_t Read(void* buffer, std::size_t n) = 0;
  virtual void Write(const void* data, std::size_t n) = 0;
  // Record access: reads up to n bytes at a byte offset; returns how many.
  virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) = 0;
  virtual void Commit() {}
};

// Asked a few times a second while a print run waits for the printer (a full
// pipe, a command that has not ended yet): true when the user wants the run
// stopped. It may ask on the screen and wait for the answer.
using StopAsked = std::function<bool()>;

// A recovery file found on disk: its host path and when it was last written,
// also in local time.
struct KeptFile {
  std::string path;
  std::int64_t modifiedNs = 0;
  int day = 0, month = 0, hour = 0, minute = 0;
};

// Where a recovery file went: the host path written, or when nothing could be
// written, why not, place by place.
struct RecoveryOutcome {
  std::string path;
  std::string failure;
};

// Who a file on disk is, to notice that someone else wrote it: its place,
// device and inode, size and modification time.
struct FileIdentity {
  std::string path;  // the host path the DOS name resolved to
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

class Files {
 public:
  virtual ~Files() = default;

  // ---- Files, by DOS name (drive letters, "\" or "/", any case; names are
  // code page 437). Only regular files are read: a FIFO, a device or a
  // directory fails at once, and nothing waits in an open.
  virtual std::unique_ptr<File> OpenForReading(const std::string& dosName) = 0;
  // Writing replaces the file only on Commit(); destroying the File without a
  // Commit leaves any old file untouched.
  virtual std::unique_ptr<File> OpenForWriting(const std::string& dosName) = 0;
  // Record access for reading; a missing file is created empty.
  virtual std::unique_ptr<File> OpenRecordFile(const std::string& dosName) = 0;
  // The names matching a DOS pattern (wildcards, optional drive/directory),
  // sorted; throws HostError when the directory is missing or nothing matches.
  virtual std::vector<std::string> ListFiles(const std::string& dosPattern) = 0;
  // The directory of the files shipped with the program (QUARLO.WIN,
  // QUARLO.DOC), as a DOS-name prefix ending in "/", for the fallback lookup.
  virtual std::string ProgramDataDirectory() = 0;
  virtual bool FileExists(const std::string& dosName) = 0;
  // The identity of the file a DOS name stands for; nothing when there is none.
  virtual std::optional<FileIdentity> Identify(const std::string& dosName) = 0;
  // False for an existing file the user may not write (no write permission
  // for the user, or none for anyone): a save over it asks first. A missing
  // file is writable, as far as the file goes.
  virtual bool MayWrite(const std::string& dosName) = 0;
  // The recovery files in the places KeepRecoveryFile writes to (regular
  // files named as it names them), the newest first.
  virtual std::vector<KeptFile> FindRecoveryFiles(const std::string& letterDirectory) = 0;
  // Removes a recovery file found so; a path of any other name, or what is
  // no regular file, is left alone. Quiet: a file already gone is no fault.
  virtual void DiscardRecoveryFile(const std::string& path) = 0;
  // Writes the bytes to a new recovery file, never over anything that exists:
  // QUARLO.SAV, QUARLO.SV1, ... in the letter directory (a DOS-name prefix),
  // else in the current directory, else in $HOME, else a new file under
  // $TMPDIR or /tmp. The file is on disk when the outcome names it.
  virtual RecoveryOutcome KeepRecoveryFile(const std::string& letterDirectory,
                                           const std::string& bytes) = 0;
};

class UserFiles {
 public:
  virtual ~UserFiles() = default;

  // ---- The user's own files, by host path (not DOS names).
  // The path of the user's file `name` in QUARLO's configuration directory
  // ($XDG_CONFIG_HOME/quarlo, by default ~/.config/quarlo); "" without one.
  virtual std::string UserFilePath(const std::string& name) = 0;
  // The path of `name` in QUARLO's state directory ($XDG_STATE_HOME/quarlo,
  // by default ~/.local/state/quarlo); "" without one.
  virtual std::string StateFilePath(const std::string& name) = 0;
  // The bytes of a regular file, at most maxBytes; nothing when it is
  // missing or cannot be read.
  virtual std::optional<std::string> ReadHostFile(const std::string& path, std::size_t maxBytes) = 0;
  // The one writer of the files QUARLO keeps that are not letters (word
  // list, settings, journals, locks). A regular file, or a symlink to one, is
  // replaced whole in one step, so it is either the old file or the new one,
  // keeping its mode and owner (several hard links, or another user's file:
  // written in place); anything else there (a device, a FIFO, a socket, a
  // directory) is never touched and fails with HostError 75 and the reason.
  // Missing directories are made. Throws HostError.
  virtual void WriteHostFile(const std::string& path, const std::string& bytes) = 0;
  // Appends a line (and its line end) to such a file, made when missing,
  // after a line end when its last line has none, flushed to disk; what was
  // there stays byte for byte. The same refusals. Returns the file's size.
  virtual std::uint64_t AppendLineToHostFile(const std::string& path, const std::string& line) = 0;
};

}  // namespace platform

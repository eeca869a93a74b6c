#pragma once
// What the editor may ask of the host. Two implementations: the terminal
// (platform/terminal, ncursesw) and the scripted host of the tests
// (platform/scripted). Nothing under editor/ includes a host header; it
// reaches the machine only through this interface.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_errors.h"

namespace platform {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kVideoBytes = kScreenRows * kScreenColumns * 2;  // 4000

// The keyboard status byte bits the editor reads.
constexpr std::uint8_t kInsertFlag = 0x80;
constexpr std::uint8_t kCapsLockFlag = 0x40;
constexpr std::uint8_t kNumLockFlag = 0x20;

// Thrown by a key read when no more input can ever come: the terminal went
// away (end of file, hang-up) or a test script ran out of keys.
struct InputClosed {};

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

class Platform {
 public:
  virtual ~Platform() = default;

  // ---- Video: 80 x 25 cells, each a character byte (code page 437) then an
  // attribute byte, laid out as PC text video memory (offset (row-1)*160 +
  // (col-1)*2). The editor writes it directly; the host presents it.
  virtual std::uint8_t* VideoMemory() = 0;
  // Video BIOS window scroll: function 6 up, 7 down; rows/columns 0-based.
  virtual void BiosScroll(int function, int top, int left, int bottom, int right, int lines,
                          int attribute) = 0;
  // The ordinary text output: prints at the cursor in the current print
  // colours and moves the cursor on.
  virtual void Print(const std::string& text) = 0;
  // Moves the print cursor to the start of the next row; below row 24 the
  // rows 1..24 scroll up (the letter-printing display uses it).
  virtual void PrintNewLine() = 0;
  virtual void SetColours(int foreground, int background, int border) = 0;
  virtual void SetPrintForeground(int foreground) = 0;
  virtual void ClearScreen() = 0;  // in the current print colours; cursor to 1,1
  virtual void Locate(int row, int column) = 0;  // 1-based
  virtual int CursorRow() const = 0;
  virtual int CursorColumn() const = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual void SetCursorShape(int startLine, int endLine) = 0;

  // ---- Keyboard. A key is one character, or "\0" + scan code.
  // PollKey returns "" when no key is waiting; it may block until input or a
  // signal arrives (the host must not let a polling loop spin).
  virtual std::string PollKey() = 0;
  virtual std::string WaitKey() = 0;
  // A key that is already waiting, or "" at once; never blocks. A print run
  // looks for Esc with it between two lines.
  virtual std::string PollKeyNow() { return ""; }
  virtual std::uint8_t KeyboardFlags() = 0;
  virtual void SetKeyboardFlags(std::uint8_t flags) = 0;
  virtual void DiscardPendingKeys() = 0;

  // ---- Speaker and clock.
  virtual void Tone(int frequency, double ticks) = 0;
  virtual double SecondsSinceMidnight() = 0;
  virtual void Pause(double seconds) = 0;  // shows the screen, then sleeps

  // ---- Files, by DOS name (drive letters, "\" or "/", any case).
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

  // ---- Printer: one run is one File; bytes are sent raw. The title names
  // the run where the host keeps one (a PDF, a spooler job): the letter's name.
  virtual std::unique_ptr<File> OpenPrinter(const std::string& title) = 0;

  // ---- Programs: replaces this program by a suite program. Returns only when
  // the program cannot be found or started.
  virtual void StartProgram(const std::string& name) = 0;

  // ---- Settings: the value of an environment setting (QUARLO_CHARSET),
  // nothing when it is not set.
  virtual std::optional<std::string> Setting(const std::string& name) = 0;
};

}  // namespace platform

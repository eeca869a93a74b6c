#pragma once
// What the editor may ask of the host. Two implementations: the terminal
// (platform/terminal, over terminfo) and the scripted host of the tests
// (platform/scripted). Nothing under editor/ includes a host header; it
// reaches the machine only through this interface.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/print/page_layout.h"
#include "platform/journal_store.h"

namespace platform {

// The DOS screen's height; the terminal's own height is used from 24 rows up
// to kMaxScreenRows, the last row always being the status and message row.
constexpr int kScreenRows = 25;
constexpr int kMinScreenRows = 24;
constexpr int kMaxScreenRows = 313;  // a text area as tall as the 312-line letter
constexpr int kScreenColumns = 80;
constexpr int kRowBytes = kScreenColumns * 2;  // a character and an attribute byte per cell
constexpr int kVideoBytes = kMaxScreenRows * kRowBytes;  // the cells of the tallest screen
// The byte offset of a cell's character in the video memory (1-based row
// and column); its attribute is the byte after it.
constexpr int CellOffset(int row, int column) { return (row - 1) * kRowBytes + (column - 1) * 2; }

// The video BIOS's window scroll functions.
constexpr int kBiosScrollUp = 6;
constexpr int kBiosScrollDown = 7;

// The keyboard status byte bits the editor reads.
constexpr std::uint8_t kInsertFlag = 0x80;
constexpr std::uint8_t kCapsLockFlag = 0x40;
constexpr std::uint8_t kNumLockFlag = 0x20;

// A mouse report from the terminal: the cell (1-based, as Locate counts),
// which button or wheel, pressed or released, and the keys held with it. A
// Shift-click never comes: terminals keep it for their own selection.
struct MouseEvent {
  enum class Button { kLeft, kMiddle, kRight, kWheelUp, kWheelDown };
  int row = 1;
  int column = 1;
  Button button = Button::kLeft;
  bool press = true;  // false: released (the wheel only presses)
  bool alt = false;
  bool ctrl = false;
};

// One thing from the user: a DOS key (as PollKey returns them), a paste, or
// a mouse report.
struct InputEvent {
  enum class Kind { kKey, kPaste, kMouse, kNotice };
  Kind kind = Kind::kKey;
  // kKey: one character, or "\0" + scan code.
  std::string key;
  // kPaste: the pasted text in code page 437. Characters the code page
  // lacks are plain look-alikes already (typographic quotes become " and ',
  // dashes -, the ellipsis ..., the euro sign EUR, a no-break space a blank,
  // anything else ?); every line break is one "\n"; a tab stays "\t" for the
  // editor to expand to the next ruler stop; no other control character is
  // left in it.
  // kNotice: advice about the terminal for the user, to be shown once on
  // the last row (that tmux holds Esc too long); it comes soon after start.
  std::string text;
  MouseEvent mouse;  // kMouse
  // kPaste: how many characters past the paste limit were left out of text.
  std::size_t leftOut = 0;
};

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

// Asked a few times a second while a print run waits for the printer (a full
// pipe, a command that has not ended yet): true when the user wants the run
// stopped. It may ask on the screen and wait for the answer.
using StopAsked = std::function<bool()>;

// Where a print run goes: raw bytes to a file, device or command, or pages
// laid out (PDF, CUPS) on the paper and in the layout the user chose.
struct PrinterSetup {
  bool rendered = false;
  // A mail merge sends each letter as a run of its own: to CUPS (a job
  // each) and to a PDF path holding %n or %{Field} (a file each).
  bool runPerLetter = false;
  print::LayoutOptions layout;  // rendered runs; its letterhead is the run's own
};

// One print run, as the printing command names it.
struct PrintJob {
  std::string title;      // the letter's name (a PDF's title, a CUPS job's name)
  std::string letterPdf;  // DOS name of the PDF beside the letter, where runs go by default
  bool letterhead = false;
  // A letter of a mail merge: its address's number (the %n of a PDF path)
  // and fields (the %{Field}, made safe for a file name); 0 otherwise.
  int letterNumber = 0;
  std::vector<std::pair<std::string, std::string>> fields;
};

// What a finished run did, for the message after it.
struct PrintReport {
  enum class Where { kPdfFile, kCups, kFile, kCommand };
  Where where;
  // The PDF's absolute path, the CUPS queue ("" for its default), the file
  // or device, the command; in code page 437, as the editor shows names.
  std::string target;
  int pages = 0;       // rendered runs
  std::uint64_t bytes = 0;  // raw runs
};

class PrintRun {
 public:
  virtual ~PrintRun() = default;
  virtual void Write(const std::string& bytes) = 0;
  // Bytes that print lines of a form letter's part (its date, sender or
  // customer lines), so that a layout can place them; raw runs send them as
  // any others.
  virtual void WritePart(print::LinePart part, const std::string& bytes) = 0;
  // Ends the run: when it returns, the destination has all of it.
  virtual PrintReport Finish() = 0;
};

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

// A spelling dictionary of one language, as the host's spelling library
// reads it. Words go in and come out in UTF-8.
class Dictionary {
 public:
  virtual ~Dictionary() = default;
  virtual bool Knows(const std::string& word) = 0;
  // Suggestions for an unknown word, best first.
  virtual std::vector<std::string> Suggest(const std::string& word) = 0;
  // The word counts as known from now on, while the dictionary is open.
  virtual void Accept(const std::string& word) = 0;
};

// A day of the local calendar.
struct LocalDate {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;
};

class Platform : public JournalStore {
 public:
  ~Platform() override = default;

  // ---- Video: 80 x ScreenRows() cells, each a character byte (code page 437)
  // then an attribute byte, laid out as PC text video memory (CellOffset:
  // (row-1)*160 + (col-1)*2). The editor writes it directly; the host presents it.
  virtual std::uint8_t* VideoMemory() = 0;
  // The screen's height: rows 1..ScreenRows()-1 are the text area, the last
  // row the status and message row. 25 unless the host says otherwise.
  virtual int ScreenRows() const { return kScreenRows; }
  // Told the new height (the old one is passed) when the screen's height has
  // changed. The host calls it only from inside a key read or a pause,
  // before it presents the cells, so the editor can draw the new rows.
  using HeightChanged = std::function<void(int oldRows)>;
  virtual void OnHeightChange(HeightChanged /*changed*/) {}
  // Video BIOS window scroll: function kBiosScrollUp or kBiosScrollDown;
  // rows/columns 0-based.
  virtual void BiosScroll(int function, int top, int left, int bottom, int right, int lines,
                          int attribute) = 0;
  // The ordinary text output: prints at the cursor in the current print
  // colours and moves the cursor on.
  virtual void Print(const std::string& text) = 0;
  // Moves the print cursor to the start of the next row; below the last text
  // row the text area scrolls up (the letter-printing display uses it).
  virtual void PrintNewLine() = 0;
  virtual void SetColours(int foreground, int background, int border) = 0;
  virtual void SetPrintForeground(int foreground) = 0;
  virtual void ClearScreen() = 0;  // in the current print colours; cursor to 1,1
  virtual void Locate(int row, int column) = 0;  // 1-based
  virtual int CursorRow() const = 0;
  virtual int CursorColumn() const = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual void SetCursorShape(int startLine, int endLine) = 0;
  // The letter's text colours (PC colours 0-15 and 0-7), given at start and
  // at every colour-set change: a terminal that draws the cursor in a
  // colour of its own gets one that stands out against them.
  virtual void UseTextColours(int /*foreground*/, int /*background*/) {}

  // ---- Keyboard. A key is one character, or "\0" + scan code.
  // PollKey returns "" when no key is waiting; it may block until input or a
  // signal arrives (the host must not let a polling loop spin).
  virtual std::string PollKey() = 0;
  virtual std::string WaitKey() = 0;
  // A key that is already waiting, or "" at once; never blocks. A print run
  // looks for Esc with it between two lines.
  virtual std::string PollKeyNow() { return ""; }
  // The next key, paste or mouse report; WaitEvent waits for one, PollEvent
  // returns nullopt where PollKey would return "". PollKey, WaitKey and
  // PollKeyNow see keys only: pastes, mouse reports and notices are dropped.
  virtual InputEvent WaitEvent() { return {InputEvent::Kind::kKey, WaitKey(), "", {}}; }
  virtual std::optional<InputEvent> PollEvent() {
    std::string key = PollKey();
    if (key.empty()) return std::nullopt;
    return InputEvent{InputEvent::Kind::kKey, std::move(key), "", {}};
  }
  // PollEvent that gives up after waiting about maxWaitMs milliseconds
  // (negative: as long as PollEvent would), so that the caller can do
  // something due at a moment of its own.
  virtual std::optional<InputEvent> PollEventWithin(int /*maxWaitMs*/) { return PollEvent(); }
  // A steady clock in milliseconds, for what is due after a while.
  virtual std::int64_t Milliseconds() { return static_cast<std::int64_t>(SecondsSinceMidnight() * 1000); }
  virtual std::uint8_t KeyboardFlags() = 0;
  virtual void SetKeyboardFlags(std::uint8_t flags) = 0;
  virtual void DiscardPendingKeys() = 0;

  // ---- Speaker and clock.
  virtual void Tone(int frequency, double ticks) = 0;
  virtual double SecondsSinceMidnight() = 0;
  virtual void Pause(double seconds) = 0;  // shows the screen, then sleeps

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
  // Writes the bytes to a new recovery file, never over anything that exists:
  // QUARLO.SAV, QUARLO.SV1, ... in the letter directory (a DOS-name prefix),
  // else in the current directory, else in $HOME, else a new file under
  // $TMPDIR or /tmp. The file is on disk when the outcome names it.
  // The recovery files in the places KeepRecoveryFile writes to (regular
  // files named as it names them), the newest first.
  virtual std::vector<KeptFile> FindRecoveryFiles(const std::string& letterDirectory) = 0;
  // Removes a recovery file found so; a path of any other name, or what is
  // no regular file, is left alone. Quiet: a file already gone is no fault.
  virtual void DiscardRecoveryFile(const std::string& path) = 0;
  virtual RecoveryOutcome KeepRecoveryFile(const std::string& letterDirectory,
                                           const std::string& bytes) = 0;

  // ---- Printer. Where the next run would go.
  virtual PrinterSetup Printer() = 0;
  // One run. While a write or the end of the run has to wait for the
  // printer, the run asks stopAsked; when it says yes the printer is given
  // up and the write fails.
  virtual std::unique_ptr<PrintRun> OpenPrinter(const PrintJob& job, StopAsked stopAsked) = 0;

  // ---- Programs: replaces this program by a suite program. Returns only when
  // the program cannot be found or started.
  virtual void StartProgram(const std::string& name) = 0;

  // ---- Spelling.
  // The language to check in ("en_GB"): QUARLO_DICT, else the language of
  // LANG, else en_US.
  virtual std::string SpellingLanguage() = 0;
  // The host's dictionary of a language; nullptr when it has none.
  virtual std::unique_ptr<Dictionary> OpenDictionary(const std::string& language) = 0;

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

  // ---- Address lists for a mail merge.
  // One pass over an address list: `source` (code page 437) is a file
  // path, "sqlite:PATH?..." or "postgresql://...", read by the address
  // reader program; the File gives its record stream. charset: what a file
  // that is not UTF-8 is in. While a read waits for the reader, it asks
  // stopAsked; a yes, or a reader that cannot be started, throws HostError
  // 25 (device fault).
  virtual std::unique_ptr<File> OpenAddressList(const std::string& source, const std::string& charset,
                                                StopAsked stopAsked) = 0;

  // ---- The calendar: today's date, and today written by a strftime
  // format in the LC_TIME locale `localeName` (UTF-8; "" for C).
  virtual LocalDate Today() = 0;
  virtual std::string FormatToday(const std::string& format, const std::string& localeName) = 0;

  // ---- Settings: the value of an environment setting (QUARLO_CHARSET),
  // nothing when it is not set.
  virtual std::optional<std::string> Setting(const std::string& name) = 0;
  // Sets one for the rest of the run (empty: unset), as the preferences
  // panel changes it; what reads it from then on sees the new value.
  virtual void SetSetting(const std::string& name, const std::string& value) = 0;
};

}  // namespace platform

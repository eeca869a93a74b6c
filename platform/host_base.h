#pragma once
// The parts of a host that do not depend on how the screen is presented: the
// cell array with the ordinary text output and the band scrolls, the cursor,
// the keyboard status byte, and DOS-named files. The terminal and the scripted
// host both derive from it, so both behave the same for the editor.

#include <array>
#include <cstdint>
#include <ctime>
#include <utility>

#include "platform/journal_files.h"
#include "platform/platform.h"

namespace platform {

class HostBase : public Platform {
 public:
  explicit HostBase(int rows = kScreenRows);

  int ScreenRows() const override { return rows_; }
  void OnHeightChange(HeightChanged changed) override { heightChanged_ = std::move(changed); }
  Cell CellAt(int row, int column) const override;
  void PutCells(int row, int column, std::span<const Cell> cells) override;
  void ScrollBand(Band band, ScrollDirection direction, int lines, int attribute) override;
  void Print(const std::string& text) override;
  void PrintNewLine() override;
  void SetColours(int foreground, int background, int border) override;
  void SetPrintForeground(int foreground) override { foreground_ = foreground & 15; }
  void ClearScreen() override;
  void Locate(int row, int column) override;
  Position Cursor() const override { return {cursorRow_, cursorColumn_}; }
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
  void SetCursorShape(int startLine, int endLine) override;

  std::uint8_t KeyboardFlags() override { return keyboardFlags_; }
  void SetKeyboardFlags(std::uint8_t flags) override { keyboardFlags_ = flags; }

  std::unique_ptr<File> OpenForReading(const std::string& dosName) override;
  std::unique_ptr<File> OpenForWriting(const std::string& dosName) override;
  std::unique_ptr<File> OpenRecordFile(const std::string& dosName) override;
  std::vector<std::string> ListFiles(const std::string& dosPattern) override;
  bool FileExists(const std::string& dosName) override;
  RecoveryOutcome KeepRecoveryFile(const std::string& letterDirectory, const std::string& bytes) override;
  std::vector<KeptFile> FindRecoveryFiles(const std::string& letterDirectory) override;
  void DiscardRecoveryFile(const std::string& path) override;
  std::optional<FileIdentity> Identify(const std::string& dosName) override;
  bool MayWrite(const std::string& dosName) override;
  std::optional<std::string> ReadHostFile(const std::string& path, std::size_t maxBytes) override;
  void WriteHostFile(const std::string& path, const std::string& bytes) override;
  std::uint64_t AppendLineToHostFile(const std::string& path, const std::string& line) override;
  std::optional<std::string> Setting(const std::string& name) override;
  void SetSetting(const std::string& name, const std::string& value) override;
  std::unique_ptr<File> OpenAddressList(const std::string& source, const std::string& charset,
                                        StopAsked stopAsked) override;
  LocalDate Today() override;
  std::string FormatToday(const std::string& format, const std::string& localeName) override;

  // The address reader program (quarlo-addresses) and the time it is now.
  virtual std::string AddressReaderProgram() = 0;
  virtual std::time_t Now() { return std::time(nullptr); }

  // Journals and locks, in the places journalPlaces_ names.
  bool JournalsOn() override { return journalPlaces_.on; }
  std::string JournalPath(const std::string& dosName, bool own) override;
  std::vector<std::string> JournalsOf(const std::string& dosName) override;
  void WriteJournal(const std::string& path, const std::string& bytes) override;
  std::optional<FoundJournal> ReadJournal(const std::string& path) override;
  void RemoveJournal(const std::string& path) override;
  std::string KeepJournalAside(const std::string& path, const std::string& letterName) override;
  ProcessMark Self() override;
  bool MayRun(const ProcessMark& process) override;
  LockAnswer TakeLock(const std::string& dosName) override;
  void ReleaseLock(const std::string& dosName) override;

  // Presentation state, read by the front ends and by tests.
  bool cursorVisible() const { return cursorVisible_; }
  int cursorStartLine() const { return cursorStart_; }
  int cursorEndLine() const { return cursorEnd_; }
  int borderColour() const { return border_; }
  int printAttribute() const { return (background_ & 7) * 16 + (foreground_ & 15); }

 protected:
  // Called when a scroll moved a whole-width band of rows (0-based), so a
  // front end can scroll the terminal instead of repainting it.
  virtual void OnScroll(int /*top*/, int /*bottom*/, int /*lines*/, bool /*up*/) {}
  // Toggles the Insert bit as the BIOS does when the Ins key is pressed.
  void ToggleInsertFlag() { keyboardFlags_ ^= kInsertFlag; }
  // The screen is `rows` high from now on (kept within kMinScreenRows and
  // kMaxScreenRows); the editor is told when that is a change. Rows that
  // come in are blank; the cursor stays within the screen.
  void ChangeHeight(int rows);

  // The cells of the tallest screen, row by row.
  std::array<Cell, kMaxScreenRows * kScreenColumns> cells_{};
  int rows_ = kScreenRows;
  HeightChanged heightChanged_;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = true;
  int cursorStart_ = 0;
  int cursorEnd_ = 7;
  std::uint8_t keyboardFlags_ = 0;
  journal_files::Places journalPlaces_;
};

}  // namespace platform

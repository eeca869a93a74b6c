/*
 * Keeps the text screen of a host as an array of cells plus a cursor and colours, and answers the
 * file, journal, setting and date calls of the platform interface. Rows and columns count from 1.
 * Print and PrintNewLine write at the cursor in the current colours, while PutCells and ScrollBand
 * work on given positions and leave the cursor alone. A derived class presents the cells; it
 * learns of whole-width scrolls through OnScroll and reports a new size through ChangeHeight. File
 * and journal calls are handed on to dos_files and journal_files, the journal places coming from
 * journalPlaces_.
 */
#include "platform/host_base.h"

#include <algorithm>
#include <cstdlib>

#include <clocale>
#include <locale.h>

#include "platform/address_reader.h"
#include "platform/dos_files.h"
#include "platform/file_names.h"

namespace platform {

static_assert(sizeof(Cell) == 2, "a cell is a character byte and an attribute byte");

HostBase::HostBase(int rows) : rows_(std::clamp(rows, kMinScreenRows, kMaxScreenRows)) {}

// Rows that come in are blanked first, since they may still hold cells from an earlier, taller
// screen. rows_ is set before the callback, so the editor already sees the new height while it
// draws; the callback gets the old one. The cursor is pulled back inside only after that.
void HostBase::ChangeHeight(int rows) {
  rows = std::clamp(rows, kMinScreenRows, kMaxScreenRows);
  const int old = rows_;
  if (rows == old) return;
  if (rows > old) std::fill(cells_.begin() + old * kScreenColumns, cells_.begin() + rows * kScreenColumns, Cell{});
  rows_ = rows;
  if (heightChanged_) heightChanged_(old);
  cursorRow_ = std::min(cursorRow_, rows_);
}

// The bound is the tallest screen, not rows_, so cells below the current height can be read too.
// Outside the array the answer is a default cell.
Cell HostBase::CellAt(int row, int column) const {
  if (row < 1 || row > kMaxScreenRows || column < 1 || column > kScreenColumns) return Cell{};
  return cells_[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
}

// Clips to one row; cells past the right edge are dropped, not wrapped. A start left of column 1
// skips the cells that fall outside: five cells at column -1 lose the first two, and the other
// three land in columns 1 to 3.
void HostBase::PutCells(int row, int column, std::span<const Cell> cells) {
  if (row < 1 || row > kMaxScreenRows || column > kScreenColumns) return;
  if (column < 1) {
    const std::size_t before = static_cast<std::size_t>(1 - column);
    if (before >= cells.size()) return;
    cells = cells.subspan(before);
    column = 1;
  }
  const std::size_t room = static_cast<std::size_t>(kScreenColumns - column + 1);
  std::copy_n(cells.begin(), std::min(cells.size(), room),
              cells_.begin() + (row - 1) * kScreenColumns + column - 1);
}

// Moves the rows of a band and fills the freed ones with blanks in the given attribute. Scrolling
// rows 3 to 6 up by 1 copies rows 4, 5 and 6 to 3, 4 and 5, then blanks row 6.
void HostBase::ScrollBand(Band band, ScrollDirection direction, int lines, int attribute) {
  const int top = std::clamp(band.top, 1, rows_), bottom = std::clamp(band.bottom, 1, rows_);
  const int left = std::clamp(band.left, 1, kScreenColumns), right = std::clamp(band.right, 1, kScreenColumns);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;  // 0 blanks the band, as the BIOS does
  const int width = right - left + 1;
  auto rowAt = [&](int r) { return cells_.begin() + (r - 1) * kScreenColumns + left - 1; };
  const Cell blank{' ', static_cast<std::uint8_t>(attribute)};
  const bool up = direction == ScrollDirection::Up;
  // The copy order matters because source and target overlap: up runs from the top, down from the
  // bottom, so each row is read before it is overwritten.
  if (up) {
    for (int r = top; r + lines <= bottom; ++r) std::copy_n(rowAt(r + lines), width, rowAt(r));
    for (int r = bottom - lines + 1; r <= bottom; ++r) std::fill_n(rowAt(r), width, blank);
  } else {
    for (int r = bottom; r - lines >= top; --r) std::copy_n(rowAt(r - lines), width, rowAt(r));
    for (int r = top; r < top + lines; ++r) std::fill_n(rowAt(r), width, blank);
  }
  // Told only when rows really moved across the full width. With lines equal to height the band
  // was just blanked, and a front end has nothing to shift. The rows passed on are 0-based.
  if (left == 1 && right == kScreenColumns && lines < height) OnScroll(top - 1, bottom - 1, lines, up);
}

// Each byte becomes one cell; control characters are stored like any other and do not move the
// cursor.
void HostBase::Print(const std::string& text) {
  for (unsigned char ch : text) {
    cells_[static_cast<std::size_t>((cursorRow_ - 1) * kScreenColumns + cursorColumn_ - 1)] =
        Cell{ch, static_cast<std::uint8_t>(printAttribute())};
    // Wrapping goes no further than row rows_ - 1 and never scrolls. At the end of that row the
    // cursor stays put, and further characters overwrite the same cell.
    if (cursorColumn_ < kScreenColumns) {
      ++cursorColumn_;
    } else if (cursorRow_ < rows_ - 1) {
      cursorColumn_ = 1;
      ++cursorRow_;
    }
    // On the message row the cursor stays in the last column.
  }
}

void HostBase::PrintNewLine() {
  cursorColumn_ = 1;
  if (cursorRow_ < rows_ - 1) {
    ++cursorRow_;
  } else {
    // The last row is left out of the scroll, so its text survives a new line. A cursor that was
    // on the last row also ends up on the row above it.
    ScrollBand({1, 1, rows_ - 1, kScreenColumns}, ScrollDirection::Up, 1, printAttribute());
    cursorRow_ = rows_ - 1;
  }
}

// The masks leave 16 foreground and 8 background colours, which printAttribute packs into one
// byte: foreground 14 on background 1 gives 1 * 16 + 14 = 30.
void HostBase::SetColours(int foreground, int background, int border) {
  foreground_ = foreground & 15;
  background_ = background & 7;
  border_ = border & 15;
}

void HostBase::ClearScreen() {
  std::fill_n(cells_.begin(), rows_ * kScreenColumns, Cell{' ', static_cast<std::uint8_t>(printAttribute())});
  cursorRow_ = 1;
  cursorColumn_ = 1;
}

// Unlike wrapping in Print, this can reach the last row. Positions outside the screen go to the
// nearest edge.
void HostBase::Locate(int row, int column) {
  cursorRow_ = std::clamp(row, 1, rows_);
  cursorColumn_ = std::clamp(column, 1, kScreenColumns);
}

void HostBase::SetCursorShape(int startLine, int endLine) {
  cursorStart_ = startLine;
  cursorEnd_ = endLine;
}

std::unique_ptr<File> HostBase::OpenForReading(const std::string& dosName) {
  return dos_files::OpenForReading(dosName);
}
std::unique_ptr<File> HostBase::OpenForWriting(const std::string& dosName) {
  return dos_files::OpenForWriting(dosName);
}
std::unique_ptr<File> HostBase::OpenRecordFile(const std::string& dosName) {
  return dos_files::OpenRecordFile(dosName);
}
std::vector<std::string> HostBase::ListFiles(const std::string& dosPattern) {
  return dos_files::ListFiles(dosPattern);
}
bool HostBase::FileExists(const std::string& dosName) { return dos_files::Exists(dosName); }
RecoveryOutcome HostBase::KeepRecoveryFile(const std::string& letterDirectory, const std::string& bytes) {
  return dos_files::KeepRecoveryFile(letterDirectory, bytes);
}
std::vector<KeptFile> HostBase::FindRecoveryFiles(const std::string& letterDirectory) {
  return dos_files::FindRecoveryFiles(letterDirectory);
}
void HostBase::DiscardRecoveryFile(const std::string& path) { dos_files::DiscardRecoveryFile(path); }
std::optional<FileIdentity> HostBase::Identify(const std::string& dosName) { return dos_files::Identify(dosName); }
bool HostBase::MayWrite(const std::string& dosName) { return dos_files::MayWrite(dosName); }
std::optional<std::string> HostBase::ReadHostFile(const std::string& path, std::size_t maxBytes) {
  return dos_files::ReadHostFile(path, maxBytes);
}
void HostBase::WriteHostFile(const std::string& path, const std::string& bytes) {
  dos_files::WriteHostFile(path, bytes);
}
std::uint64_t HostBase::AppendLineToHostFile(const std::string& path, const std::string& line) {
  return dos_files::AppendLineToHostFile(path, line);
}

std::string HostBase::JournalPath(const std::string& dosName, bool own) {
  return journal_files::JournalPath(journalPlaces_, dosName, own);
}
std::vector<std::string> HostBase::JournalsOf(const std::string& dosName) {
  return journal_files::JournalsOf(journalPlaces_, dosName);
}
void HostBase::WriteJournal(const std::string& path, const std::string& bytes) {
  journal_files::WriteJournal(journalPlaces_, path, bytes);
}
std::optional<FoundJournal> HostBase::ReadJournal(const std::string& path) { return journal_files::ReadJournal(path); }
void HostBase::RemoveJournal(const std::string& path) { journal_files::RemoveJournal(path); }
std::string HostBase::KeepJournalAside(const std::string& path, const std::string& letterName) {
  return journal_files::KeepJournalAside(path, letterName);
}
ProcessMark HostBase::Self() { return journal_files::CurrentProcess(); }
bool HostBase::MayRun(const ProcessMark& process) { return journal_files::MayRun(process); }
// With journals off no lock file is touched, and the caller gets a default answer.
LockAnswer HostBase::TakeLock(const std::string& dosName) {
  return journalPlaces_.on ? journal_files::TakeLock(dosName) : LockAnswer{};
}
void HostBase::ReleaseLock(const std::string& dosName) {
  if (journalPlaces_.on) journal_files::ReleaseLock(dosName);
}

// An unset variable gives nothing, one set to nothing gives an empty string. The value is copied
// because a later setenv or unsetenv may invalidate the pointer getenv returned.
std::optional<std::string> HostBase::Setting(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

// An empty value removes the variable, so Setting then reports it as unset.
void HostBase::SetSetting(const std::string& name, const std::string& value) {
  if (value.empty())
    unsetenv(name.c_str());
  else
    setenv(name.c_str(), value.c_str(), 1);
}

std::unique_ptr<File> HostBase::OpenAddressList(const std::string& source, const std::string& charset,
                                                StopAsked stopAsked) {
  return OpenAddressReader(AddressReaderProgram(), file_names::ToDisk(source), charset, std::move(stopAsked));
}

// Goes through the virtual Now, so a derived host with its own clock decides the date. struct tm
// counts years from 1900 and months from 0, hence the two additions.
LocalDate HostBase::Today() {
  const std::time_t now = Now();
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string HostBase::FormatToday(const std::string& format, const std::string& localeName) {
  const std::time_t now = Now();
  std::tm local{};
  localtime_r(&now, &local);
  // The locale's month and day names; C when it is not installed.
  locale_t locale = newlocale(LC_TIME_MASK, localeName.c_str(), nullptr);
  if (locale == nullptr) locale = newlocale(LC_TIME_MASK, "C", nullptr);
  char buffer[512];
  // strftime_l returns 0 when the text does not fit the buffer, so an overlong result comes back
  // as an empty string, just like an empty format.
  const std::size_t n = format.empty() ? 0 : strftime_l(buffer, sizeof buffer, format.c_str(), &local, locale);
  if (locale != nullptr) freelocale(locale);
  return std::string(buffer, n);
}

}  // namespace platform

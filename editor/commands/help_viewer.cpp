#include "editor/commands/help_viewer.h"

#include <memory>

#include "editor/core/edit_loop.h"
#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/core/video.h"
#include "editor/dialogs/windows.h"
#include "editor/files/failure.h"

namespace quarlo {
namespace {

constexpr int kHelpWindow = 9;
constexpr int kPageAttribute = 0x70;
const std::string kHelpFileName = "QUARLO.DOC";
// The pager's keys: a digit picks a page, + and - step, Esc leaves.
const std::string kPagerKeys = "0123456789+-\x1b";

// The help file: in the help directory when the path file names one;
// otherwise the current directory's copy, else the one shipped with the
// program, else a new empty one here.
std::string HelpFileName(EditorState& s) {
  if (!s.suitePaths[6].empty() || s.host.FileExists(kHelpFileName)) return s.suitePaths[6] + kHelpFileName;
  const std::string shipped = s.host.ProgramDataDirectory() + kHelpFileName;
  return s.host.FileExists(shipped) ? shipped : kHelpFileName;
}

// Record n; past the end of the file, or the part a short file lacks, is blank.
std::string ReadHelpRecord(platform::File& helpFile, int n) {
  std::string record(kHelpRecordLength, ' ');
  std::size_t got = 0;
  const std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * kHelpRecordLength;
  while (got < record.size()) {
    const std::size_t k = WithStep(FailureStep::ReadHelpRecord, [&] {
      return helpFile.ReadAt(offset + got, record.data() + got, record.size() - got);
    });
    if (k == 0) break;
    got += k;
  }
  return record;
}

void PrintValueAt(EditorState& s, int row, int column, const std::string& text) {
  s.host.Locate(row, column);
  s.host.Print(text);
}

// Waits for the end of a single page.
void WaitToContinue(EditorState& s) {
  CursorToMessageLine(s);
  s.host.Print(kPressEnterText);
  WaitKey(s);
}

void RunPager(EditorState& s, platform::File& helpFile) {
  // An extended key comes as two characters, each looked up on its own.
  std::string pending;
  ShowHelpPage(s, helpFile, s.helpPage);
  for (;;) {
    if (pending.empty()) {
      WaitKey(s);
      pending = s.rawKey;
      if (pending.empty()) continue;
    }
    const char c = pending[0];
    pending.erase(0, 1);
    const auto at = kPagerKeys.find(c);
    if (at == std::string::npos) {
      ErrorTone(s);
      continue;
    }
    if (c == '\x1b') return;
    if (at <= 9) {
      s.helpPage = static_cast<int>(at) + 1;
    } else {
      s.helpPage += c == '+' ? 1 : -1;
      if (s.helpPage < 1 || s.helpPage > kHelpPageCount) {
        s.helpPage = s.helpPage < 1 ? 1 : kHelpPageCount;
        ErrorTone(s);
      }
    }
    ShowHelpPage(s, helpFile, s.helpPage);
  }
}

}  // namespace

void ShowHelpPage(EditorState& s, platform::File& helpFile, int n) {
  const std::string record = ReadHelpRecord(helpFile, n);
  for (int j = 0; j < 8; ++j)
    PutText(s, record.substr(static_cast<std::size_t>(j) * kHelpRowLength, kHelpRowLength), 13 + j,
            9, kPageAttribute);
  PutText(s, "Page " + std::to_string(s.helpPage - 1), 22, 68, kPageAttribute);
}

void CountLetterCharacters(EditorState& s) {
  int count = 0;
  for (int i = 1; i <= s.lastUsedLine; ++i)
    count += static_cast<int>(TrimTrailingBlanks(s.letterLines[i]).size()) + 1;
  s.characterCount = count;
}

int FreeLetterCharacters(const EditorState& s) {
  // characterCount holds one extra per line for its line end.
  return kLineCapacity * kLineWidth - (s.characterCount - s.lastUsedLine);
}

void ShowStatusValues(EditorState& s) {
  CursorToMessageLine(s);
  s.host.Print(std::string(79, ' '));
  s.host.SetColours(10, 0, s.borderColour);
  if (!s.currentLetterName.empty()) PrintValueAt(s, 13, 28, s.currentLetterName);
  PrintValueAt(s, 15, 28, FormatPrintedNumber(s.wrapWidth));
  PrintValueAt(s, 17, 28, FormatPrintedNumber(s.formatWidth));
  PrintValueAt(s, 19, 28, FormatPrintedNumber(s.pageLength));
  FindLastUsedLine(s);
  CountLetterCharacters(s);
  PrintValueAt(s, 13, 65, FormatPrintedNumber(s.characterCount));
  PrintValueAt(s, 15, 65, FormatPrintedNumber(s.lastUsedLine));
  PrintValueAt(s, 19, 65, FormatPrintedNumber(FreeLetterCharacters(s)));
  MakeTextColoursCurrent(s);
}

Next ShowHelp(EditorState& s) {
  // The flags ask for one showing only, however it ends.
  const bool singlePage = s.showSinglePage, statusPage = s.showStatusPage;
  s.showSinglePage = s.showStatusPage = false;
  std::unique_ptr<platform::File> helpFile = WithStep(
      FailureStep::OpenHelpFile, [&] { return s.host.OpenRecordFile(HelpFileName(s)); });
  s.helpPage = 1;
  OpenWindow(s, kHelpWindow);
  try {
    CursorToMessageLine(s);
    s.host.Print(s.helpPrompt);
    if (singlePage) {
      ShowHelpPage(s, *helpFile, kSingleHelpRecord);
      CursorToMessageLine(s);
      s.host.Print(std::string(79, ' '));
      WaitToContinue(s);
    } else if (statusPage) {
      ShowHelpPage(s, *helpFile, kStatusRecord);
      ShowStatusValues(s);
      WaitToContinue(s);
    } else {
      RunPager(s, *helpFile);
    }
  } catch (...) {
    // What the window covered comes back before the failure is reported.
    CloseWindow(s, kHelpWindow);
    throw;
  }
  helpFile.reset();
  CloseWindow(s, kHelpWindow);
  return Next::RunMenu;
}
}  // namespace quarlo

#include "editor/files/letter_files.h"

#include <algorithm>

#include "editor/core/edit_loop.h"
#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/core/startup.h"
#include "editor/core/video.h"
#include "editor/dialogs/colours.h"
#include "editor/dialogs/line_input.h"
#include "editor/files/failure.h"
#include "editor/files/record_reader.h"

namespace quarlo {
namespace {

constexpr int kLoadLimit = kLineCapacity - 1;  // a load fills lines 1..311
constexpr int kListColumnWidth = 16;

// The running count of a save, load or insert on the message line.
void ShowCount(EditorState& s, int column, const std::string& number) {
  s.host.Locate(25, column);
  s.host.Print(number);
}

// Asks the letter name for a load or an insert; false for an empty answer.
bool AskLoadName(EditorState& s) {
  AskOnMessageLine(s, kLoadPrompt);
  s.fileName = s.inputText;
  return !s.fileName.empty();
}

// Leaves the holding buffer empty however an insert ends.
struct WorkLinesEmptier {
  EditorState& s;
  ~WorkLinesEmptier() {
    for (int i = 1; i <= kLineCapacity; ++i) s.workLines[i].clear();
  }
};

// The directory choices: the key and its pattern ("" = ask for one).
struct ListChoice {
  char key;
  const char* pattern;
};
constexpr ListChoice kListChoices[] = {{'1', "*.*"}, {'2', "FORML.L*"}, {'3', ""}};

}  // namespace

std::string ResolveLetterPath(const EditorState& s, const std::string& name) {
  if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos) return name;
  return s.suitePaths[11] + name;
}

bool AskSaveName(EditorState& s) {
  AskOnMessageLine(s, "Save Letter! Use what name (Default = " + s.currentLetterName + " )-->");
  if (s.rawKey == "\x1b") return false;
  const std::string name = s.inputText.empty() ? s.currentLetterName : s.inputText;
  if (name.empty()) return false;
  s.fileName = name;
  return true;
}

void WriteLetterFile(EditorState& s, int first, int last) {
  ClearMessageLine(s);
  PutText(s, "Saving Letter as " + s.fileName, 25, 1, s.messageAttribute);
  WithStep(FailureStep::WriteLetterFile, [&] {
    // The host writes a new file beside the old one and puts it in place on
    // Commit; a failure before that leaves the old letter as it was.
    auto file = s.host.OpenForWriting(ResolveLetterPath(s, s.fileName));
    for (int i = first; i <= last; ++i) {
      const std::string record = TrimTrailingBlanks(s.letterLines[i]) + "\r\n";
      file->Write(record.data(), record.size());
      ShowCount(s, 40, " " + std::to_string(i));
    }
    file->Commit();
  });
  s.currentLetterName = s.fileName;
}

Next SaveWholeLetter(EditorState& s) {
  CursorToMessageLine(s);
  FindLastUsedLine(s);
  if (!AskSaveName(s)) return Next::RunMenu;
  WriteLetterFile(s, 1, s.lastUsedLine);
  return Next::RunMenu;
}

Next SaveLineRange(EditorState& s) {
  ShowLineNumbers(s);
  int first = 0, last = 0;
  try {
    AskAtCursor(s, "Starting line-->");
    first = ReadTypedNumber(s.inputText, FailureStep::SaveLineRange);
    if (first < 1 || first > kLineCapacity) {
      ToggleLineNumbers(s);
      return Next::RunMenu;
    }
    AskAtCursor(s, "   End line-->");
    last = ReadTypedNumber(s.inputText, FailureStep::SaveLineRange);
  } catch (const Failure&) {
    ToggleLineNumbers(s);  // a number that does not fit is reported without the overlay
    throw;
  }
  s.lastUsedLine = last;
  ToggleLineNumbers(s);
  if (last < first + 1 || last > kLineCapacity) return Next::RunMenu;
  if (!AskSaveName(s)) return Next::RunMenu;
  WriteLetterFile(s, first, last);
  return Next::RunMenu;
}

std::unique_ptr<platform::File> OpenLetterForReading(EditorState& s, const std::string& path) {
  for (;;) {
    CursorToMessageLine(s);
    s.host.Print(kLoadingText + s.fileName);
    try {
      return s.host.OpenForReading(path);
    } catch (const platform::HostError&) {
      if (!AskRetryOpen(s, s.fileName)) throw CommandAbandoned{Next::ResumeEditing};
    }
  }
}

void ReadLetterFile(EditorState& s, const std::string& path) {
  auto file = OpenLetterForReading(s, path);
  WithStep(FailureStep::ReadLetterFile, [&] {
    // Records of 80 or more characters fill several lines, 79 characters
    // each; the reader takes no more of the file than the lines filled.
    RecordReader reader(*file, kTextFileByteLimit);
    std::string piece;
    int k = 1;
    while (k <= kLoadLimit && reader.Next(piece, kLineWidth)) {
      StoreFixedWidth(s.letterLines[k], piece);
      ++k;
      if (reader.continued()) continue;
      s.host.SetCursorVisible(false);
      ShowCount(s, 50, FormatPrintedNumber(k));
    }
  });
  file.reset();
  s.editLine = s.letterLines[s.currentLine];
  RedrawTextArea(s);
}

Next LoadLetter(EditorState& s) {
  if (!AskLoadName(s)) return Next::RunMenu;
  s.currentLetterName = s.fileName;
  ReadLetterFile(s, ResolveLetterPath(s, s.fileName));
  return Next::RunMenu;
}

Next InsertLetterFile(EditorState& s) {
  ShowLineNumbers(s);
  AskAtCursor(s, "Insert a disk file starting at what line number ");
  const double typed = LeadingNumber(s.inputText);
  ToggleLineNumbers(s);
  const int start = RoundToWord(typed, FailureStep::InsertAtLine);
  if (start < 1 || start > kLineCapacity) return Next::RunMenu;
  if (!AskLoadName(s)) return Next::RunMenu;

  WorkLinesEmptier emptier{s};
  int count = 0;
  {
    auto file = OpenLetterForReading(s, ResolveLetterPath(s, s.fileName));
    WithStep(FailureStep::InsertLetterFile, [&] {
      // Each record is cut to a line's width; the rest of it is skipped (a
      // record without an end ends at the reader's byte limit).
      RecordReader reader(*file, kTextFileByteLimit);
      while (count < kLineCapacity && reader.Next(s.workLines[count + 1], kLineWidth)) {
        reader.SkipRest();
        ++count;
        ShowCount(s, 50, " " + std::to_string(count));
      }
    });
  }
  FindLastUsedLine(s);

  bool overwrite = false;
  if (start + count > kLineCapacity + 1 || kLineCapacity - s.lastUsedLine < count) {
    CursorToMessageLine(s);
    ShowMessage(s, "File too big to insert! Press <Esc> to abort or <ENTER> to try to insert anyway");
    WaitKey(s);
    if (s.rawKey != "\r") return Next::RunMenu;
    if (start + count > kLineCapacity + 1) {
      count = kLineCapacity - start + 1;
      overwrite = true;
    }
  }
  if (!overwrite) InsertBlankLines(s, start, count);
  for (int i = 1; i <= count; ++i) StoreFixedWidth(s.letterLines[start + i - 1], s.workLines[i]);

  s.editLine = s.letterLines[s.currentLine];
  RedrawTextArea(s);
  return Next::RunMenu;
}

Next ClearLetter(EditorState& s) {
  CursorToMessageLine(s);
  s.host.Print("Clear ENTIRE Letter! Are you sure (Y/N)? ");
  WaitKeyUpper(s);
  if (s.lastKey == "Y") return InitializeLetter(s);
  return Next::RunMenu;
}

std::vector<std::string> ListingRows(const std::vector<std::string>& names) {
  std::vector<std::string> rows;
  std::string row;
  for (const std::string& name : names) {
    std::string cell = name.substr(0, 79);
    const std::size_t columns = cell.size() / kListColumnWidth + 1;  // at least one blank after it
    cell.resize(std::min<std::size_t>(columns * kListColumnWidth, 80), ' ');
    if (row.size() + cell.size() > 80) {
      rows.push_back(TrimTrailingBlanks(row));
      row.clear();
    }
    row += cell;
  }
  if (!row.empty()) rows.push_back(TrimTrailingBlanks(row));
  return rows;
}

Next ListFiles(EditorState& s) {
  RefreshStatusLine(s);
  CursorToMessageLine(s);
  s.host.Print("Press <1> for all files, <2> for Ordeville form letters or <3> for other");
  WaitKey(s);
  const auto choice = std::find_if(std::begin(kListChoices), std::end(kListChoices),
                                   [&](const ListChoice& c) { return s.rawKey == std::string(1, c.key); });
  if (choice == std::end(kListChoices)) {
    RedrawTextArea(s);
    return Next::RunMenu;
  }
  std::string pattern = choice->pattern;
  if (pattern.empty()) {
    AskOnMessageLine(s, "Enter DOS file specification--->");
    pattern = s.inputText.empty() ? "*.*" : s.inputText;
  }

  // The listing scrolls like a DOS listing: a long one leaves its end on screen.
  MakeTextColoursCurrent(s);
  s.host.ClearScreen();
  const auto names = WithStep(FailureStep::ListDiskFiles, [&] { return s.host.ListFiles(pattern); });
  for (const std::string& row : ListingRows(names)) {
    s.host.Print(row);
    s.host.PrintNewLine();
  }

  ClearMessageLine(s);
  PutText(s, kPressEnterText, 25, 1, s.messageAttribute);
  WaitKey(s);
  RedrawTextArea(s);
  return Next::RunMenu;
}

}  // namespace quarlo

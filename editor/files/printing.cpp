/*
 * Runs a print job from the menu command to the form-feed question. Each print command sets
 * printFormLetter and printLetterName and goes on to PrintOptions, which sets the margin and page
 * limit and starts PrintLetter on Enter. PrintLetter opens one printer, and PrintBody sends it the
 * control strings, any form-letter blocks and the lines, which also scroll on the screen. The
 * steps share EditorState: an empty printLetterName stands for the letter in the editor,
 * pageLineCount decides when a page ends, and abortPrint carries an Esc from PageBreak back to
 * PrintBody.
 */
#include "editor/files/printing.h"

#include <algorithm>
#include <memory>

#include "editor/core/edit_loop.h"
#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/core/video.h"
#include "editor/dialogs/line_input.h"
#include "editor/files/failure.h"
#include "editor/files/record_reader.h"
#include "editor/files/suite_files.h"

namespace quarlo {
namespace {

const std::string kPageLengthPrompt = "Enter the page length (Standard paper is 66 lines)->";
const std::string kStoredLetterPrompt = "Enter name of stored letter-->";
const std::string kOptionsPrompt =
    "[Enter]=Print  [Esc]=Abort  [0,1-9]=Tab Right  [S]=Single Sheet  [L]=Letterhead";
const std::string kNextSheetPrompt = "Press [Enter] when next page ready, or [Esc] to abort";
const std::string kStopPrompt = "Stop printing (Y/N)? ";
const std::string kFormFeedPrompt = "Press [F] for FormFeed or any key to continue";
const std::string kCrLf = "\r\n";
// The line that takes pageLineCount above this goes on a new page: with nothing counted before it,
// the 58th line causes the break.
constexpr int kBodyLimit = 57;
constexpr int kLetterheadBodyLimit = 47;

// Settings of the form-letter blocks.
constexpr int kSalutationTextSetting = 1;
constexpr int kLinesBeforeDateSetting = 2;
constexpr int kLinesBeforeSenderSetting = 3;
constexpr int kLinesBeforeSalutationSetting = 4;
constexpr int kLinesBeforeCustomerSetting = 16;
constexpr int kSalutationWordSetting = 23;

// Control strings.
constexpr int kStartOfRun = 3;
constexpr int kPageBreak = 4;
constexpr int kEmphasis = 5;
// This entry is compared with "Y" and not sent; it decides whether kEmphasis is.
constexpr int kEmphasisFlag = 6;

// A prompt printed from column 1 of the message line; the cursor stays after it.
void Prompt(EditorState& s, const std::string& text) {
  CursorToMessageLine(s);
  s.host.Print(text);
}

// Both labels are three characters wide, so the pieces after them do not shift when an option is
// toggled.
const char* FlagLabel(bool on) { return on ? "YES" : "NO "; }

void Send(platform::File& printer, const std::string& bytes) {
  printer.Write(bytes.data(), bytes.size());
}

// The number at the start of a setting; text without one counts 0.
int SettingCount(const EditorState& s, int slot) {
  return ReadTypedNumber(s.letterSettings[slot], FailureStep::PrinterOutput);
}

void AddToPageCount(EditorState& s, int n) {
  s.pageLineCount = CheckWord(static_cast<long>(s.pageLineCount) + n, FailureStep::PrinterOutput);
}

void PrintRepeated(EditorState& s, platform::File& printer, const std::string& text, int times) {
  for (int i = 0; i < times; ++i) PrintTextLine(s, printer, text);
}

void ShowOptionsRow(EditorState& s) {
  // The row is blanked first because the number can get shorter, as when 0 takes the tab from 10
  // back to 1.
  PutText(s, kBlankRow, 24, 1, s.TextAttribute());
  s.host.SetCursorVisible(false);
  s.host.Locate(24, 1);
  struct Piece {
    int foreground;
    std::string text;
  };
  const Piece pieces[] = {
      {7, "Space to Tab Right: "}, {12, FormatPrintedNumber(s.printTabRight)},
      {7, "  Single Sheet: "},     {12, FlagLabel(s.singleSheet)},
      {7, "  Letterhead: "},       {12, FlagLabel(s.letterhead)},
  };
  for (const Piece& piece : pieces) {
    s.host.SetPrintForeground(piece.foreground);
    s.host.Print(piece.text);
  }
  s.host.SetPrintForeground(15);
}

// Shows a question on the message line and puts the print cursor back where
// the scrolling display goes on.
template <class Wait>
void AskDuringRun(EditorState& s, const std::string& question, Wait wait) {
  const int row = s.host.CursorRow(), column = s.host.CursorColumn();
  Prompt(s, question);
  wait();
  s.host.Locate(row, column);
}

// Opens the stored letter; a name that cannot be opened gets the retry row.
std::unique_ptr<platform::File> OpenStoredLetter(EditorState& s) {
  // Tries again for as long as AskRetryOpen agrees; a refusal leaves the print run by an exception
  // that resumes editing. Directory and name are joined as they stand, so the directory entry must
  // bring its own separator.
  for (;;) {
    try {
      return WithStep(FailureStep::OpenStoredLetter,
                      [&] { return s.host.OpenForReading(s.suitePaths[11] + s.printLetterName); });
    } catch (const Failure&) {
      if (!AskRetryOpen(s, s.printLetterName)) throw CommandAbandoned{Next::ResumeEditing};
    }
  }
}

// The lines to print: the letter in the editor up to its last used line, or
// every record of a stored letter.
class LineSource {
 public:
  explicit LineSource(EditorState& s) : s_(s) {
    if (!s.printLetterName.empty()) {
      file_ = OpenStoredLetter(s);
      reader_ = std::make_unique<RecordReader>(*file_);
    }
  }
  bool fromFile() const { return file_ != nullptr; }
  bool Next(std::string& line) {
    if (!reader_) {
      if (i_ > s_.lastUsedLine) return false;
      line = s_.letterLines[i_++];
      return true;
    }
    return WithStep(FailureStep::ReadStoredLetter, [&] { return reader_->Next(line); });
  }

 private:
  EditorState& s_;
  std::unique_ptr<platform::File> file_;
  // The reader refers to the file, so file_ is declared first and outlives it.
  std::unique_ptr<RecordReader> reader_;
  int i_ = 1;
};

void PrintBody(EditorState& s, platform::File& printer) {
  SendControlString(s, printer, kStartOfRun);
  if (s.printerControlStrings[kEmphasisFlag] == "Y") SendControlString(s, printer, kEmphasis);
  if (s.printFormLetter) PrintOpeningBlocks(s, printer);
  // LineSource stops at lastUsedLine, so that has to be up to date before the first line is taken.
  FindLastUsedLine(s);
  LineSource source(s);
  std::string line;
  bool firstLine = true;
  while (source.Next(line)) {
    // The line is counted before it is printed, so one that does not fit causes the page break
    // ahead of itself.
    AddToPageCount(s, 1);
    if (s.pageLineCount > s.bodyLimit) {
      PageBreak(s, printer);
      // An Esc at the page change ends the run here, without the closing blocks or the form-feed
      // question.
      if (s.abortPrint) return;
    }
    PrintTextLine(s, printer, TrimTrailingBlanks(line));
    // Each line below the previous one; at row 24 the rows above scroll.
    if (!firstLine) s.host.PrintNewLine();
    firstLine = false;
    s.host.Print(line);
    // Only Esc raises the question and only Y ends the run; after another answer the next line
    // follows.
    if (s.host.PollKeyNow() == "\x1b") {
      AskDuringRun(s, kStopPrompt, [&] { WaitKeyUpper(s); });
      if (s.lastKey == "Y") {
        s.printLetterName.clear();
        return;
      }
    }
  }
  if (s.printFormLetter) PrintClosingBlocks(s, printer);
  AskFormFeed(s, printer);
  if (source.fromFile()) s.printLetterName.clear();
}

}  // namespace

void PrintTextLine(EditorState& s, platform::File& printer, const std::string& text) {
  // The tab is a column: 1 gives no blanks and 6 gives five. The lower bound of 0 keeps a smaller
  // tab from turning into a huge string length. Empty text gets a bare CR LF.
  const std::string indent = text.empty() ? "" : std::string(std::max(0, s.printTabRight - 1), ' ');
  Send(printer, indent + text + kCrLf);
}

int PrintBlankLines(EditorState& s, platform::File& printer, int n) {
  (void)s;
  if (n == 0) n = 1;
  for (int i = 0; i < n; ++i) Send(printer, " " + kCrLf);
  return n;
}

void PageBreak(EditorState& s, platform::File& printer) {
  SendControlString(s, printer, kPageBreak);
  s.pageLineCount = 0;
  // Cleared before the early return, so an Esc left from an earlier run cannot stop one without
  // single sheets.
  s.abortPrint = false;
  if (!s.singleSheet) return;
  AskDuringRun(s, kNextSheetPrompt, [&] { WaitKey(s); });
  s.abortPrint = s.rawKey == "\x1b";
}

// Each block is its setting's blank lines and then its text, all added to pageLineCount. If the
// four settings read 0, each still gives one blank line, so 2 + 6 + 6 + 1 = 15 lines are counted
// and 42 of the 57 remain for the letter on the first page. With letterhead the sender block is
// left out, and 9 of 47 are used.
void PrintOpeningBlocks(EditorState& s, platform::File& printer) {
  struct Block {
    int linesBeforeSetting;
    const char* text;
    int times;
  };
  static const Block kBlocks[] = {
      {kLinesBeforeDateSetting, "DATE OF LETTER", 1},
      {kLinesBeforeSenderSetting, "YOUR NAME AND ADDRESS HERE", 5},
      {kLinesBeforeCustomerSetting, "CUSTOMER'S NAME AND ADDRESS HERE", 5},
  };
  for (const Block& block : kBlocks) {
    // Letterhead paper carries the sender already.
    if (s.letterhead && block.linesBeforeSetting == kLinesBeforeSenderSetting) continue;
    AddToPageCount(s, PrintBlankLines(s, printer, SettingCount(s, block.linesBeforeSetting)));
    PrintRepeated(s, printer, block.text, block.times);
    AddToPageCount(s, block.times);
  }
  AddToPageCount(s, PrintBlankLines(s, printer, SettingCount(s, kLinesBeforeSalutationSetting)));
  // The salutation and the blank line after it are not counted.
  PrintTextLine(s, printer,
                s.letterSettings[kSalutationWordSetting] + " SALUTATION" +
                    s.letterSettings[kSalutationTextSetting]);
  PrintBlankLines(s, printer, 1);
}

// The lines bypass AddToPageCount, so no page break can fall between them.
void PrintClosingBlocks(EditorState& s, platform::File& printer) {
  static const char* const kClosing[] = {
      "", "", "", "", "YOUR CUSTOM SIGNED BY", "", "ENCLOSED:  YOUR LIST OF ENCLOSED ITEMS", "",
  };
  for (const char* text : kClosing) PrintTextLine(s, printer, text);
}

// The answer is upper-cased in a copy, so "f" counts too and rawKey stays as typed. The form feed
// is the same control string that PageBreak sends.
void AskFormFeed(EditorState& s, platform::File& printer) {
  ClearMessageLine(s);
  Prompt(s, kFormFeedPrompt);
  WaitKey(s);
  std::string answer = s.rawKey;
  UpperCaseInPlace(answer);
  if (answer == "F") SendControlString(s, printer, kPageBreak);
}

Next PrintLetter(EditorState& s) {
  MakeTextColoursCurrent(s);
  s.host.ClearScreen();
  ClearMessageLine(s);
  ShowMessage(s, "Now printing " + s.printLetterName);
  MakeTextColoursCurrent(s);
  s.host.Locate(1, 1);
  s.pageLineCount = 0;
  WithStep(FailureStep::PrinterOutput, [&] {
    std::unique_ptr<platform::File> printer =
        s.host.OpenPrinter(s.printLetterName.empty() ? s.currentLetterName : s.printLetterName);
    PrintBody(s, *printer);
    // The run is over (also when stopped): the spooler's status is checked here.
    printer->Commit();
  });
  // The letter has scrolled over the screen, so the text area is drawn anew before editing goes
  // on.
  RedrawTextArea(s);
  return Next::ResumeEditing;
}

Next PrintOptions(EditorState& s) {
  // Options are not carried over from one print to the next. The body limit is set here as well,
  // because it has to match the letterhead flag.
  s.printTabRight = 1;
  s.singleSheet = s.letterhead = false;
  s.bodyLimit = kBodyLimit;
  for (;;) {
    ShowOptionsRow(s);
    Prompt(s, kOptionsPrompt);
    WaitKey(s);
    std::string k = s.rawKey;
    UpperCaseInPlace(k);
    if (k == "\x1b") {
      RedrawTextArea(s);
      return Next::ResumeEditing;
    }
    if (k == "\r") return PrintLetter(s);
    if (k == "0") {
      s.printTabRight = 1;
    } else if (k.size() == 1 && k[0] >= '1' && k[0] <= '9') {
      // Digits add to the tab instead of replacing it: 9 and then 5 take it from 1 to 15, which is
      // 14 blanks.
      s.printTabRight = CheckWord(static_cast<long>(s.printTabRight) + (k[0] - '0'),
                                  FailureStep::PrintOptions);
    } else if (k == "S") {
      s.singleSheet = !s.singleSheet;
    } else if (k == "L") {
      s.letterhead = !s.letterhead;
      s.bodyLimit = s.letterhead ? kLetterheadBodyLimit : kBodyLimit;
    }
  }
}

// An empty answer leaves printLetterName empty, which the later steps take as the letter in the
// editor.
void AskStoredLetterName(EditorState& s) {
  AskOnMessageLine(s, kStoredLetterPrompt);
  s.printLetterName = s.inputText;
}

Next AskPageLength(EditorState& s) {
  s.printFormLetter = false;
  AskOnMessageLine(s, kPageLengthPrompt);
  // An empty answer keeps the page length as it was.
  if (!s.inputText.empty()) s.pageLength = ReadTypedNumber(s.inputText, FailureStep::AskPageLength);
  return Next::RunMenu;
}

Next PrintEditorLetter(EditorState& s) {
  s.printFormLetter = false;
  s.printLetterName.clear();
  return PrintOptions(s);
}

Next PrintStoredLetter(EditorState& s) {
  s.printFormLetter = false;
  s.printLetterName.clear();
  AskStoredLetterName(s);
  return PrintOptions(s);
}

// The flag stays set after the run; the three other menu commands clear it before they do anything
// else.
Next PrintFormLetter(EditorState& s) {
  s.printLetterName.clear();
  s.printFormLetter = true;
  return PrintOptions(s);
}
}  // namespace quarlo

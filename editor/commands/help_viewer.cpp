#include "editor/commands/help_viewer.h"

#include <memory>

#include "editor/dialogs/line_input.h"
#include "editor/files/help_file.h"
#include "editor/files/host_steps.h"
#include "editor/screen/windows.h"
#include "editor/text/numbers.h"
#include "editor/text/shorten.h"

namespace quarlo {
namespace {

constexpr int kPageAttribute = 0x70;
// The pager's keys: a digit picks a page, + and - step, Esc leaves.
const std::string kPagerKeys = "0123456789+-\x1b";

// Shows record n of the help file, labelled with page - 1.
void ShowHelpPage(Screen& screen, platform::File& helpFile, int n, int page) {
  const std::string record = ReadHelpRecord(helpFile, n);
  for (int j = 0; j < 8; ++j)
    PutText(screen, record.substr(static_cast<std::size_t>(j) * kHelpRowLength, kHelpRowLength), 13 + j, 9,
            kPageAttribute);
  PutText(screen, "Page " + std::to_string(page - 1), 22, 68, kPageAttribute);
}

// The letter file's format as the status page names it.
std::string EncodingName(Encoding encoding) { return encoding == Encoding::Utf8 ? "UTF-8" : "CP437"; }
std::string LineEndsName(LineEnds ends) { return ends == LineEnds::Lf ? "LF" : "CR LF"; }

void PrintValueAt(Screen& screen, int row, int column, const std::string& text) {
  screen.display.Locate(row, column);
  screen.display.Print(text);
}

// Writes the figures of the status page over its labels.
void ShowStatusValues(Screen& screen, const Letter& letter, const StatusFigures& figures) {
  BeginMessageLine(screen);
  screen.display.Print(std::string(79, ' '));
  screen.display.SetColours(pc_colour::kLightGreen, pc_colour::kBlack, screen.palette.current.border);
  // The name ends before the "Characters used" label at column 45.
  if (!figures.file.name.empty()) PrintValueAt(screen, 13, 28, ShortenMiddle(figures.file.name, 16));
  PrintValueAt(screen, 15, 28, FormatPrintedNumber(figures.modes.wrapWidth));
  PrintValueAt(screen, 17, 28, FormatPrintedNumber(figures.modes.formatWidth));
  PrintValueAt(screen, 19, 28, FormatPrintedNumber(figures.print.pageLength));
  PrintValueAt(screen, 13, 65, FormatPrintedNumber(CountLetterCharacters(letter)));
  PrintValueAt(screen, 15, 65, FormatPrintedNumber(LastUsedLine(letter)));
  PrintValueAt(screen, 17, 66, EncodingName(figures.file.format.encoding));
  PrintValueAt(screen, 18, 66, LineEndsName(figures.file.format.lineEnds));
  PrintValueAt(screen, 19, 65, FormatPrintedNumber(FreeLetterCharacters(letter)));
  MakeTextColoursCurrent(screen);
}

// Waits for the end of a single page.
void WaitToContinue(Screen& screen, platform::Input& input) {
  BeginMessageLine(screen);
  screen.display.Print(kPressEnterText);
  WaitKey(screen, input);
}

void RunPager(Screen& screen, platform::Input& input, platform::File& helpFile) {
  int page = 1;
  // An extended key comes as two characters, each looked up on its own.
  std::string pending;
  ShowHelpPage(screen, helpFile, page, page);
  for (;;) {
    if (pending.empty()) {
      pending = WaitKey(screen, input).Bytes();
      if (pending.empty()) continue;
    }
    const char c = pending[0];
    pending.erase(0, 1);
    const auto at = kPagerKeys.find(c);
    if (at == std::string::npos) {
      ErrorTone(screen);
      continue;
    }
    if (c == '\x1b') return;
    if (at <= 9) {
      page = static_cast<int>(at) + 1;
    } else {
      page += c == '+' ? 1 : -1;
      if (page < 1 || page > kHelpPageCount) {
        page = page < 1 ? 1 : kHelpPageCount;
        ErrorTone(screen);
      }
    }
    ShowHelpPage(screen, helpFile, page, page);
  }
}

// The help window is open while it lives; what it covered comes back
// however the showing ends, before a failure is reported.
class OpenedWindow {
 public:
  OpenedWindow(Screen& screen, int number) : screen_(screen), number_(number) { OpenWindow(screen, number); }
  ~OpenedWindow() { CloseWindow(screen_, number_); }
  OpenedWindow(const OpenedWindow&) = delete;
  OpenedWindow& operator=(const OpenedWindow&) = delete;

 private:
  Screen& screen_;
  int number_;
};

}  // namespace

Next ShowHelp(Screen& screen, platform::Input& input, platform::Files& files, const SuiteConfig& suite,
              const Letter& letter, const StatusFigures& figures, HelpView view) {
  const std::unique_ptr<platform::File> helpFile = WithStep(
      FailureStep::OpenHelpFile, [&] { return files.OpenRecordFile(HelpFileName(files, suite.helpDirectory)); });
  const OpenedWindow window(screen, kHelpWindow);
  BeginMessageLine(screen);
  screen.display.Print(kHelpPrompt);
  switch (view) {
    case HelpView::Summary:
      ShowHelpPage(screen, *helpFile, kSingleHelpRecord, 1);
      BeginMessageLine(screen);
      screen.display.Print(std::string(79, ' '));
      WaitToContinue(screen, input);
      break;
    case HelpView::Status:
      ShowHelpPage(screen, *helpFile, kStatusRecord, 1);
      ShowStatusValues(screen, letter, figures);
      WaitToContinue(screen, input);
      break;
    case HelpView::Pages:
      RunPager(screen, input, *helpFile);
      break;
  }
  // Back in the menu, the help keys are no longer asked for.
  ClearMessageLine(screen);
  return Next::RunMenu;
}

}  // namespace quarlo

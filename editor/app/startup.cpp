#include "editor/app/startup.h"

#include "editor/app/failure.h"
#include "editor/commands/letter_commands.h"
#include "editor/files/word_list.h"
#include "editor/screen/windows.h"

namespace quarlo {

Started StartUp(Editor& e, const std::string& letterName) {
  const ParsedSettings settings = ReadSettingsFile(e.userFiles);
  e.screen.display.SetColours(pc_colour::kWhite, pc_colour::kBlack, pc_colour::kBlack);
  e.screen.display.ClearScreen();
  e.screen.display.Print("QUARLO letter editor");
  e.session.preferences = PreferencesFrom(settings.values);
  e.input.SetKeyboardFlags(e.session.preferences.insert ? platform::kInsertFlag : 0);
  e.session.modes = TypingModes{};
  e.session.modes.wrapOn = e.session.preferences.wrap;
  e.session.menu = MenuState{};
  e.suite = LoadSuiteConfig(e.files);
  e.spelling.personalWords = ReadWordList(e.userFiles);
  try {
    LoadWindowImages(e.screen, e.files, e.suite.windowDirectory);
  } catch (const Failure& failure) {
    // Without the window images there is no menu to work with: report the
    // failure as usual, then stop.
    RecoverFromFailure(e, failure);
    return {Next::LeaveProgram, Outcome{1, "quarlo: cannot read the window image file QUARLO.WIN"}};
  }
  OpenWindow(e.screen, kStartUpWindow);
  e.screen.palette = WithColourSet(e.screen.palette, e.session.preferences.colourSet);
  MakeTextColoursCurrent(e.screen);
  e.screen.display.UseTextColours(e.screen.palette.TextForeground(), e.screen.palette.TextBackground());
  e.session.startLetter = letterName;
  e.session.charset = ReadCharsetSetting(e.programs);
  const Next next = FreshLetter(e.screen, e.input, e.files, e.journalStore, e.doc(), e.session, e.suite, e.journal);
  if (e.session.preferences.lineNumbers) ShowLineNumbers(e.screen, e.doc().view);
  // A line of the settings file that could not be used is said once, after
  // the start-up window; the first one, and how many more there are.
  if (!settings.problems.empty()) {
    std::string report = SettingsProblemText(settings.problems.front());
    if (settings.problems.size() > 1) report += " (+" + std::to_string(settings.problems.size() - 1) + " more)";
    ShowMessage(e.screen, report);
  } else if (TakeFirstStartLine(e.userFiles, settings)) {
    ShowMessage(e.screen, kFirstStartText);
  }
  return {next, std::nullopt};
}

}  // namespace quarlo

/*
 * Brings the editor from a blank screen to its first letter, each step using what earlier ones set
 * up. The suite settings come first because they name the directory of the window images, which
 * must be loaded before the start-up window opens. Only a failure to load those images is handled
 * here; others pass to the caller.
 */
#include "editor/app/startup.h"

#include "editor/app/failure.h"
#include "editor/commands/letter_commands.h"
#include "editor/files/word_list.h"
#include "editor/screen/windows.h"

namespace quarlo {

Started StartUp(Editor& e, const std::string& letterName) {
  e.host.SetColours(pc_colour::kWhite, pc_colour::kBlack, pc_colour::kBlack);
  e.host.ClearScreen();
  e.host.Print("QUARLO letter editor");
  e.host.SetKeyboardFlags(0);
  e.modes = TypingModes{};
  e.menu = MenuState{};
  e.suite = LoadSuiteConfig(e.host);
  e.spelling.personalWords = ReadWordList(e.host);
  try {
    LoadWindowImages(e.screen, e.suite.windowDirectory);
  } catch (const Failure& failure) {
    // Without the window images there is no menu to work with: report the
    // failure as usual, then stop.
    RecoverFromFailure(e, failure);
    // Replaces the resume-editing answer of the recovery, which has already waited for a key.
    return {Next::LeaveProgram, Outcome{1, "quarlo: cannot read the window image file QUARLO.WIN"}};
  }
  OpenWindow(e.screen, kStartUpWindow);
  e.screen.palette = WithColourSet(e.screen.palette, 1);
  MakeTextColoursCurrent(e.screen);
  e.host.UseTextColours(e.screen.palette.TextForeground(), e.screen.palette.TextBackground());
  // Must be set before FreshLetter, which is handed the file record.
  e.file.startLetter = letterName;
  e.file.charset = ReadCharsetSetting(e.host);
  const Next next = FreshLetter(e.screen, e.letter, e.view, e.modes, e.print, e.suite, e.file);
  return {next, std::nullopt};
}

}  // namespace quarlo

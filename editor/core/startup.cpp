/*
 * Takes the editor from a cleared screen to a letter ready for work. StartUp sets the defaults,
 * loads the suite files and window images, and shows window 10 until InitializeLetter has reset
 * the letter and closed it again. The returned Next tells the caller where to go on.
 */
#include "editor/core/startup.h"

#include "editor/core/edit_loop.h"
#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/dialogs/colours.h"
#include "editor/dialogs/windows.h"
#include "editor/files/failure.h"
#include "editor/files/letter_files.h"
#include "editor/files/suite_files.h"

namespace quarlo {

Next StartUp(EditorState& s) {
  s.host.SetColours(15, 0, 0);
  s.host.ClearScreen();
  s.host.Print("QUARLO letter editor");
  s.host.SetKeyboardFlags(0);
  s.lastKeyboardFlags = 0x40;
  s.wrapOn = true;
  s.insertOn = false;
  s.firstStart = true;
  s.rulerLine = kInitialRuler;

  InitWindowTables(s);
  LoadSuiteFiles(s);
  try {
    LoadWindowImages(s);
  } catch (const Failure& failure) {
    // Without the window images there is no menu to work with: report the
    // failure as usual, then stop.
    RecoverFromFailure(s, failure);
    s.exitStatus = 1;
    s.exitMessage = "quarlo: cannot read the window image file QUARLO.WIN";
    return Next::LeaveProgram;
  }
  OpenWindow(s, 10);
  // The settings text must be in place first, because ApplyColourSet reads its numbers out of it.
  s.colourSettings = kInitialColourSettings;
  ApplyColourSet(s, 1);
  return InitializeLetter(s);
}

Next InitializeLetter(EditorState& s) {
  s.currentLine = 1;
  s.lineCapacity = kLineCapacity;
  s.cursorColumn = 0;
  s.warningPause = 0.1;
  s.lastUsedLine = 0;
  s.characterCount = 0;
  s.printTabRight = 5;
  s.currentLetterName.clear();
  s.fileName.clear();
  s.wrapWidth = 70;
  s.formatWidth = 70;
  s.topLine = 1;
  s.bottomLine = 24;
  s.lastTopLine = kLastTopLine;
  // Letter lines count from 1, so index 0 is left alone here.
  for (int i = 1; i <= kLineCapacity; ++i) s.letterLines[i] = kBlankLine;
  s.editLine = s.letterLines[1];
  s.helpPrompt = kHelpPrompt;
  s.pageLength = 66;

  RedrawTextArea(s);
  CloseWindow(s, 10);
  s.host.ClearScreen();

  // firstStart keeps a later reset from loading the command-line letter again; such a reset ends
  // with an empty letter and the main menu.
  if (s.firstStart && !s.commandLine.empty() && !s.commandLine[0].empty()) {
    s.fileName = s.currentLetterName = s.commandLine[0];
    ReadLetterFile(s, s.suitePaths[11] + s.fileName);
    s.editLine = s.letterLines[1];
    ClearMessageLine(s);
    s.firstStart = false;
    s.savedCursorRow = 1;
    s.savedCursorColumn = 1;
    return Next::RunMenu;
  }
  s.firstStart = false;
  ClearMessageLine(s);
  return Next::OpenMainMenu;
}

}  // namespace quarlo

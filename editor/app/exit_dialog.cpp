#include "editor/app/exit_dialog.h"

#include "editor/commands/movement.h"
#include "editor/dialogs/line_input.h"
#include "editor/files/host_steps.h"

namespace quarlo {

Next ExitDialog(Editor& e) {
  // A changed letter is named in the question, so that unsaved work is not
  // left by habit.
  const bool changed = LetterChanged(e.doc().file, LetterWithEditLine(e.doc().letter, e.doc().view));
  const std::string question =
      std::string(changed ? "Letter not saved! " : "") + "Are you SURE you want to Exit (Y/N)";
  if (!AskYesNo(e.screen, e.input, question, OtherKeys::AskAgain, QuestionShown::AsPrompt)) return Next::ResumeEditing;
  // Leaving on purpose: what was not saved is given up.
  EndJournal(e.journal, e.journalStore, false);
  e.screen.display.SetColours(pc_colour::kWhite, pc_colour::kBlack, e.screen.palette.current.border);
  e.screen.display.ClearScreen();
  e.screen.display.Print("Exit to: [1]=System Menu  [2]=Ordeville  [3]=DOS ");
  int choice = WaitKey(e.screen, e.input).digit().value_or(0);
  if (choice < 1 || choice > 3) choice = 3;
  if (choice == 3) return Next::LeaveProgram;
  const std::string program = choice == 1 ? "ORDE" : "ORDEVILL";
  WithStep(FailureStep::StartProgram, [&] { e.programs.StartProgram(program); });
  // The host returns only when it could not start the program.
  throw Failure{FailureStep::StartProgram, dos_error::kFileNotFound};
}

}  // namespace quarlo

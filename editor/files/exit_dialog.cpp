/*
 * Asks until Y or N is typed, then turns one more key into a destination: DOS goes back to the
 * caller as a Next value, while the other two start a program from here.
 */
#include "editor/files/exit_dialog.h"

#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/files/failure.h"

namespace quarlo {

Next ExitDialog(EditorState& s) {
  for (;;) {
    CursorToMessageLine(s);
    s.host.Print("Are you SURE you want to Exit (Y/N)");
    WaitKeyUpper(s);
    if (s.lastKey == "N") return Next::ResumeEditing;
    if (s.lastKey == "Y") break;
  }
  s.host.SetColours(15, 0, s.borderColour);
  s.host.ClearScreen();
  s.host.Print("Exit to: [1]=System Menu  [2]=Ordeville  [3]=DOS ");
  const std::string k = s.host.WaitKey();
  // An empty key, a letter or a digit such as 7 ends as 3, leaving to DOS.
  int choice = (!k.empty() && k[0] >= '0' && k[0] <= '9') ? k[0] - '0' : 0;
  if (choice < 1 || choice > 3) choice = 3;
  if (choice == 3) return Next::LeaveProgram;
  const std::string program = choice == 1 ? "ORDE" : "ORDEVILL";
  WithStep(FailureStep::StartProgram, [&] { s.host.StartProgram(program); });
  // The host returns only when it could not start the program.
  throw Failure{FailureStep::StartProgram, dos_error::kFileNotFound};
}

}  // namespace quarlo

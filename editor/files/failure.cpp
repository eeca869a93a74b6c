/*
 * Turns a Failure into a message on screen and a Next value that tells the caller where to go on.
 * Steps with their own handling return from inside the switch; whatever breaks out of it reaches
 * the general report at the end.
 */
#include "editor/files/failure.h"

#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/files/suite_files.h"

namespace quarlo {

// The step's enum value is itself the number printed as the line.
std::string GeneralErrorReport(FailureStep step, int code) {
  return "ERROR IN LINE " + FormatPrintedNumber(static_cast<int>(step)) + " ERROR NUMBER " +
         FormatPrintedNumber(code) + kPressEnterText;
}

bool AskRetryOpen(EditorState& s, const std::string& name) {
  ShowMessage(s, name + " was not found--Press <ENTER> to retry or <Esc> to abort");
  WaitKeyUpper(s);
  if (s.lastKey == "\r") return true;
  RedrawTextArea(s);
  return false;
}

Next RecoverFromFailure(EditorState& s, const Failure& failure) {
  switch (failure.failureStep) {
    case FailureStep::OpenLetterForReading:
      if (AskRetryOpen(s, s.fileName)) return Next::ResumeEditing;  // the opener retries in place
      return Next::ResumeEditing;
    case FailureStep::OpenStoredLetter:
      AskRetryOpen(s, s.printLetterName);
      return Next::ResumeEditing;
    case FailureStep::ReadPathFile:
    case FailureStep::ReadControlFile:
    case FailureStep::ReadSettingsFile:
      ApplySuiteFallback(s, failure.failureStep);
      return Next::EditLoop;
    case FailureStep::WriteLetterFile:
      // Only a bad name gets its own message; other write errors break out to the general report.
      if (failure.failureCode == dos_error::kBadFileName) {
        ShowMessage(s, "Bad File Name! " + kPressEnterText);
        WaitKey(s);
        return Next::ResumeEditing;
      }
      break;
    case FailureStep::ListDiskFiles:
      ClearMessageLine(s);
      ShowMessage(s, "Not a valid drive/path specification. " + kPressEnterText);
      WaitKeyUpper(s);
      RedrawTextArea(s);
      return Next::ResumeEditing;
    case FailureStep::StartProgram:
      ClearMessageLine(s);
      ShowMessage(s, "Ordeville or System Menu not found...Press any key");
      WaitKey(s);
      RedrawTextArea(s);
      return Next::ResumeEditing;
    default:
      break;
  }
  ShowMessage(s, GeneralErrorReport(failure.failureStep, failure.failureCode));
  WaitKeyUpper(s);
  // WithStep copies the host error's message into the failure; when it is empty, the report above
  // is all that is shown.
  if (!failure.hostMessage.empty()) {
    // Why the host failed, in its own words (a printer command's error line).
    ClearMessageLine(s);
    // Cut to 80 characters so that it fits one screen row.
    ShowMessage(s, failure.hostMessage.substr(0, 80));
    WaitKey(s);
  }
  return Next::ResumeEditing;
}

}  // namespace quarlo

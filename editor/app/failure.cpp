#include "editor/app/failure.h"

#include "editor/dialogs/line_input.h"
#include "editor/text/numbers.h"
#include "platform/dos_errors.h"

namespace quarlo {

std::string GeneralErrorReport(FailureStep step, int code) {
  return "ERROR IN LINE " + FormatPrintedNumber(static_cast<int>(step)) + " ERROR NUMBER " +
         FormatPrintedNumber(code) + kPressEnterText;
}

Next RecoverFromFailure(Editor& e, const Failure& failure) {
  Screen& screen = e.screen;
  switch (failure.failureStep) {
    case FailureStep::WriteLetterFile:
      if (failure.failureCode == dos_error::kBadFileName) {
        ShowMessage(screen, "Bad File Name! " + kPressEnterText);
        WaitKey(e.host);
        return Next::ResumeEditing;
      }
      break;
    case FailureStep::ListDiskFiles:
      ClearMessageLine(screen);
      ShowMessage(screen, "Not a valid drive/path specification. " + kPressEnterText);
      WaitKeyUpper(e.host);
      RedrawTextArea(screen, e.letter, e.view);
      return Next::ResumeEditing;
    case FailureStep::StartProgram:
      ClearMessageLine(screen);
      ShowMessage(screen, "Ordeville or System Menu not found...Press any key");
      WaitKey(e.host);
      RedrawTextArea(screen, e.letter, e.view);
      return Next::ResumeEditing;
    default:
      break;
  }
  ShowMessage(screen, GeneralErrorReport(failure.failureStep, failure.failureCode));
  WaitKeyUpper(e.host);
  if (!failure.detail.empty()) {
    // The host's own words, e.g. what the print spooler answered.
    const std::string tail = " " + kPressEnterText;
    ShowMessageLine(screen, failure.detail.substr(0, 80 - tail.size()) + tail);
    WaitKeyUpper(e.host);
  }
  return Next::ResumeEditing;
}

}  // namespace quarlo

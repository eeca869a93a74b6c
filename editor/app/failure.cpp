/*
 * Tells the user on the message line what failed, waits for a key and sends the program back to
 * editing. RecoverFromFailure has wording of its own for a few steps; the rest fall through to the
 * general report, which is built from the step's number, the error number and the words found in
 * the table. Each path returns Next::ResumeEditing, so a caller that has to stop after a failure,
 * as start-up does without its window images, must decide that itself.
 */
#include "editor/app/failure.h"

#include "editor/dialogs/line_input.h"
#include "editor/text/numbers.h"
#include "platform/dos_errors.h"

namespace quarlo {

namespace {

// What each error number QUARLO reports means, in words short enough that
// the whole report fits in 80 columns.
struct ErrorWords {
  int code;
  const char* words;
};
constexpr ErrorWords kErrorWords[] = {
    {dos_error::kIllegalFunctionCall, "illegal function"},
    {dos_error::kOverflow, "number too large"},
    {dos_error::kSubscriptOutOfRange, "letter too long"},
    {dos_error::kDeviceTimeout, "device timed out"},
    {dos_error::kDeviceFault, "printer failed"},
    {dos_error::kOutOfPaper, "out of paper"},
    {dos_error::kBadFileNumber, "bad file number"},
    {dos_error::kFileNotFound, "file not found"},
    {dos_error::kBadFileMode, "not a valid file"},
    {dos_error::kDeviceIoError, "device error"},
    {dos_error::kDiskFull, "disk full"},
    {dos_error::kInputPastEnd, "file ends early"},
    {dos_error::kBadFileName, "bad file name"},
    {dos_error::kTooManyFiles, "too many files"},
    {dos_error::kDeviceUnavailable, "no such device"},
    {dos_error::kPermissionDenied, "access denied"},
    {dos_error::kDiskNotReady, "disk not ready"},
    {dos_error::kDiskMediaError, "disk media error"},
    {dos_error::kPathFileAccessError, "cannot reach path"},
    {dos_error::kPathNotFound, "path not found"},
};

}  // namespace

// Searches the table from the top, so the first row with the code wins. The empty result for an
// unknown code is what GeneralErrorReport tests to leave the words out.
std::string ErrorInWords(int code) {
  for (const ErrorWords& row : kErrorWords)
    if (row.code == code) return row.words;
  return "";
}

std::string GeneralErrorReport(FailureStep step, int code) {
  const std::string words = ErrorInWords(code);
  // The step's enum value is printed as the line number, so renumbering FailureStep changes what
  // users see. Nothing is put between the error number and the words here; any gap has to come
  // from FormatPrintedNumber.
  return "ERROR IN LINE " + FormatPrintedNumber(static_cast<int>(step)) + " ERROR NUMBER " +
         FormatPrintedNumber(code) + (words.empty() ? "" : words + " ") + kPressEnterText;
}

Next RecoverFromFailure(Editor& e, const Failure& failure) {
  Screen& screen = e.screen;
  switch (failure.failureStep) {
    case FailureStep::WriteLetterFile:
      // Only a bad name is worded specially; a full disk, for example, leaves the switch and gets
      // the general report.
      if (failure.failureCode == dos_error::kBadFileName) {
        ShowMessage(screen, "Bad File Name! " + kPressEnterText);
        WaitKey(e.screen, e.input);
        return Next::ResumeEditing;
      }
      break;
    case FailureStep::ListDiskFiles:
      ClearMessageLine(screen);
      ShowMessage(screen, "Not a valid drive/path specification. " + kPressEnterText);
      WaitKeyUpper(e.screen, e.input);
      RedrawTextArea(screen, e.doc().letter, e.doc().view);
      return Next::ResumeEditing;
    case FailureStep::StartProgram:
      ClearMessageLine(screen);
      ShowMessage(screen, "Ordeville or System Menu not found...Press any key");
      WaitKey(e.screen, e.input);
      // ExitDialog clears the whole screen before it tries to start the program, so the letter
      // must be drawn again.
      RedrawTextArea(screen, e.doc().letter, e.doc().view);
      return Next::ResumeEditing;
    default:
      break;
  }
  ShowMessage(screen, GeneralErrorReport(failure.failureStep, failure.failureCode));
  WaitKeyUpper(e.screen, e.input);
  if (!failure.detail.empty()) {
    // The host's own words, e.g. what the print spooler answered.
    const std::string tail = " " + kPressEnterText;
    // The detail is cut, not the prompt: a tail of 25 characters leaves 55 for the detail. The
    // tail must not be longer than 80, or the unsigned subtraction wraps and nothing is cut.
    ShowMessage(screen, failure.detail.substr(0, 80 - tail.size()) + tail);
    WaitKeyUpper(e.screen, e.input);
  }
  return Next::ResumeEditing;
}

}  // namespace quarlo

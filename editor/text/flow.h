#pragma once
// The vocabulary every layer of the editor shares: where the editor goes on
// after a command, and how a failing step travels.
//
// Every command returns the place it ends in; the driver loop goes there. A
// failing file, printer or program step, and a 16-bit overflow, throws
// Failure; the driver's guard around each step (and the one around
// start-up) hands it to the failure handler.

#include <string>

namespace quarlo {

enum class Next {
  ResumeEditing,  // reload the current line, redraw the status line, place the cursor
  EditLoop,       // continue the edit loop; the cursor is already right
  RunMenu,        // show the menu again at the remembered item
  OpenMainMenu,   // store the edited line, remember the cursor, then the menu
  LeaveProgram,   // the exit dialogue chose DOS: the program ends
};

// Stable numbers of the steps that can fail; the general error report shows
// them, so a number always names the same step. Add new steps at the end of
// their group.
enum class FailureStep : int {
  // Start-up and suite files.
  ReadPathFile = 10,
  ReadControlFile = 11,
  ReadSettingsFile = 12,
  LoadWindowImages = 13,
  // Letter files.
  ReadLetterFile = 21,
  WriteLetterFile = 22,
  ListDiskFiles = 23,
  InsertLetterFile = 24,
  SaveLineRange = 25,
  WriteWordList = 26,
  // Printing.
  ReadStoredLetter = 31,
  PrinterOutput = 32,
  SendControlString = 33,
  PrintOptions = 34,
  AskPageLength = 35,
  ReadAddressList = 36,
  // Leaving.
  StartProgram = 40,
  // Typed numbers and arithmetic.
  JumpToLine = 50,
  MoveOrCopyLines = 51,
  SetFormatWidth = 52,
  SetWrapWidth = 53,
  FormatParagraphLine = 54,
  ReplaceRange = 55,
  InsertAtLine = 56,
  // Capacity.
  FormatText = 60,
  ReplaceText = 61,
  CheckSpelling = 62,
  // Help.
  OpenHelpFile = 70,
  ReadHelpRecord = 71,
  // Anything else.
  Other = 99,
};

struct Failure {
  FailureStep failureStep;
  int failureCode;
  // What the host was told, when it says more than the number (the print
  // spooler's answer); shown after the report. Usually empty.
  std::string detail = {};
};

// Thrown by a step whose failure was already handled in place (the retry
// rows): the command is over and the program goes on at `next`.
struct CommandAbandoned {
  Next next;
};

}  // namespace quarlo

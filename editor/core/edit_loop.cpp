/*
 * Runs the editor as a loop of small moves: Step turns a Next value into an action, and each
 * action returns the Next to go on with. ResumeEditing copies the current line into editLine, and
 * EditLoopPass polls a key and finds its command in the key tables. While a line is edited its
 * newest text is in editLine, so it must be stored in letterLines before a command reads the
 * letter or leaves the line. Failures thrown by a command end in Step, which turns them into a
 * Next as well.
 */
#include "editor/core/edit_loop.h"

#include <algorithm>
#include <array>

#include "editor/commands/formatting.h"
#include "editor/commands/line_blocks.h"
#include "editor/commands/search_replace.h"
#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/core/startup.h"
#include "editor/core/typing.h"
#include "editor/core/video.h"
#include "editor/dialogs/colours.h"
#include "editor/dialogs/line_input.h"
#include "editor/dialogs/menus.h"
#include "editor/files/exit_dialog.h"
#include "editor/files/failure.h"

namespace quarlo {
namespace {

using Command = Next (*)(EditorState&);

// ---- Cursor movement of the loop itself.

Next CursorLeft(EditorState& s) {
  if (s.cursorColumn == 0) {
    ReportBoundary(s);
  } else {
    --s.cursorColumn;
    s.host.Locate(s.cursorRow, s.cursorColumn + 1);
  }
  return Next::EditLoop;
}

Next CursorRight(EditorState& s) {
  if (s.cursorColumn >= kLineWidth) {
    ReportBoundary(s);
  } else {
    ++s.cursorColumn;
    s.host.Locate(s.cursorRow, s.cursorColumn + 1);
  }
  return Next::EditLoop;
}

Next CursorHome(EditorState& s) {
  s.cursorColumn = 0;
  s.host.Locate(s.cursorRow, 1);
  return Next::EditLoop;
}

Next CursorEnd(EditorState& s) {
  // The cursor goes just behind the last nonblank: "Hello" gives cursorColumn 5, screen column 6.
  // A blank line gives 0.
  s.cursorColumn = static_cast<int>(TrimTrailingBlanks(s.editLine).size());
  s.host.Locate(s.cursorRow, s.cursorColumn + 1);
  return Next::EditLoop;
}

// Enter (moveCode 1), Up (4) and Down (5).
Next VerticalMove(EditorState& s) {
  // ResumeEditing reloads editLine from letterLines, so text not stored here would be lost with
  // the move.
  StoreFixedWidth(s.letterLines[s.currentLine], s.editLine);
  s.host.SetCursorVisible(false);
  const bool down = s.moveCode != 4;
  if ((down && s.currentLine == kLineCapacity) || (!down && s.currentLine == 1)) {
    ReportBoundary(s);
    s.host.SetCursorVisible(true);
    return Next::EditLoop;
  }
  const int fromRow = s.currentLine - s.topLine + 1;
  s.currentLine += down ? 1 : -1;
  if (down && fromRow == 24) {
    ScrollTextArea(s, 6);
    WriteLetterRow(s, s.currentLine, 24);
    s.topLine = s.currentLine - 23;
    s.bottomLine = s.currentLine;
  } else if (!down && fromRow == 1) {
    ScrollTextArea(s, 7);
    MakeTextColoursCurrent(s);
    WriteLetterRow(s, s.currentLine, 1);
    s.topLine = s.currentLine;
    s.bottomLine = s.currentLine + 23;
  }
  // Only Enter returns to the first column; Up and Down keep the column.
  if (s.moveCode == 1) s.cursorColumn = 0;
  return Next::ResumeEditing;
}

Next MoveUp(EditorState& s) { s.moveCode = 4; return VerticalMove(s); }
Next MoveDown(EditorState& s) { s.moveCode = 5; return VerticalMove(s); }

Next RefreshStatusOnly(EditorState& s) {
  RefreshStatusLine(s);
  return Next::EditLoop;
}

Next Nothing(EditorState&) { return Next::EditLoop; }

Next MenuOf(EditorState& s, int menu) { return SelectMenu(s, menu); }
Next Menu1(EditorState& s) { return MenuOf(s, 1); }
Next Menu2(EditorState& s) { return MenuOf(s, 2); }
Next Menu3(EditorState& s) { return MenuOf(s, 3); }
Next Menu4(EditorState& s) { return MenuOf(s, 4); }
Next Menu5(EditorState& s) { return MenuOf(s, 5); }
Next Menu6(EditorState& s) { return MenuOf(s, 6); }
Next Menu7(EditorState& s) { return MenuOf(s, 7); }

Next FormatAtCursor(EditorState& s) {
  s.formatAtCursor = true;
  return FormatText(s);
}

// Returns a Next instead of calling the menu, because control keys are dispatched before
// SaveLineAndCursor; Step saves both on the way to RunMenu.
Next OpenMainMenuCommand(EditorState&) { return Next::OpenMainMenu; }

// ---- Key tables: strings searched for the key; the position selects the command.

const std::string kControlKeyTable = "\x08\x1b\x09\x07\x7f";
// In the order of kControlKeyTable. These commands start with editLine not yet stored, so one that
// needs the letter has to store it itself, as JumpToLine does.
const std::array<Command, 5> kControlCommands = {DeleteLeft, OpenMainMenuCommand, TabRight,
                                                 JumpToLine, DeleteWord};

// The first key is a NUL, built separately because a string made from a literal would end there.
// Key and command share a position, so an entry must be added to or removed from both tables at
// the same place.
const std::string kExtendedKeyTable =
    std::string(1, '\0') + "KMHPSRGO;<=>?@ABoCDwu" + "\x0f\x11\x17" + "#";
const std::array<Command, 26> kExtendedCommands = {
    RefreshStatusOnly, CursorLeft,   CursorRight, MoveUp,      MoveDown,       DeleteUnder,
    Nothing /*Ins*/,   CursorHome,   CursorEnd,   Menu7 /*F1*/, FormatAtCursor, Menu1,
    Menu2,             Menu3,        Menu4,       Menu5,       Menu6,          Nothing /*Alt-F8*/,
    HighlightMatches,  FindNext,     TopOfLetter, EndOfLetter, TabLeft,        ToggleWrap,
    Nothing /*Alt-I*/, Menu7 /*Alt-H*/};

// Searched only for keys that kExtendedKeyTable does not have.
const std::string kAltKeyTable = "\x12\x30\x11\x22\x2d\x15\x84\x76\x49\x51\x2e\x14";
const std::array<Command, 12> kAltCommands = {
    ExitDialog, BreakLine, ToggleWrap, JumpToLine, ShowRulerLine, LineNumbersCommand,
    DeleteLineAtCursor, InsertLineCommand, PageUp, PageDown, ChooseColours, EditRuler};

// Ties the number of keys to the 12 commands. It counts its own copy of the literal, less the
// closing NUL, so a change to kAltKeyTable has to be made here too.
static_assert(sizeof("\x12\x30\x11\x22\x2d\x15\x84\x76\x49\x51\x2e\x14") - 1 == 12);

// The cast matters where char is signed: codes from 128 up would be negative and fail the range
// test.
bool IsLegalCharacter(const std::string& k) {
  if (k.size() != 1) return false;
  const auto c = static_cast<unsigned char>(k[0]);
  return c >= 32 && c <= 254;
}

}  // namespace

void SaveLineAndCursor(EditorState& s) {
  StoreFixedWidth(s.letterLines[s.currentLine], s.editLine);
  s.savedCursorRow = s.host.CursorRow();
  s.savedCursorColumn = s.host.CursorColumn();
}

// The way back into editing after a command. Changes made in letterLines show up because editLine
// is loaded afresh; a change left only in editLine is dropped. The cursor is placed last, since
// RefreshStatusLine puts it back where it was before.
void ResumeEditing(EditorState& s) {
  s.moveCode = 0;
  RefreshStatusLine(s);
  s.cursorRow = s.currentLine - s.topLine + 1;
  s.editLine = s.letterLines[s.currentLine];
  PlaceEditingCursor(s, s.cursorRow, s.cursorColumn + 1);
}

Next EditLoopPass(EditorState& s) {
  s.rawKey = s.host.PollKey();
  // Tested even when no key came, so that a change of Ins, Caps Lock or Num Lock shows at once.
  if (s.host.KeyboardFlags() != s.lastKeyboardFlags) RefreshStatusLine(s);
  if (s.rawKey.empty()) return Next::EditLoop;
  s.lastKey = s.rawKey;
  const std::string& k = s.lastKey;

  if (k == "\r") {
    s.moveCode = 1;
    return VerticalMove(s);
  }
  if (k.size() == 1) {
    const std::size_t at = kControlKeyTable.find(k[0]);
    if (at != std::string::npos) return kControlCommands[at](s);
  }

  MakeTextColoursCurrent(s);
  s.host.SetCursorVisible(true);
  // With wrapWidth 70 the tone starts at cursorColumn 71, and also for cursor keys, not just typed
  // characters.
  if (s.cursorColumn > s.wrapWidth) MarginTone(s);
  // Cleared before the dispatch, so a format command sees only what is set for this key.
  s.formatAtCursor = false;
  s.formatWholeLetter = false;

  if (k.size() == 2 && k[0] == '\0') {
    SaveLineAndCursor(s);
    std::size_t at = kExtendedKeyTable.find(k[1]);
    if (at != std::string::npos) {
      // moveCode is the table position plus one: "H" is at 3 and gives 4 (up), "P" is at 4 and
      // gives 5 (down), the codes VerticalMove tests.
      s.moveCode = static_cast<int>(at) + 1;
      return kExtendedCommands[at](s);
    }
    SaveLineAndCursor(s);
    at = kAltKeyTable.find(k[1]);
    if (at != std::string::npos) return kAltCommands[at](s);
  }
  // A two-byte key found in neither table also ends here, since a legal character is a single
  // byte.
  if (!IsLegalCharacter(k)) {
    ReportIllegalCharacter(s);
    return Next::EditLoop;
  }
  return TypeCharacter(s, static_cast<unsigned char>(k[0]));
}

void InsertBlankLines(EditorState& s, int first, int count) {
  if (count <= 0) return;
  for (int i = kLineCapacity; i >= first + count; --i) s.letterLines[i] = s.letterLines[i - count];
  for (int i = first; i <= std::min(first + count - 1, kLineCapacity); ++i) s.letterLines[i] = kBlankLine;
}

void OpenLineAtCursor(EditorState& s) {
  InsertBlankLines(s, s.currentLine, 1);
  const int r = s.currentLine - s.topLine;
  // r is the row counted from 0. On the last row, 23, nothing below has to move, so the line is
  // only rewritten.
  if (r >= 0 && r <= 22) {
    ScrollTextArea(s, 7, r);
    WriteLetterRow(s, s.currentLine, r + 1);
  }
  if (r >= 0 && r <= 23) WriteLetterRow(s, s.currentLine, r + 1);
}

Next InsertLineCommand(EditorState& s) {
  OpenLineAtCursor(s);
  return Next::ResumeEditing;
}

void FindLastUsedLine(EditorState& s) {
  for (int i = kLineCapacity; i >= 1; --i) {
    // A line is unused only when it equals all 79 blanks, so letter lines must keep their full
    // width.
    if (s.letterLines[i] != kBlankLine) {
      s.lastUsedLine = i;
      return;
    }
  }
}

Next ShowHighlight(EditorState& s) {
  if (s.highlightPending) {
    // highlightColumn counts from 1, substr from 0. The text comes from the letter, and searchText
    // gives only its length.
    const std::string piece = s.letterLines[s.highlightLine].substr(
        static_cast<std::size_t>(std::max(s.highlightColumn - 1, 0)), s.searchText.size());
    PutText(s, piece, s.highlightLine - s.topLine + 1, s.cursorColumn + 1, s.highlightAttribute);
    s.highlightPending = false;
  }
  return Next::ResumeEditing;
}

Next JumpToTarget(EditorState& s) {
  if (s.targetLine < 1 || s.targetLine > kLineCapacity) {
    ReportBoundary(s);
    s.currentLine = s.savedLine;
    return Next::ResumeEditing;
  }
  s.currentLine = s.targetLine;
  if (s.targetLine < s.topLine || s.targetLine > s.bottomLine) {
    s.topLine = std::min(s.targetLine, kLastTopLine);
    s.bottomLine = s.topLine + 23;
    RedrawTextArea(s);
  }
  return ShowHighlight(s);
}

Next JumpToLine(EditorState& s) {
  // Ctrl-G arrives here without a save, so the line is stored before currentLine changes.
  StoreFixedWidth(s.letterLines[s.currentLine], s.editLine);
  ShowLineNumbers(s);
  AskAtCursor(s, "Go to what line number? ");
  s.savedLine = s.currentLine;
  double value = LeadingNumber(s.inputText);
  ToggleLineNumbers(s);  // the overlay goes before a number that does not fit is reported
  s.targetLine = RoundToWord(value, FailureStep::JumpToLine);
  return JumpToTarget(s);
}

Next PageUp(EditorState& s) {
  s.topLine = std::max(s.currentLine - 24, 1);
  s.bottomLine = s.topLine + 23;
  s.currentLine = s.topLine;
  RedrawTextArea(s);
  return ShowHighlight(s);
}

Next PageDown(EditorState& s) {
  // At most 288: after a page down to the end, line 312 comes into view by
  // moving down.
  s.topLine = std::min(s.currentLine + 24, kLineCapacity - 24);
  s.bottomLine = s.topLine + 23;
  s.currentLine = s.topLine;
  RedrawTextArea(s);
  return ShowHighlight(s);
}

Next TopOfLetter(EditorState& s) {
  s.currentLine = 1;
  s.cursorColumn = 0;
  s.topLine = 1;
  s.bottomLine = 24;
  RedrawTextArea(s);
  return Next::ResumeEditing;
}

Next EndOfLetter(EditorState& s) {
  FindLastUsedLine(s);
  s.cursorColumn = 0;
  if (s.lastUsedLine >= 24) {
    s.currentLine = s.lastUsedLine;
    s.bottomLine = s.lastUsedLine;
    s.topLine = s.lastUsedLine - 23;
  } else {
    // The text ends on the first screen: show it from the top with the
    // cursor on its last line (line 1 for a blank letter).
    s.currentLine = std::max(s.lastUsedLine, 1);
    s.topLine = 1;
    s.bottomLine = 24;
  }
  RedrawTextArea(s);
  return Next::ResumeEditing;
}

// A failed or abandoned command yields a Next like a finished one, so Drive simply goes on.
Next Step(EditorState& s, Next next) {
  try {
    switch (next) {
      case Next::ResumeEditing:
        ResumeEditing(s);
        return Next::EditLoop;
      case Next::EditLoop:
        return EditLoopPass(s);
      case Next::OpenMainMenu:
        // Saved only on opening. RunMenu below enters without saving, so the line and cursor saved
        // earlier stay as they were.
        SaveLineAndCursor(s);
        return RunMenu(s);
      case Next::RunMenu:
        return RunMenu(s);
      case Next::LeaveProgram:
        return Next::LeaveProgram;
    }
  } catch (const Failure& failure) {
    return RecoverFromFailure(s, failure);
  } catch (const CommandAbandoned& abandoned) {
    return abandoned.next;
  } catch (const platform::HostError& error) {
    // A host failure that no step claimed: report it as a failure of its own.
    return RecoverFromFailure(s, Failure{FailureStep::Other, error.code});
  }
  return Next::LeaveProgram;
}

void Drive(EditorState& s, Next next) {
  while (next != Next::LeaveProgram) next = Step(s, next);
}

// Start-up runs outside Step and so needs handlers of its own.
Next RunStartUp(EditorState& s) {
  try {
    return StartUp(s);
  } catch (const Failure& failure) {
    return RecoverFromFailure(s, failure);
  } catch (const CommandAbandoned& abandoned) {
    // The command-line letter was not found and the user gave up: editing
    // starts on the blank letter.
    return abandoned.next;
  }
}

int RunEditor(EditorState& s) {
  Drive(s, RunStartUp(s));
  return s.exitStatus;
}

}  // namespace quarlo

#pragma once
// The letter buffer's shared operations, the edit loop with its key tables,
// and the driver that runs commands and goes where they end.

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {

// Runs the editor from start-up until it leaves; returns the exit status.
int RunEditor(EditorState& s);
// Start-up with its failures handled; returns where the editor goes on.
Next RunStartUp(EditorState& s);
// Goes to `next` and on from there until the program leaves. Failures are
// caught here and handed to RecoverFromFailure.
void Drive(EditorState& s, Next next);
// One move of the driver: goes to `next` once and returns where to go on.
Next Step(EditorState& s, Next next);

// One pass of the edit loop: reads a key (if any) and dispatches it.
Next EditLoopPass(EditorState& s);
void ResumeEditing(EditorState& s);
void SaveLineAndCursor(EditorState& s);
// Inserts count blank lines at first; the last count lines are lost.
void InsertBlankLines(EditorState& s, int first, int count);
// Inserts a blank line at currentLine and shows it.
void OpenLineAtCursor(EditorState& s);
void FindLastUsedLine(EditorState& s);

// Commands of the edit loop (also reached from menu 4 and menu 6).
Next JumpToLine(EditorState& s);
// Go-to-line from its range check on: currentLine = targetLine, the view
// follows, then the pending highlight.
Next JumpToTarget(EditorState& s);
// Shows a pending search highlight, then resumes editing.
Next ShowHighlight(EditorState& s);
Next PageUp(EditorState& s);
Next PageDown(EditorState& s);
Next TopOfLetter(EditorState& s);
Next EndOfLetter(EditorState& s);
Next InsertLineCommand(EditorState& s);  // Ctrl-PgDn, menu 6 item I

}  // namespace quarlo

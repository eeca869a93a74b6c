#pragma once
// The edit loop and the driver that runs commands and goes where they end.

#include <string>

#include "editor/app/editor.h"
#include "editor/app/startup.h"

namespace quarlo {

// Runs the editor from start-up (loading letterName when given) until it
// leaves; returns how the program ends.
Outcome RunEditor(Editor& e, const std::string& letterName = "");
// Start-up with its failures handled.
Started RunStartUp(Editor& e, const std::string& letterName = "");
// Goes to `next` and on from there until the program leaves. Failures are
// caught here and handed to RecoverFromFailure.
void Drive(Editor& e, Next next);
// One move of the driver: goes to `next` once and returns where to go on.
Next Step(Editor& e, Next next);
// One pass of the edit loop: reads a key (if any) and runs its binding;
// returns where the loop goes on and how the key joins the undo history.
struct KeyPass {
  Next next;
  ChangeKind kind;
  bool idle = false;  // no input came
};
KeyPass EditLoopPass(Editor& e);
// When the terminal goes away: a changed letter (with the line being typed
// on) is written to a recovery file; returns where it went or why it could
// not be written. An unchanged one writes nothing (both empty).
platform::RecoveryOutcome KeepChangedLetter(Editor& e);
// Then the journal goes, unless the recovery file could not be written, and
// the lock.
void EndJournalAfterHangUp(Editor& e, const platform::RecoveryOutcome& kept);
// Menu mode, then the chosen item's command.
Next RunMenu(Editor& e);

}  // namespace quarlo

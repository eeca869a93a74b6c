#include "editor/app/edit_loop.h"

#include <optional>

#include "editor/app/bindings.h"
#include "editor/app/failure.h"
#include "editor/app/startup.h"
#include "editor/commands/kept_copies.h"
#include "editor/commands/refill_commands.h"
#include "editor/commands/movement.h"
#include "editor/commands/typing.h"
#include "editor/files/recovery.h"

namespace quarlo {
namespace {

bool IsLegalCharacter(Key k) { return k.isCharacter() && k.character() >= 32 && k.character() <= 254; }

KeyPass RunBinding(Editor& e, const KeyBinding& binding) {
  if (binding.command) return {binding.command(e), binding.kind};
  if (binding.menu) {
    // A function key of a menu: that menu at item 1, then menu mode.
    e.session.menu.remembered = {binding.menu, 1};
    return {Next::OpenMainMenu, binding.kind};
  }
  return {VerticalMove(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes, *binding.vertical),
          binding.kind};
}

// After every move of the driver: the history takes what changed, and the
// changed mark follows the letter. A command that goes on by resuming
// editing has changed the letter itself, and the line typed on is reloaded
// from it next; otherwise that line holds the latest typing.
// Returns the letter as it is now.
Letter NoteChange(Editor& e, ChangeKind kind, CursorPlace from, Next after) {
  Letter now = after == Next::ResumeEditing ? e.doc().letter : LetterWithEditLine(e.doc().letter, e.doc().view);
  e.doc().history.Note(now, e.doc().file, kind, from, {e.doc().view.currentLine, e.doc().view.cursorColumn});
  const bool changed = LetterChanged(e.doc().file, now);
  if (changed != e.screen.shown.changedMark) {
    e.screen.shown.changedMark = changed;
    if (StatusLineShown(e.screen)) ShowChangedMark(e.screen, changed);
  }
  return now;
}

// The journal follows the letter's name: a save under another name, or a
// name kept from a load that did not happen, moves it and the lock there.
void FollowLetterName(Editor& e) {
  if (!e.journal.on || (e.journal.bound && e.journal.name == e.doc().file.name)) return;
  const std::string path = e.doc().file.name.empty() ? "" : ResolveLetterPath(e.suite, e.doc().file.name);
  LockClaim claim(e.journalStore, e.journal, path);
  BindJournal(e.journal, e.journalStore, e.doc().file.name, path, &claim);
}

// Where a command ends when it fails or is abandoned.
template <class F>
Next Guarded(Editor& e, F&& f) {
  try {
    return f();
  } catch (const Failure& failure) {
    return RecoverFromFailure(e, failure);
  } catch (const CommandAbandoned& abandoned) {
    return abandoned.next;
  } catch (const platform::HostError& error) {
    // A host failure that no step claimed: report it as a failure of its own.
    return RecoverFromFailure(e, Failure{FailureStep::Other, error.code, error.message});
  }
}

}  // namespace

KeyPass EditLoopPass(Editor& e) {
  // The wait ends when the journal is due.
  const std::optional<platform::InputEvent> event =
      e.input.PollEventWithin(JournalWaitMs(e.journal, e.clock.Milliseconds()));
  if (e.input.KeyboardFlags() != e.screen.shown.keyboardFlags)
    RefreshStatusLine(e.screen, e.input, e.doc().view, e.session.modes);
  if (!event) return {Next::EditLoop, ChangeKind::Typing, true};
  if (event->kind != platform::InputEvent::Kind::kNotice)
    EndNoteAtKey(e.screen, e.input, e.doc().view, e.session.modes);
  // A paste is text, never keys, and one step of the history; a click is a
  // move to another place.
  if (event->kind == platform::InputEvent::Kind::kPaste)
    return {PasteText(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes, event->text,
                      event->leftOut),
            ChangeKind::Command};
  if (event->kind == platform::InputEvent::Kind::kMouse)
    return {MouseInText(e.screen, e.doc().letter, e.doc().view, event->mouse), ChangeKind::Command};
  if (event->kind == platform::InputEvent::Kind::kNotice) {
    ShowMessage(e.screen, event->text);
    return {Next::EditLoop, ChangeKind::Typing};
  }
  if (event->key.empty()) return {Next::EditLoop, ChangeKind::Typing};
  const Key key = Key::FromBytes(event->key);
  const KeyBinding* binding = key.none() ? nullptr : FindBinding(key, e);
  if (key.isCharacter() && binding) return RunBinding(e, *binding);

  MakeTextColoursCurrent(e.screen);
  e.screen.display.SetCursorVisible(true);
  if (e.doc().view.cursorColumn > e.session.modes.wrapWidth) MarginTone(e.screen);
  if (key.extended()) {
    SaveLineAndCursor(e.screen, e.doc().letter, e.doc().view);
    if (binding) return RunBinding(e, *binding);
  }
  if (!IsLegalCharacter(key)) {
    ReportIllegalCharacter(e.screen, e.input, e.clock, e.doc().view, e.session.modes);
    return {Next::EditLoop, ChangeKind::Typing};
  }
  return {TypeCharacter(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes, key.character()),
          ChangeKind::Typing};
}

Next RunMenu(Editor& e) {
  CursorToMessageLine(e.screen);
  const MenuChoice choice =
      ChooseFromMenu(e.screen, e.input, e.session.menu, Menus(), FormatWidthsLine(e.session.modes));
  CloseMenu(e.screen, choice.position.menu);
  if (choice.cancelled) {
    PlaceEditingCursor(e.screen, e.screen.savedCursorRow, e.screen.savedCursorColumn);
    return Next::ResumeEditing;
  }
  const Command command = MenuCommand(choice.position.menu, choice.position.item);
  return command ? command(e) : Next::RunMenu;
}

Next Step(Editor& e, Next next) {
  const CursorPlace from{e.doc().view.currentLine, e.doc().view.cursorColumn};
  // Resuming and a pass without a key leave a typing run open.
  ChangeKind kind = next == Next::ResumeEditing || next == Next::EditLoop ? ChangeKind::Typing : ChangeKind::Command;
  bool input = true;
  const Next after = Guarded(e, [&] {
    switch (next) {
      case Next::ResumeEditing:
        ResumeEditing(e.screen, e.input, e.doc().letter, e.doc().view, e.session.modes);
        return Next::EditLoop;
      case Next::EditLoop: {
        const KeyPass pass = EditLoopPass(e);
        kind = pass.kind;
        input = !pass.idle;
        return pass.next;
      }
      case Next::OpenMainMenu:
        SaveLineAndCursor(e.screen, e.doc().letter, e.doc().view);
        return RunMenu(e);
      case Next::RunMenu:
        return RunMenu(e);
      case Next::LeaveProgram:
        break;
    }
    return Next::LeaveProgram;
  });
  const Letter now = NoteChange(e, kind, from, after);
  if (after == Next::LeaveProgram) return after;
  FollowLetterName(e);
  // The menus wait for keys without a time-out: the journal is written first.
  const bool waitsInMenu = after == Next::OpenMainMenu || after == Next::RunMenu;
  KeepJournal(e.journal, e.journalStore, now, e.doc().file, e.doc().view, input, waitsInMenu, e.clock.Milliseconds());
  return after;
}

void Drive(Editor& e, Next next) {
  while (next != Next::LeaveProgram) next = Step(e, next);
}

Started RunStartUp(Editor& e, const std::string& letterName) {
  try {
    return StartUp(e, letterName);
  } catch (const Failure& failure) {
    return {RecoverFromFailure(e, failure), std::nullopt};
  } catch (const CommandAbandoned& abandoned) {
    // The command-line letter was not found and the user gave up: editing
    // starts on the blank letter.
    return {abandoned.next, std::nullopt};
  }
}

platform::RecoveryOutcome KeepChangedLetter(Editor& e) {
  const Letter letter = LetterWithEditLine(e.doc().letter, e.doc().view);
  if (!LetterChanged(e.doc().file, letter)) return {};
  return WriteRecoveryFile(e.files, letter, e.doc().file, e.suite.letterDirectory);
}

void EndJournalAfterHangUp(Editor& e, const platform::RecoveryOutcome& kept) {
  EndJournal(e.journal, e.journalStore, !kept.failure.empty());
}

Outcome RunEditor(Editor& e, const std::string& letterName) {
  e.journal.on = e.journalStore.JournalsOn();
  const Started started = RunStartUp(e, letterName);
  if (started.stopped) return *started.stopped;
  // The letter at start, loaded or blank, is where the history begins.
  e.doc().history.Reset(LetterWithEditLine(e.doc().letter, e.doc().view), e.doc().file);
  FollowLetterName(e);
  // What an ended QUARLO left of it: its journal, then a recovery copy.
  OfferJournals(e.screen, e.input, e.journalStore, e.doc().letter, e.doc().view, e.doc().file, e.doc().history,
                e.journal);
  OfferKeptCopies(e.screen, e.input, e.files, e.userFiles, e.doc().letter, e.doc().view, e.doc().file,
                  e.session.charset, e.suite, e.kept, LetterArrival::StartUp);
  Drive(e, started.next);
  EndJournal(e.journal, e.journalStore, false);
  return {};
}

}  // namespace quarlo

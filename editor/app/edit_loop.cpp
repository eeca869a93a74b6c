#include "editor/app/edit_loop.h"

#include <optional>

#include "editor/app/bindings.h"
#include "editor/app/failure.h"
#include "editor/app/startup.h"
#include "editor/commands/refill_commands.h"
#include "editor/commands/typing.h"

namespace quarlo {
namespace {

bool IsLegalCharacter(const std::string& k) {
  if (k.size() != 1) return false;
  const auto c = static_cast<unsigned char>(k[0]);
  return c >= 32 && c <= 254;
}

Next RunBinding(Editor& e, const KeyBinding& binding) {
  if (binding.command) return binding.command(e);
  return VerticalMove(e.screen, e.letter, e.view, e.modes, *binding.vertical);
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
    return RecoverFromFailure(e, Failure{FailureStep::Other, error.code});
  }
}

}  // namespace

Next EditLoopPass(Editor& e) {
  const std::string key = e.host.PollKey();
  if (e.host.KeyboardFlags() != e.modes.shownKeyboardFlags) RefreshStatusLine(e.screen, e.view, e.modes);
  if (key.empty()) return Next::EditLoop;
  const KeyBinding* binding = FindBinding(key);
  if (key.size() == 1 && binding) return RunBinding(e, *binding);

  MakeTextColoursCurrent(e.screen);
  e.host.SetCursorVisible(true);
  if (e.view.cursorColumn > e.modes.wrapWidth) MarginTone(e.screen);
  if (key.size() == 2 && key[0] == '\0') {
    SaveLineAndCursor(e.screen, e.letter, e.view);
    if (binding) return RunBinding(e, *binding);
  }
  if (!IsLegalCharacter(key)) {
    ReportIllegalCharacter(e.screen, e.view, e.modes);
    return Next::EditLoop;
  }
  return TypeCharacter(e.screen, e.letter, e.view, e.modes, static_cast<unsigned char>(key[0]));
}

Next RunMenu(Editor& e) {
  CursorToMessageLine(e.screen);
  const MenuChoice choice = ChooseFromMenu(e.screen, e.menu, MenuItemKeys(), FormatWidthsLine(e.modes));
  CloseMenu(e.screen, choice.position.menu);
  if (choice.cancelled) {
    PlaceEditingCursor(e.screen, e.view.savedCursorRow, e.view.savedCursorColumn);
    return Next::ResumeEditing;
  }
  const Command command = MenuCommand(choice.position.menu, choice.position.item);
  return command ? command(e) : Next::RunMenu;
}

Next Step(Editor& e, Next next) {
  return Guarded(e, [&] {
    switch (next) {
      case Next::ResumeEditing:
        ResumeEditing(e.screen, e.letter, e.view, e.modes);
        return Next::EditLoop;
      case Next::EditLoop:
        return EditLoopPass(e);
      case Next::OpenMainMenu:
        SaveLineAndCursor(e.screen, e.letter, e.view);
        return RunMenu(e);
      case Next::RunMenu:
        return RunMenu(e);
      case Next::LeaveProgram:
        break;
    }
    return Next::LeaveProgram;
  });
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

Outcome RunEditor(Editor& e, const std::string& letterName) {
  const Started started = RunStartUp(e, letterName);
  if (started.stopped) return *started.stopped;
  Drive(e, started.next);
  return {};
}

}  // namespace quarlo

#pragma once
// The tables that tie keys and menu items to commands.

#include <span>
#include <string>

#include "editor/app/editor.h"
#include "editor/commands/movement.h"
#include "editor/dialogs/keys.h"
#include "editor/text/history.h"

namespace quarlo {

using Command = Next (*)(Editor&);

// One key of the edit loop. A row with a vertical move and no command moves
// the cursor up or down (Enter: down to column 1).
struct KeyBinding {
  Key key;
  Command command;
  std::optional<Vertical> vertical;
  // Typing: the key edits or moves within the line, and a run of such keys
  // on one line is one undo step; Command: it ends the run.
  ChangeKind kind = ChangeKind::Command;
  // A row without a command and a move opens this menu at its first item.
  int menu = 0;
};
// The row of a key, or nullptr. With the modern keys a few keys have rows
// of their own where the editor's state calls for them (Enter in insert
// mode, Backspace at column 1, Del after the line's end, Home).
const KeyBinding* FindBinding(Key key, const Editor& e);

// One item of the seven pull-downs: its menu, letter and caption, and what
// it does.
struct MenuItem {
  MenuItemKey key;
  Command command;
};
// The menus and their items: the bar, the pull-downs and their function
// keys are drawn and looked up from it.
const MenuTable& Menus();
// The command of item k of menu m, or nullptr.
Command MenuCommand(int menu, int item);
// The command of the item with that letter in menu m, or nullptr.
Command MenuCommand(int menu, char letter);

}  // namespace quarlo

#pragma once
// The tables that tie keys and menu items to commands.

#include <span>
#include <string>

#include "editor/app/editor.h"
#include "editor/commands/movement.h"
#include "editor/text/history.h"

namespace quarlo {

using Command = Next (*)(Editor&);

// One key of the edit loop. A row with a vertical move and no command moves
// the cursor up or down (Enter: down to column 1).
struct KeyBinding {
  std::string key;  // one character, or "\0" + scan code
  Command command;
  std::optional<Vertical> vertical;
  // Typing: the key edits or moves within the line, and a run of such keys
  // on one line is one undo step; Command: it ends the run.
  ChangeKind kind = ChangeKind::Command;
};
std::span<const KeyBinding> KeyBindings();
// The row of a key, or nullptr.
const KeyBinding* FindBinding(const std::string& key);

// One item of the seven pull-downs.
struct MenuItem {
  MenuItemKey key;  // menu, letter, highlight length
  Command command;
};
std::span<const MenuItem> MenuItems();
// The keys of every item, for the menus' movement.
std::span<const MenuItemKey> MenuItemKeys();
// The command of item k of menu m, or nullptr.
Command MenuCommand(int menu, int item);
// The command of the item with that letter in menu m, or nullptr.
Command MenuCommand(int menu, char letter);

}  // namespace quarlo

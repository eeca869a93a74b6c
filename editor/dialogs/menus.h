#pragma once
// The menu bar with its seven pull-downs: opening, moving the highlight and
// choosing an item. What an item does is the caller's table.

#include <span>

#include "editor/screen/screen.h"

namespace quarlo {

constexpr int kMenuCount = 7;

// One item as the menu shows it: its menu (1..7), its letter, and the length
// of its highlight bar.
struct MenuItemKey {
  int menu;
  char letter;
  int highlightLength;
};

struct MenuPosition {
  int menu = 1;
  int item = 1;
};

struct MenuState {
  MenuPosition current;
  MenuPosition remembered;  // where the menu was left, to open there again
};

struct MenuChoice {
  bool cancelled;  // Esc
  MenuPosition position;
};

// Menu mode: the bar and the pull-down at the remembered position until an
// item is chosen or Esc. menu5Line is drawn when menu 5 opens (its widths).
MenuChoice ChooseFromMenu(Screen& screen, MenuState& menus, std::span<const MenuItemKey> items,
                          const std::string& menu5Line);
void OpenMenu(Screen& screen, int menu, const std::string& menu5Line);
void CloseMenu(Screen& screen, int menu);

}  // namespace quarlo

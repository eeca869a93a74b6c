#pragma once
// The menu bar with its seven pull-downs: opening, moving the highlight and
// choosing an item. What an item does is the caller's table.

#include <span>
#include <string>
#include <string_view>

#include "editor/screen/screen.h"

namespace quarlo {

constexpr int kMenuCount = 7;

// One menu as the bar and its pull-down show it.
struct MenuRow {
  int menu;                // 1..7; its pull-down is window menu + 1
  int functionKey;         // F-n opens it, in the edit loop and in the menu
  std::string_view name;   // on the bar after "Fn "
  int barColumn;           // where "Fn name" starts on row 2 of the bar
  std::string_view title;  // row 5 of its pull-down
};
// What the bar shows for a menu: "F3 Files".
std::string BarLabel(const MenuRow& menu);

// One item as its pull-down shows it: its menu, its letter, its caption
// after the letter.
struct MenuItemKey {
  int menu;
  char letter;
  std::string_view caption;
};

// The menus and their items, in order.
struct MenuTable {
  std::span<const MenuRow> menus;
  std::span<const MenuItemKey> items;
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
MenuChoice ChooseFromMenu(Screen& screen, platform::Input& input, MenuState& menus, const MenuTable& table,
                          const std::string& menu5Line);
void OpenMenu(Screen& screen, int menu, const std::string& menu5Line);
void CloseMenu(Screen& screen, int menu);

}  // namespace quarlo

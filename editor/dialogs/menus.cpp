#include "editor/dialogs/menus.h"

#include <string>

#include "editor/dialogs/line_input.h"
#include "editor/screen/windows.h"
#include "editor/text/numbers.h"

namespace quarlo {
namespace {

constexpr int kHighlightOn = 0x70;
constexpr int kHighlightOff = 0x0F;
// The second characters of F3..F8 and F1: the position is the menu chosen.
const std::string kMenuKeyTable = "=>?@AB;";
const char kLeftScan = 'K', kRightScan = 'M', kUpScan = 'H', kDownScan = 'P';

// Where the menus' names stand on row 2 of the bar's picture, for clicks.
struct BarName {
  int menu;
  int firstColumn, lastColumn;
};
constexpr int kBarNameRow = 2;
constexpr BarName kBarNames[] = {{1, 2, 9},   {2, 11, 18}, {3, 21, 29}, {4, 32, 38},
                                 {5, 42, 50}, {6, 53, 60}, {7, 62, 68}};

// What a click in menu mode means.
struct Click {
  enum class Kind { Nothing, OpenMenu, ChooseItem, Close } kind;
  int value = 0;  // the menu, or the item
};

// The items of one menu, in order.
struct MenuItems {
  std::string letters;
  int highlightLength = 0;
};
MenuItems ItemsOf(std::span<const MenuItemKey> items, int menu) {
  MenuItems out;
  for (const MenuItemKey& item : items) {
    if (item.menu != menu) continue;
    out.letters += item.letter;
    out.highlightLength = item.highlightLength;
  }
  return out;
}

// The highlight bar of item k is on screen row k + 6, from two columns into
// its pull-down on.
void PaintItem(Screen& screen, std::span<const MenuItemKey> items, MenuPosition at, int attribute) {
  const WindowEntry& w = kWindowTable[MenuWindow(at.menu) - 1];
  const int row = at.item + 6;
  const int column = w.screenOffset / 2 + 2;
  const int attributeOffset = (row - 1) * 160 + (column - 1) * 2 + 1;
  FillAttributes(screen, ItemsOf(items, at.menu).highlightLength, attributeOffset, attribute);
}

// Shows another pull-down (the current one goes first) at its first item.
void SwitchToMenu(Screen& screen, std::span<const MenuItemKey> items, MenuPosition& at, int menu) {
  CloseWindow(screen, MenuWindow(at.menu));
  at = {menu, 1};
  OpenWindow(screen, MenuWindow(at.menu));
  PaintItem(screen, items, at, kHighlightOn);
}

void MoveToItem(Screen& screen, std::span<const MenuItemKey> items, MenuPosition& at, int item) {
  PaintItem(screen, items, at, kHighlightOff);
  const int count = static_cast<int>(ItemsOf(items, at.menu).letters.size());
  at.item = item < 1 ? count : item > count ? 1 : item;
  PaintItem(screen, items, at, kHighlightOn);
}

// A left click: a menu's name opens it, an item of the open pull-down starts
// it, and a click outside the bar and the pull-down closes the menu.
Click ClickAt(std::span<const MenuItemKey> items, const MenuPosition& at, const platform::MouseEvent& m) {
  if (m.button != platform::MouseEvent::Button::kLeft || !m.press) return {Click::Kind::Nothing};
  if (m.row == kBarNameRow)
    for (const BarName& name : kBarNames)
      if (m.column >= name.firstColumn && m.column <= name.lastColumn) return {Click::Kind::OpenMenu, name.menu};
  const WindowEntry& w = kWindowTable[MenuWindow(at.menu) - 1];
  const int firstColumn = w.screenOffset / 2 + 1;
  const MenuItems menu = ItemsOf(items, at.menu);
  const int item = m.row - 6, barColumn = firstColumn + 1;
  if (item >= 1 && item <= static_cast<int>(menu.letters.size()) && m.column >= barColumn &&
      m.column < barColumn + menu.highlightLength)
    return {Click::Kind::ChooseItem, item};
  const bool inPullDown = m.row <= w.rows && m.column >= firstColumn && m.column < firstColumn + w.columns;
  if (m.row <= 3 || inPullDown) return {Click::Kind::Nothing};
  return {Click::Kind::Close};
}

}  // namespace

void OpenMenu(Screen& screen, int menu, const std::string& menu5Line) {
  OpenWindow(screen, kMenuBarWindow);
  OpenWindow(screen, MenuWindow(menu));
  if (menu == 5) {
    BeginMessageLine(screen);
    screen.host.Print(menu5Line);
  }
}

void CloseMenu(Screen& screen, int menu) {
  CloseWindow(screen, MenuWindow(menu));
  CloseWindow(screen, kMenuBarWindow);
}

MenuChoice ChooseFromMenu(Screen& screen, MenuState& menus, std::span<const MenuItemKey> items,
                          const std::string& menu5Line) {
  MenuPosition& at = menus.current;
  at = menus.remembered;
  OpenMenu(screen, at.menu, menu5Line);
  PaintItem(screen, items, at, kHighlightOn);
  for (;;) {
    const std::optional<platform::InputEvent> event = screen.host.PollEvent();
    if (!event) continue;
    if (event->kind == platform::InputEvent::Kind::kPaste) {
      ErrorTone(screen);  // a paste is no choice
      continue;
    }
    if (event->kind == platform::InputEvent::Kind::kMouse) {
      const Click click = ClickAt(items, at, event->mouse);
      if (click.kind == Click::Kind::OpenMenu && click.value != at.menu) SwitchToMenu(screen, items, at, click.value);
      if (click.kind == Click::Kind::ChooseItem) {
        at.item = click.value;
        menus.remembered = at;
        return {false, at};
      }
      if (click.kind == Click::Kind::Close) {
        menus.remembered = at;
        return {true, at};
      }
      continue;
    }
    const std::string& key = event->key;
    if (key.empty()) continue;
    const bool extended = key.size() == 2;
    const char c = UpperCase(key.substr(key.size() - 1))[0];
    // The comma and the full stop stand for Left and Right.
    const char move = extended ? c : c == ',' ? kLeftScan : c == '.' ? kRightScan : '\0';
    if (move == kRightScan) {
      SwitchToMenu(screen, items, at, at.menu == kMenuCount ? 1 : at.menu + 1);
      continue;
    }
    if (move == kLeftScan) {
      SwitchToMenu(screen, items, at, at.menu == 1 ? kMenuCount : at.menu - 1);
      continue;
    }
    if (extended) {
      const std::size_t menuKey = kMenuKeyTable.find(c);
      if (c == kUpScan)
        MoveToItem(screen, items, at, at.item - 1);
      else if (c == kDownScan)
        MoveToItem(screen, items, at, at.item + 1);
      else if (menuKey != std::string::npos)
        SwitchToMenu(screen, items, at, static_cast<int>(menuKey) + 1);
      continue;  // every other extended key means nothing here
    }
    const std::size_t letter = ItemsOf(items, at.menu).letters.find(c);
    if (letter != std::string::npos) {
      at.item = static_cast<int>(letter) + 1;
      menus.remembered = at;
      return {false, at};
    }
    if (c == '\r') {
      menus.remembered = at;
      return {false, at};
    }
    if (c == '\x1b') {
      menus.remembered = at;
      return {true, at};
    }
  }
}

}  // namespace quarlo

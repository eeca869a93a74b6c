#include "editor/dialogs/menus.h"

#include <optional>
#include <string>

#include "editor/dialogs/line_input.h"
#include "editor/screen/windows.h"
#include "editor/text/numbers.h"
#include "platform/scan_codes.h"

namespace quarlo {
namespace {

constexpr int kHighlightOn = 0x70;
constexpr int kHighlightOff = 0x0F;
namespace scan = platform::scan;

constexpr unsigned char FunctionKey(int n) { return scan::kFunction[scan::kAlone][n - 1]; }

// The menus' names stand on row 2 of the bar's picture, for clicks.
constexpr int kBarNameRow = 2;

// What a click in menu mode means.
struct Click {
  enum class Kind { Nothing, OpenMenu, ChooseItem, Close } kind;
  int value = 0;  // the menu, or the item
};

// The letters of one menu's items, in order.
std::string LettersOf(const MenuTable& table, int menu) {
  std::string letters;
  for (const MenuItemKey& item : table.items)
    if (item.menu == menu) letters += item.letter;
  return letters;
}

// The highlight bar of item k is on screen row k + 6, from two columns into
// its pull-down on.
void PaintItem(Screen& screen, MenuPosition at, int attribute) {
  const int window = MenuWindow(at.menu);
  const WindowEntry& w = kWindowTable[window - 1];
  PaintAttribute(screen, at.item + 6, w.column + 1, HighlightLength(window), attribute);
}

// Shows another pull-down (the current one goes first) at its first item.
void SwitchToMenu(Screen& screen, MenuPosition& at, int menu) {
  CloseWindow(screen, MenuWindow(at.menu));
  at = {menu, 1};
  OpenWindow(screen, MenuWindow(at.menu));
  PaintItem(screen, at, kHighlightOn);
}

void MoveToItem(Screen& screen, const MenuTable& table, MenuPosition& at, int item) {
  PaintItem(screen, at, kHighlightOff);
  const int count = static_cast<int>(LettersOf(table, at.menu).size());
  at.item = item < 1 ? count : item > count ? 1 : item;
  PaintItem(screen, at, kHighlightOn);
}

// A left click: a menu's name opens it, an item of the open pull-down starts
// it, and a click outside the bar and the pull-down closes the menu.
Click ClickAt(const MenuTable& table, const MenuPosition& at, const platform::MouseEvent& m) {
  if (m.button != platform::MouseEvent::Button::kLeft || !m.press) return {Click::Kind::Nothing};
  if (m.row == kBarNameRow)
    for (const MenuRow& menu : table.menus)
      if (m.column >= menu.barColumn && m.column < menu.barColumn + static_cast<int>(BarLabel(menu).size()))
        return {Click::Kind::OpenMenu, menu.menu};
  const int window = MenuWindow(at.menu);
  const WindowEntry& w = kWindowTable[window - 1];
  const int firstColumn = w.column;
  const int item = m.row - 6, barColumn = firstColumn + 1;
  if (item >= 1 && item <= static_cast<int>(LettersOf(table, at.menu).size()) && m.column >= barColumn &&
      m.column < barColumn + HighlightLength(window))
    return {Click::Kind::ChooseItem, item};
  const bool inPullDown = m.row <= w.rows && m.column >= firstColumn && m.column < firstColumn + w.columns;
  if (m.row <= 3 || inPullDown) return {Click::Kind::Nothing};
  return {Click::Kind::Close};
}

// A click: moves to another menu, or ends menu mode with a choice.
std::optional<MenuChoice> OnClick(Screen& screen, const MenuTable& table, MenuPosition& at,
                                  const platform::MouseEvent& mouse) {
  const Click click = ClickAt(table, at, mouse);
  switch (click.kind) {
    case Click::Kind::Nothing:
      return std::nullopt;
    case Click::Kind::OpenMenu:
      if (click.value != at.menu) SwitchToMenu(screen, at, click.value);
      return std::nullopt;
    case Click::Kind::ChooseItem:
      at.item = click.value;
      return MenuChoice{false, at};
    case Click::Kind::Close:
      return MenuChoice{true, at};
  }
  return std::nullopt;
}

// A key: moves the highlight or to another menu, or ends menu mode with a
// choice (an item's letter, Enter, or Esc).
std::optional<MenuChoice> OnKey(Screen& screen, const MenuTable& table, MenuPosition& at, Key key) {
  const bool extended = key.extended();
  // A scan code is read upper-cased as a letter would be (so Alt-F1, 68h,
  // moves up as Up, 48h, does), as the menu has always read its keys.
  const char c = static_cast<char>(
      (extended ? Key::Character(key.scan()) : key).upper().character());
  // The comma and the full stop stand for Left and Right.
  const unsigned char move = extended ? static_cast<unsigned char>(c) : c == ',' ? scan::kLeft.plain
                                                                     : c == '.' ? scan::kRight.plain
                                                                                : 0;
  if (move == scan::kRight.plain) {
    SwitchToMenu(screen, at, at.menu == kMenuCount ? 1 : at.menu + 1);
    return std::nullopt;
  }
  if (move == scan::kLeft.plain) {
    SwitchToMenu(screen, at, at.menu == 1 ? kMenuCount : at.menu - 1);
    return std::nullopt;
  }
  if (extended) {
    if (move == scan::kUp.plain) {
      MoveToItem(screen, table, at, at.item - 1);
    } else if (move == scan::kDown.plain) {
      MoveToItem(screen, table, at, at.item + 1);
    } else {
      for (const MenuRow& menu : table.menus)
        if (move == FunctionKey(menu.functionKey)) SwitchToMenu(screen, at, menu.menu);
    }
    return std::nullopt;  // every other extended key means nothing here
  }
  const std::size_t letter = LettersOf(table, at.menu).find(c);
  if (letter != std::string::npos) {
    at.item = static_cast<int>(letter) + 1;
    return MenuChoice{false, at};
  }
  if (c == '\r') return MenuChoice{false, at};
  if (c == '\x1b') return MenuChoice{true, at};
  return std::nullopt;
}

}  // namespace

std::string BarLabel(const MenuRow& menu) { return "F" + std::to_string(menu.functionKey) + " " + std::string(menu.name); }

void OpenMenu(Screen& screen, int menu, const std::string& menu5Line) {
  OpenWindow(screen, kMenuBarWindow);
  OpenWindow(screen, MenuWindow(menu));
  if (menu == 5) {
    BeginMessageLine(screen);
    screen.display.Print(menu5Line);
  }
}

void CloseMenu(Screen& screen, int menu) {
  CloseWindow(screen, MenuWindow(menu));
  CloseWindow(screen, kMenuBarWindow);
}

MenuChoice ChooseFromMenu(Screen& screen, platform::Input& input, MenuState& menus, const MenuTable& table,
                          const std::string& menu5Line) {
  MenuPosition& at = menus.current;
  at = menus.remembered;
  OpenMenu(screen, at.menu, menu5Line);
  PaintItem(screen, at, kHighlightOn);
  for (;;) {
    const std::optional<platform::InputEvent> event = input.PollEvent();
    if (!event) continue;
    std::optional<MenuChoice> choice;
    switch (event->kind) {
      case platform::InputEvent::Kind::kPaste:
        ErrorTone(screen);  // a paste is no choice
        if (event->leftOut > 0) ShowPasteLeftOut(screen, event->leftOut);
        break;
      case platform::InputEvent::Kind::kMouse:
        choice = OnClick(screen, table, at, event->mouse);
        break;
      case platform::InputEvent::Kind::kNotice:
        ShowMessage(screen, event->text);
        break;
      case platform::InputEvent::Kind::kKey:
        if (const Key k = Key::FromBytes(event->key); !k.none()) choice = OnKey(screen, table, at, k);
        break;
    }
    if (choice) {
      menus.remembered = at;
      return *choice;
    }
  }
}

}  // namespace quarlo

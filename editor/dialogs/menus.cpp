#include "editor/dialogs/menus.h"

#include <array>

#include "editor/commands/formatting.h"
#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/core/video.h"
#include "editor/dialogs/windows.h"

namespace quarlo {
namespace {

constexpr int kMenuCount = 7;
constexpr int kFirstMenuWindow = 2;
constexpr int kHighlightOn = 0x70;
constexpr int kHighlightOff = 0x0F;

struct MenuEntry {
  int itemCount;
  const char* letters;  // item k is chosen by the k-th letter
  int barColumn;        // first column of the highlight bar
};
// Menu m at index m - 1; it lives in window m + 1.
const std::array<MenuEntry, kMenuCount> kMenus = {{
    {6, "SLMICD", 2},
    {4, "PSLF", 5},
    {4, "SNAR", 16},
    {7, "MCGFBTE", 28},
    {5, "OEFWT", 40},
    {7, "IDBHVCE", 49},
    {3, "HFS", 53},
}};
// The highlight lengths, two digits per menu.
const std::string kMenuBarLengths = "30282726232627";
// The second characters of F3..F8 and F1: the position is the menu chosen.
const std::string kMenuKeyTable = "=>?@AB;";

const char kLeftScan = 'K', kRightScan = 'M', kUpScan = 'H', kDownScan = 'P';

const MenuEntry& CurrentMenu(const EditorState& s) { return kMenus[s.menuNumber - 1]; }

int HighlightLength(int menu) { return std::stoi(kMenuBarLengths.substr(2 * menu - 2, 2)); }

void PaintMenuItem(EditorState& s, int attribute) {
  FillAttributes(s, HighlightLength(s.menuNumber),
                 160 * s.menuItem + 2 * CurrentMenu(s).barColumn + 799, attribute);
}

// Shows another pull-down (the current one goes first) at its first item.
void SwitchToMenu(EditorState& s, int menu) {
  CloseWindow(s, s.menuWindow);
  s.menuNumber = menu;
  s.menuWindow = menu + kFirstMenuWindow - 1;
  s.menuItem = 1;
  OpenWindow(s, s.menuWindow);
  HighlightMenuItem(s);
}

void MoveToItem(EditorState& s, int item) {
  ClearMenuHighlight(s);
  const int count = CurrentMenu(s).itemCount;
  s.menuItem = item < 1 ? count : item > count ? 1 : item;
  HighlightMenuItem(s);
}

}  // namespace

Next RunMenu(EditorState& s) {
  CursorToMessageLine(s);
  ChooseFromMenu(s);
  CloseMenu(s);
  if (s.lastKey == "\x1b") {
    PlaceEditingCursor(s, s.savedCursorRow, s.savedCursorColumn);
    return Next::ResumeEditing;
  }
  return DispatchMenuCommand(s);
}

Next SelectMenu(EditorState& s, int m) {
  s.menuItem = 1;
  s.menuNumber = m;
  s.menuWindow = m + 1;
  SaveMenuPosition(s);
  return Next::OpenMainMenu;
}

void ChooseFromMenu(EditorState& s) {
  RestoreMenuPosition(s);
  OpenMenu(s);
  HighlightMenuItem(s);
  for (;;) {
    const std::string key = PollUntilKey(s);
    const bool extended = key.size() == 2;
    s.lastKey = key.substr(key.size() - 1);
    UpperCaseInPlace(s.lastKey);
    const char c = s.lastKey[0];
    // The comma and the full stop stand for Left and Right.
    const char move = extended ? c : c == ',' ? kLeftScan : c == '.' ? kRightScan : '\0';
    if (move == kRightScan) {
      SwitchToMenu(s, s.menuNumber == kMenuCount ? 1 : s.menuNumber + 1);
      continue;
    }
    if (move == kLeftScan) {
      SwitchToMenu(s, s.menuNumber == 1 ? kMenuCount : s.menuNumber - 1);
      continue;
    }
    if (extended) {
      const std::size_t menuKey = kMenuKeyTable.find(c);
      if (c == kUpScan)
        MoveToItem(s, s.menuItem - 1);
      else if (c == kDownScan)
        MoveToItem(s, s.menuItem + 1);
      else if (menuKey != std::string::npos)
        SwitchToMenu(s, static_cast<int>(menuKey) + 1);
      continue;  // every other extended key means nothing here
    }
    const std::string letters = CurrentMenu(s).letters;
    const std::size_t letter = letters.find(c);
    if (letter != std::string::npos) {
      s.menuItem = static_cast<int>(letter) + 1;
      SaveMenuPosition(s);
      return;
    }
    if (c == '\r') {
      s.lastKey = letters.substr(s.menuItem - 1, 1);
      SaveMenuPosition(s);
      return;
    }
    if (c == '\x1b') {
      SaveMenuPosition(s);
      return;
    }
  }
}

void OpenMenu(EditorState& s) {
  OpenWindow(s, 1);
  OpenWindow(s, s.menuWindow);
  if (s.menuNumber == 5) ShowFormatWidths(s);
}

void CloseMenu(EditorState& s) {
  CloseWindow(s, s.menuWindow);
  CloseWindow(s, 1);
}

void HighlightMenuItem(EditorState& s) { PaintMenuItem(s, kHighlightOn); }
void ClearMenuHighlight(EditorState& s) { PaintMenuItem(s, kHighlightOff); }

void SaveMenuPosition(EditorState& s) { s.savedMenuPosition = {s.menuItem, s.menuNumber, s.menuWindow}; }
void RestoreMenuPosition(EditorState& s) {
  s.menuItem = s.savedMenuPosition.item;
  s.menuNumber = s.savedMenuPosition.number;
  s.menuWindow = s.savedMenuPosition.window;
}
}  // namespace quarlo

#include "editor/app/bindings.h"

#include <algorithm>
#include <array>
#include <vector>

#include "editor/app/exit_dialog.h"
#include "editor/commands/display.h"
#include "editor/commands/help_viewer.h"
#include "editor/commands/letter_commands.h"
#include "editor/commands/line_blocks.h"
#include "editor/commands/refill_commands.h"
#include "editor/commands/spelling.h"
#include "editor/commands/typing.h"
#include "editor/commands/undo.h"

namespace quarlo {
namespace {

// A function key of the edit loop: its menu at item 1, then menu mode.
template <int M>
Next OpenMenuAtFirstItem(Editor& e) {
  e.menu.remembered = {M, 1};
  return Next::OpenMainMenu;
}

Next Nothing(Editor&) { return Next::EditLoop; }

Next Undo(Editor& e, HistoryMove move) {
  return MoveInHistory(e.screen, e.letter, e.view, e.modes, e.history, move);
}

Next ShowHelpView(Editor& e, HelpView view) {
  return ShowHelp(e.screen, e.suite, e.letter, {e.file, e.modes, e.print}, view);
}

std::string Ext(char scan) { return std::string(1, '\0') + scan; }

// Single characters run as they come; "\0" + scan code keys run after the
// line typed on is stored and the cursor remembered.
const std::vector<KeyBinding> kKeyBindings = {
    {"\r", nullptr, Vertical::NextLine},
    {"\b", [](Editor& e) { return DeleteLeft(e.screen, e.view, e.modes); }, {}, ChangeKind::Typing},
    {"\x1b", [](Editor&) { return Next::OpenMainMenu; }, {}},
    {"\t", [](Editor& e) { return TabRight(e.screen, e.view, e.modes); }, {}, ChangeKind::Typing},
    {"\x07", [](Editor& e) { return JumpToLine(e.screen, e.letter, e.view, e.modes); }, {}},  // Ctrl-G
    {"\x1a", [](Editor& e) { return Undo(e, HistoryMove::Undo); }, {}},  // Ctrl-Z
    {"\x19", [](Editor& e) { return Undo(e, HistoryMove::Redo); }, {}},  // Ctrl-Y
    {"\x7f", [](Editor& e) { return DeleteWord(e.screen, e.letter, e.view); }, {}, ChangeKind::Typing},          // Ctrl-Backspace
    {Ext('\0'),
     [](Editor& e) {
       RefreshStatusLine(e.screen, e.view, e.modes);
       return Next::EditLoop;
     },
     {},
     ChangeKind::Typing},
    {Ext('K'), [](Editor& e) { return CursorLeft(e.screen, e.view, e.modes); }, {}, ChangeKind::Typing},
    {Ext('M'), [](Editor& e) { return CursorRight(e.screen, e.view, e.modes); }, {}, ChangeKind::Typing},
    {Ext('H'), nullptr, Vertical::Up},
    {Ext('P'), nullptr, Vertical::Down},
    {Ext('S'), [](Editor& e) { return DeleteUnder(e.screen, e.letter, e.view); }, {}, ChangeKind::Typing},
    {Ext('R'), Nothing, {}, ChangeKind::Typing},  // Ins: the host switches the insert bit itself
    {Ext('G'), [](Editor& e) { return CursorHome(e.screen, e.view); }, {}, ChangeKind::Typing},
    {Ext('O'), [](Editor& e) { return CursorEnd(e.screen, e.view); }, {}, ChangeKind::Typing},
    {Ext(';'), OpenMenuAtFirstItem<7>, {}},  // F1
    {Ext('<'), [](Editor& e) { return Refill(e.screen, e.letter, e.view, e.modes, RefillScope::AtCursor); }, {}},  // F2
    {Ext('='), OpenMenuAtFirstItem<1>, {}},  // F3
    {Ext('>'), OpenMenuAtFirstItem<2>, {}},  // F4
    {Ext('?'), OpenMenuAtFirstItem<3>, {}},  // F5
    {Ext('@'), OpenMenuAtFirstItem<4>, {}},  // F6
    {Ext('A'), OpenMenuAtFirstItem<5>, {}},  // F7
    {Ext('B'), OpenMenuAtFirstItem<6>, {}},  // F8
    {Ext('o'), Nothing, {}},                 // Alt-F8
    {Ext('C'), [](Editor& e) { return HighlightMatches(e.screen, e.letter, e.view, e.search); }, {}},  // F9
    {Ext('D'), [](Editor& e) { return FindNext(e.screen, e.letter, e.view, e.modes, e.search); }, {}},  // F10
    {Ext('w'), [](Editor& e) { return TopOfLetter(e.screen, e.letter, e.view); }, {}},                   // Ctrl-Home
    {Ext('u'), [](Editor& e) { return EndOfLetter(e.screen, e.letter, e.view); }, {}},                   // Ctrl-End
    {Ext('\x0f'), [](Editor& e) { return TabLeft(e.screen, e.letter, e.view, e.modes); }, {}, ChangeKind::Typing},           // Shift-Tab
    {Ext('\x11'), [](Editor& e) { return ToggleWrap(e.screen, e.view, e.modes); }, {}},                  // Alt-W
    {Ext('\x17'), Nothing, {}},              // Alt-I
    {Ext('#'), OpenMenuAtFirstItem<7>, {}},  // Alt-H
    {Ext('\x12'), ExitDialog, {}},           // Alt-E
    {Ext('\x30'), [](Editor& e) { return BreakLine(e.screen, e.letter, e.view, e.modes); }, {}},         // Alt-B
    {Ext('\x22'), [](Editor& e) { return JumpToLine(e.screen, e.letter, e.view, e.modes); }, {}},        // Alt-G
    {Ext('\x2d'), [](Editor& e) { return ShowRulerLine(e.screen, e.view, e.modes); }, {}},               // Alt-X
    {Ext('\x15'), [](Editor& e) { return LineNumbersCommand(e.screen, e.letter, e.view, e.modes); }, {}},  // Alt-Y
    {Ext('\x84'), [](Editor& e) { return DeleteLineAtCursor(e.screen, e.letter, e.view); }, {}},         // Ctrl-PgUp
    {Ext('\x76'), [](Editor& e) { return InsertLineCommand(e.screen, e.letter, e.view); }, {}},          // Ctrl-PgDn
    {Ext('\x49'), [](Editor& e) { return PageUp(e.screen, e.letter, e.view); }, {}},                     // PgUp
    {Ext('\x51'), [](Editor& e) { return PageDown(e.screen, e.letter, e.view); }, {}},                   // PgDn
    {Ext('\x2e'), [](Editor& e) { return ChooseColours(e.screen, e.letter, e.view); }, {}},              // Alt-C
    {Ext('\x14'), [](Editor& e) { return EditRuler(e.screen, e.letter, e.view, e.modes); }, {}},         // Alt-T
    {Ext('\x1f'),
     [](Editor& e) { return CheckSpelling(e.screen, e.letter, e.view, e.modes, e.spelling, e.history); }, {}},  // Alt-S
};

const std::vector<MenuItem> kMenuItems = {
    // Menu 1: files.
    {{1, 'S', 30}, [](Editor& e) { return SaveWholeLetter(e.screen, e.letter, e.suite, e.file); }},
    {{1, 'L', 30}, [](Editor& e) { return LoadLetter(e.screen, e.letter, e.view, e.suite, e.file); }},
    {{1, 'M', 30}, [](Editor& e) { return SaveLineRange(e.screen, e.letter, e.view, e.suite, e.file); }},
    {{1, 'I', 30}, [](Editor& e) { return InsertLetterFile(e.screen, e.letter, e.view, e.suite, e.file.charset); }},
    {{1, 'C', 30}, [](Editor& e) { return ClearLetter(e.screen, e.letter, e.view, e.modes, e.print, e.suite, e.file); }},
    {{1, 'D', 30}, [](Editor& e) { return ListFiles(e.screen, e.letter, e.view, e.modes); }},
    // Menu 2: printing.
    {{2, 'P', 28}, [](Editor& e) { return Print(e.screen, e.letter, e.view, e.suite, e.file.name, PrintSource::Letter); }},
    {{2, 'S', 28}, [](Editor& e) { return Print(e.screen, e.letter, e.view, e.suite, e.file.name, PrintSource::Stored); }},
    {{2, 'L', 28}, [](Editor& e) { return AskPageLength(e.screen, e.print); }},
    {{2, 'F', 28}, [](Editor& e) { return Print(e.screen, e.letter, e.view, e.suite, e.file.name, PrintSource::FormLetter); }},
    // Menu 3: search.
    {{3, 'S', 27}, [](Editor& e) { return EnterSearchText(e.screen, e.search); }},
    {{3, 'N', 27}, [](Editor& e) { return FindNext(e.screen, e.letter, e.view, e.modes, e.search); }},
    {{3, 'A', 27}, [](Editor& e) { return HighlightMatches(e.screen, e.letter, e.view, e.search); }},
    {{3, 'R', 27}, [](Editor& e) { return ReplaceText(e.screen, e.letter, e.view); }},
    // Menu 4: moving.
    {{4, 'M', 26}, [](Editor& e) { return MoveLines(e.screen, e.letter, e.view, BlockKind::Move); }},
    {{4, 'C', 26}, [](Editor& e) { return MoveLines(e.screen, e.letter, e.view, BlockKind::Copy); }},
    {{4, 'G', 26}, [](Editor& e) { return JumpToLine(e.screen, e.letter, e.view, e.modes); }},
    {{4, 'F', 26}, [](Editor& e) { return PageDown(e.screen, e.letter, e.view); }},
    {{4, 'B', 26}, [](Editor& e) { return PageUp(e.screen, e.letter, e.view); }},
    {{4, 'T', 26}, [](Editor& e) { return TopOfLetter(e.screen, e.letter, e.view); }},
    {{4, 'E', 26}, [](Editor& e) { return EndOfLetter(e.screen, e.letter, e.view); }},
    // Menu 5: formatting.
    {{5, 'O', 23}, [](Editor& e) { return Refill(e.screen, e.letter, e.view, e.modes, RefillScope::ByLineNumber); }},
    {{5, 'E', 23}, [](Editor& e) { return Refill(e.screen, e.letter, e.view, e.modes, RefillScope::Letter); }},
    {{5, 'F', 23}, [](Editor& e) { return SetFormatWidth(e.screen, e.modes); }},
    {{5, 'W', 23}, [](Editor& e) { return SetWrapWidth(e.screen, e.modes); }},
    {{5, 'T', 23}, [](Editor& e) { return ToggleWrap(e.screen, e.view, e.modes); }},
    // Menu 6: lines.
    {{6, 'I', 26}, [](Editor& e) { return InsertLineCommand(e.screen, e.letter, e.view); }},
    {{6, 'D', 26}, [](Editor& e) { return DeleteLineAtCursor(e.screen, e.letter, e.view); }},
    {{6, 'B', 26}, [](Editor& e) { return BreakLine(e.screen, e.letter, e.view, e.modes); }},
    {{6, 'H', 26}, [](Editor& e) { return ShowRulerLine(e.screen, e.view, e.modes); }},
    {{6, 'V', 26}, [](Editor& e) { return ToggleLineNumbersCommand(e.screen, e.letter, e.view); }},
    {{6, 'C', 26}, [](Editor& e) { return ChooseColours(e.screen, e.letter, e.view); }},
    {{6, 'E', 26}, ExitDialog},
    // Menu 7: help.
    {{7, 'H', 27}, [](Editor& e) { return ShowHelpView(e, HelpView::Pages); }},
    {{7, 'F', 27}, [](Editor& e) { return ShowHelpView(e, HelpView::Summary); }},
    {{7, 'S', 27}, [](Editor& e) { return ShowHelpView(e, HelpView::Status); }},
};

const std::vector<MenuItemKey> kMenuItemKeys = [] {
  std::vector<MenuItemKey> keys;
  for (const MenuItem& item : kMenuItems) keys.push_back(item.key);
  return keys;
}();

}  // namespace

std::span<const KeyBinding> KeyBindings() { return kKeyBindings; }

const KeyBinding* FindBinding(const std::string& key) {
  const auto row = std::find_if(kKeyBindings.begin(), kKeyBindings.end(),
                                [&](const KeyBinding& b) { return b.key == key; });
  return row == kKeyBindings.end() ? nullptr : &*row;
}

std::span<const MenuItem> MenuItems() { return kMenuItems; }
std::span<const MenuItemKey> MenuItemKeys() { return kMenuItemKeys; }

Command MenuCommand(int menu, int item) {
  int k = 0;
  for (const MenuItem& row : kMenuItems)
    if (row.key.menu == menu && ++k == item) return row.command;
  return nullptr;
}

Command MenuCommand(int menu, char letter) {
  for (const MenuItem& row : kMenuItems)
    if (row.key.menu == menu && row.key.letter == letter) return row.command;
  return nullptr;
}

}  // namespace quarlo

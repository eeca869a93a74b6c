/*
 * Two constant tables tie input to commands that all take just the Editor, each row's lambda
 * picking the parts its command needs. The edit loop looks a key up with FindBinding and runs the
 * row's command or, where that is null, its vertical move. A menu choice takes the other path: the
 * menu code gets the item keys alone, and MenuCommand turns the chosen position back into a
 * command. Both ways end in a Next value that tells the driver which step follows.
 */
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
#include "platform/scan_codes.h"

namespace quarlo {
namespace {

// A function key of the edit loop: its menu at item 1, then menu mode.
template <int M>
Next OpenMenuAtFirstItem(Editor& e) {
  // M is a template argument because a Command is a plain function pointer and cannot carry a menu
  // number of its own. The step for OpenMainMenu saves the line and cursor and then runs the menu
  // from e.menu, so the position must be set before returning.
  e.menu.remembered = {M, 1};
  return Next::OpenMainMenu;
}

// For keys that are known but change nothing here. Without a row, a two-character key would reach
// the edit loop's test for legal characters and be reported as illegal; a row with neither command
// nor vertical move would make RunBinding read an empty optional.
Next Nothing(Editor&) { return Next::EditLoop; }

// Ctrl-Z and Ctrl-Y differ only in the direction passed. Both rows keep the default kind, Command,
// so they end an open run of typing.
Next Undo(Editor& e, HistoryMove move) {
  return MoveInHistory(e.screen, e.letter, e.view, e.modes, e.history, move);
}

// The three rows of menu 7 share this and differ only in the view; file, modes and print settings
// travel together as one argument.
Next ShowHelpView(Editor& e, HelpView view) {
  return ShowHelp(e.screen, e.suite, e.letter, {e.file, e.modes, e.print}, view);
}

namespace scan = platform::scan;

// The NUL is built by count, since the literal "\0" would convert to an empty string. The result
// always has two characters, which is how the edit loop tells these keys from typed ones.
std::string Ext(unsigned char code) { return std::string(1, '\0') + static_cast<char>(code); }
// Keeps the low five bits: 'G' is 47h and gives 07h, 'Z' is 5Ah and gives 1Ah.
std::string Ctrl(char letter) { return std::string(1, static_cast<char>(letter & 0x1F)); }
std::string Alt(char letter) { return Ext(static_cast<unsigned char>(scan::Letter(letter))); }
// n counts from 1 as on the keycaps, while the scan code row counts from 0, so F(10) reads element
// 9. The Alt-F8 row indexes its table directly and therefore uses 7.
std::string F(int n) { return Ext(scan::kFunction[scan::kAlone][n - 1]); }

// Single characters run as they come; "\0" + scan code keys run after the
// line typed on is stored and the cursor remembered.
const std::vector<KeyBinding> kKeyBindings = {
    {"\r", nullptr, Vertical::NextLine},
    {"\b", [](Editor& e) { return DeleteLeft(e.screen, e.view, e.modes); }, {}, ChangeKind::Typing},
    {"\x1b", [](Editor&) { return Next::OpenMainMenu; }, {}},
    {"\t", [](Editor& e) { return TabRight(e.screen, e.view, e.modes); }, {}, ChangeKind::Typing},
    {Ctrl('G'), [](Editor& e) { return JumpToLine(e.screen, e.letter, e.view, e.modes); }, {}},
    {Ctrl('Z'), [](Editor& e) { return Undo(e, HistoryMove::Undo); }, {}},
    {Ctrl('Y'), [](Editor& e) { return Undo(e, HistoryMove::Redo); }, {}},
    {"\x7f", [](Editor& e) { return DeleteWord(e.screen, e.letter, e.view); }, {}, ChangeKind::Typing},          // Ctrl-Backspace
    {Ext('\0'),
     [](Editor& e) {
       // Only the status line is redrawn. The row is of kind Typing, so this key leaves an open
       // undo run open.
       RefreshStatusLine(e.screen, e.view, e.modes);
       return Next::EditLoop;
     },
     {},
     ChangeKind::Typing},
    {Ext(scan::kLeft.plain), [](Editor& e) { return CursorLeft(e.screen, e.view, e.modes); }, {}, ChangeKind::Typing},
    {Ext(scan::kRight.plain), [](Editor& e) { return CursorRight(e.screen, e.view, e.modes); }, {}, ChangeKind::Typing},
    {Ext(scan::kUp.plain), nullptr, Vertical::Up},
    {Ext(scan::kDown.plain), nullptr, Vertical::Down},
    {Ext(scan::kDel.plain), [](Editor& e) { return DeleteUnder(e.screen, e.letter, e.view); }, {}, ChangeKind::Typing},
    {Ext(scan::kIns.plain), Nothing, {}, ChangeKind::Typing},  // the host switches the insert bit itself
    {Ext(scan::kHome.plain), [](Editor& e) { return CursorHome(e.screen, e.view); }, {}, ChangeKind::Typing},
    {Ext(scan::kEnd.plain), [](Editor& e) { return CursorEnd(e.screen, e.view); }, {}, ChangeKind::Typing},
    {F(1), OpenMenuAtFirstItem<7>, {}},
    {F(2), [](Editor& e) { return Refill(e.screen, e.letter, e.view, e.modes, RefillScope::AtCursor); }, {}},
    {F(3), OpenMenuAtFirstItem<1>, {}},
    {F(4), OpenMenuAtFirstItem<2>, {}},
    {F(5), OpenMenuAtFirstItem<3>, {}},
    {F(6), OpenMenuAtFirstItem<4>, {}},
    {F(7), OpenMenuAtFirstItem<5>, {}},
    {F(8), OpenMenuAtFirstItem<6>, {}},
    {Ext(scan::kFunction[scan::kAlt][7]), Nothing, {}},  // Alt-F8
    {F(9), [](Editor& e) { return HighlightMatches(e.screen, e.letter, e.view, e.search); }, {}},
    {F(10), [](Editor& e) { return FindNext(e.screen, e.letter, e.view, e.modes, e.search); }, {}},
    {Ext(scan::kHome.ctrl), [](Editor& e) { return TopOfLetter(e.screen, e.letter, e.view); }, {}},
    {Ext(scan::kEnd.ctrl), [](Editor& e) { return EndOfLetter(e.screen, e.letter, e.view); }, {}},
    {Ext(scan::kShiftTab), [](Editor& e) { return TabLeft(e.screen, e.letter, e.view, e.modes); }, {}, ChangeKind::Typing},
    {Alt('W'), [](Editor& e) { return ToggleWrap(e.screen, e.view, e.modes); }, {}},
    {Alt('I'), Nothing, {}},
    {Alt('H'), OpenMenuAtFirstItem<7>, {}},
    {Alt('E'), ExitDialog, {}},
    {Alt('B'), [](Editor& e) { return BreakLine(e.screen, e.letter, e.view, e.modes); }, {}},
    {Alt('G'), [](Editor& e) { return JumpToLine(e.screen, e.letter, e.view, e.modes); }, {}},
    {Alt('X'), [](Editor& e) { return ShowRulerLine(e.screen, e.view, e.modes); }, {}},
    {Alt('Y'), [](Editor& e) { return LineNumbersCommand(e.screen, e.letter, e.view, e.modes); }, {}},
    {Ext(scan::kPgUp.ctrl), [](Editor& e) { return DeleteLineAtCursor(e.screen, e.letter, e.view); }, {}},
    {Ext(scan::kPgDn.ctrl), [](Editor& e) { return InsertLineCommand(e.screen, e.letter, e.view); }, {}},
    {Ext(scan::kPgUp.plain), [](Editor& e) { return PageUp(e.screen, e.letter, e.view); }, {}},
    {Ext(scan::kPgDn.plain), [](Editor& e) { return PageDown(e.screen, e.letter, e.view); }, {}},
    {Alt('C'), [](Editor& e) { return ChooseColours(e.screen, e.letter, e.view); }, {}},
    {Alt('T'), [](Editor& e) { return EditRuler(e.screen, e.letter, e.view, e.modes); }, {}},
    {Alt('S'),
     [](Editor& e) { return CheckSpelling(e.screen, e.letter, e.view, e.modes, e.spelling, e.history); }, {}},
};

// The order of rows within a menu is the item numbering that MenuCommand counts by, so moving a
// row renumbers the items after it. A letter needs to be unique only within its menu: 'S' stands
// in menus 1, 2, 3 and 7 with a different command in each. The highlight length is the same for
// all items of one menu.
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

// Copied from kMenuItems so that the two cannot drift apart. It has to stay below that table:
// objects in one source file are initialised in the order of their definitions, and above it the
// loop would read a vector not yet constructed.
const std::vector<MenuItemKey> kMenuItemKeys = [] {
  std::vector<MenuItemKey> keys;
  for (const MenuItem& item : kMenuItems) keys.push_back(item.key);
  return keys;
}();

}  // namespace

// The table is const and lives as long as the program, so the span, like the pointer from
// FindBinding, stays valid once start-up is over.
std::span<const KeyBinding> KeyBindings() { return kKeyBindings; }

const KeyBinding* FindBinding(const std::string& key) {
  // Whole strings are compared, NUL included, so a scan code key cannot match the single character
  // with the same code. If two rows had the same key, the first would win.
  const auto row = std::find_if(kKeyBindings.begin(), kKeyBindings.end(),
                                [&](const KeyBinding& b) { return b.key == key; });
  return row == kKeyBindings.end() ? nullptr : &*row;
}

std::span<const MenuItem> MenuItems() { return kMenuItems; }
std::span<const MenuItemKey> MenuItemKeys() { return kMenuItemKeys; }

// Items count from 1, and k goes up only on rows of the wanted menu, because the menu test comes
// first in the condition. For menu 3, item 2, the rows of menus 1 and 2 are passed over, 'S' makes
// k 1 and 'N' makes it 2, so FindNext is returned. Item 0 or one past the last gives nullptr, on
// which RunMenu shows the menu again.
Command MenuCommand(int menu, int item) {
  int k = 0;
  for (const MenuItem& row : kMenuItems)
    if (row.key.menu == menu && ++k == item) return row.command;
  return nullptr;
}

// The match is exact, so a lower-case letter finds nothing. The argument's type picks the
// overload: a char is taken as a letter, an int as an item number.
Command MenuCommand(int menu, char letter) {
  for (const MenuItem& row : kMenuItems)
    if (row.key.menu == menu && row.key.letter == letter) return row.command;
  return nullptr;
}

}  // namespace quarlo

/*
 * Ties keys and menu items to the editor's commands through constant tables and answers lookups in
 * them. A key is looked up with the editor's state, because the modern rows, when switched on, are
 * tried before the classic ones; a menu item is found by its position or its letter within its
 * menu. The lambdas in the rows unpack the parts of Editor that a command takes, which gives
 * commands of different signatures one function pointer type. Some tables are built from others
 * above them while the program starts, so their order in the file matters.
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
#include "editor/commands/preferences_panel.h"
#include "editor/commands/refill_commands.h"
#include "editor/commands/spelling.h"
#include "editor/commands/typing.h"
#include "editor/commands/undo.h"
#include "platform/scan_codes.h"

namespace quarlo {
namespace {

// Gives a key a row of its own without an effect, so that FindBinding returns a row and not
// nullptr. The row's kind still counts: Ins is Typing and keeps a run of typing going, while
// Alt-F8 and Alt-I are of kind Command and end it.
Next Nothing(Editor&) { return Next::EditLoop; }

// Serves both directions of the history, Ctrl-Z and Ctrl-Y differing only in the move they pass.
// The extra parameter keeps it from being a Command itself, so the rows wrap it in lambdas.
Next Undo(Editor& e, HistoryMove move) {
  return MoveInHistory(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes, e.doc().file,
                       e.doc().history, move);
}

// Already has the signature of a Command, so Alt-S and the item in menu 3 name it directly and
// cannot drift apart.
Next CheckSpellingCommand(Editor& e) {
  return CheckSpelling(e.screen, e.input, e.clock, e.userFiles, e.speller, e.doc().letter, e.doc().view,
                       e.session.modes, e.spelling, e.doc().history);
}

// Shared by three items of menu 2, which differ only in the source: P prints the letter, S a
// stored one and F a form letter. A new argument for Print has to be added only here.
Next PrintCommand(Editor& e, PrintSource source) {
  return Print(e.screen, e.input, e.clock, e.files, e.userFiles, e.printers, e.programs, e.doc().letter, e.doc().view,
               e.session.modes, e.suite, e.doc().file.name, source);
}

// Shared by the items H, F and S of menu 7. The file, modes and print settings are passed along
// for each of these views, not just for the status.
Next ShowHelpView(Editor& e, HelpView view) {
  return ShowHelp(e.screen, e.input, e.files, e.suite, e.doc().letter, {e.doc().file, e.session.modes, e.session.print},
                  view);
}

namespace scan = platform::scan;

using key::Alt;
using key::Ctrl;
using key::F;
constexpr Key Ext(unsigned char scan) { return Key::Extended(scan); }

// The menus: each opens with its function key, from the edit loop and from
// another menu. Its pull-down is its picture in windows.txt, its items the
// rows below.
const MenuRow kMenus[] = {
    // menu, function key, name on the bar, its column there, title
    {1, 3, "Files", 2, "Letter files"},
    {2, 4, "Print", 11, "Printing"},
    {3, 5, "Search", 21, "Search and replace"},
    {4, 6, "Move", 32, "Move, copy, go to"},
    {5, 7, "Format", 42, "Format and wrap"},
    {6, 8, "Lines", 53, "Lines and screen"},
    {7, 1, "Help", 62, "Help"},
};

// Single characters run as they come; "\0" + scan code keys run after the
// line typed on is stored and the cursor remembered. The menus' function
// keys follow.
const std::vector<KeyBinding> kKeyBindings = [] {
  // The fields of a row are key, command, vertical move, kind and menu. Empty braces leave the
  // vertical move unset, and a row that stops before the kind gets ChangeKind::Command, which ends
  // a run of typing; a key that works within the line therefore has to say Typing. Where the
  // command is nullptr, the row carries either a vertical move or a menu.
  std::vector<KeyBinding> rows = {
    {key::kEnter, nullptr, Vertical::NextLine},
    {key::kBackspace, [](Editor& e) { return DeleteLeft(e.screen, e.input, e.clock, e.doc().view, e.session.modes); }, {}, ChangeKind::Typing},
    {key::kEsc, [](Editor&) { return Next::OpenMainMenu; }, {}},
    {key::kTab, [](Editor& e) { return TabRight(e.screen, e.doc().view, e.session.modes); }, {}, ChangeKind::Typing},
    {Ctrl('G'), [](Editor& e) { return JumpToLine(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes); }, {}},
    {Ctrl('Z'), [](Editor& e) { return Undo(e, HistoryMove::Undo); }, {}},
    {Ctrl('Y'), [](Editor& e) { return Undo(e, HistoryMove::Redo); }, {}},
    {key::kCtrlBackspace, [](Editor& e) { return DeleteWord(e.screen, e.doc().letter, e.doc().view); }, {}, ChangeKind::Typing},          // Ctrl-Backspace
    {Ext('\0'),
     [](Editor& e) {
       // The extended key with scan code 0 only refreshes the status line. Its kind is Typing, so
       // it may arrive in the middle of a run of typing without splitting the undo step.
       RefreshStatusLine(e.screen, e.input, e.doc().view, e.session.modes);
       return Next::EditLoop;
     },
     {},
     ChangeKind::Typing},
    {Ext(scan::kLeft.plain), [](Editor& e) { return CursorLeft(e.screen, e.input, e.clock, e.doc().view, e.session.modes); }, {}, ChangeKind::Typing},
    {Ext(scan::kRight.plain), [](Editor& e) { return CursorRight(e.screen, e.input, e.clock, e.doc().view, e.session.modes); }, {}, ChangeKind::Typing},
    {Ext(scan::kUp.plain), nullptr, Vertical::Up},
    {Ext(scan::kDown.plain), nullptr, Vertical::Down},
    {Ext(scan::kDel.plain), [](Editor& e) { return DeleteUnder(e.screen, e.doc().letter, e.doc().view); }, {}, ChangeKind::Typing},
    {Ext(scan::kIns.plain), Nothing, {}, ChangeKind::Typing},  // the host switches the insert bit itself
    {Ext(scan::kHome.plain), [](Editor& e) { return CursorHome(e.screen, e.doc().view); }, {}, ChangeKind::Typing},
    {Ext(scan::kEnd.plain), [](Editor& e) { return CursorEnd(e.screen, e.doc().view); }, {}, ChangeKind::Typing},
    {F(2), [](Editor& e) { return Refill(e.screen, e.input, e.doc().letter, e.doc().view, e.session.modes, RefillScope::AtCursor); }, {}},
    {key::AltF(8), Nothing, {}},
    {F(9), [](Editor& e) { return HighlightMatches(e.screen, e.input, e.doc().letter, e.doc().view, e.search); }, {}},
    {F(10), [](Editor& e) { return FindNext(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes, e.search); }, {}},
    {Ext(scan::kHome.ctrl), [](Editor& e) { return TopOfLetter(e.screen, e.doc().letter, e.doc().view); }, {}},
    {Ext(scan::kEnd.ctrl), [](Editor& e) { return EndOfLetter(e.screen, e.doc().letter, e.doc().view); }, {}},
    {Ext(scan::kShiftTab), [](Editor& e) { return TabLeft(e.screen, e.doc().letter, e.doc().view, e.session.modes); }, {}, ChangeKind::Typing},
    {Alt('W'), [](Editor& e) { return ToggleWrap(e.screen, e.input, e.doc().view, e.session.modes); }, {}},
    {Alt('I'), Nothing, {}},
    {Alt('H'), nullptr, {}, ChangeKind::Command, 7},  // the help menu, as F1
    {Alt('E'), ExitDialog, {}},
    {Alt('B'), [](Editor& e) { return BreakLine(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes); }, {}},
    {Alt('G'), [](Editor& e) { return JumpToLine(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes); }, {}},
    {Alt('X'), [](Editor& e) { return ShowRulerLine(e.screen, e.session.modes); }, {}},
    {Alt('Y'), [](Editor& e) { return LineNumbersCommand(e.screen, e.input, e.doc().letter, e.doc().view, e.session.modes); }, {}},
    {Ext(scan::kPgUp.ctrl), [](Editor& e) { return DeleteLineAtCursor(e.screen, e.doc().letter, e.doc().view); }, {}},
    {Ext(scan::kPgDn.ctrl), [](Editor& e) { return InsertLineCommand(e.screen, e.doc().letter, e.doc().view); }, {}},
    {Ext(scan::kPgUp.plain), [](Editor& e) { return PageUp(e.screen, e.doc().letter, e.doc().view); }, {}},
    {Ext(scan::kPgDn.plain), [](Editor& e) { return PageDown(e.screen, e.doc().letter, e.doc().view); }, {}},
    {Alt('C'), [](Editor& e) { return ChooseColours(e.screen, e.input, e.doc().letter, e.doc().view); }, {}},
    {Alt('T'), [](Editor& e) { return EditRuler(e.screen, e.input, e.doc().letter, e.doc().view, e.session.modes); }, {}},
    {Alt('S'), CheckSpellingCommand, {}},
  };
  // Derived from kMenus, so a menu's function key is set in one place: F3 gets a row that opens
  // menu 1, F1 one that opens menu 7. These rows come last, and the search takes the first row of
  // a key, so a function key already bound above would hide its menu.
  for (const MenuRow& menu : kMenus) rows.push_back({F(menu.functionKey), nullptr, {}, ChangeKind::Command, menu.menu});
  return rows;
}();

// keys = modern: a row is taken before the classic one when its condition
// holds; each is one step of the history.
struct ModernBinding {
  // Tested on the state before the command runs. When it is false, the key falls through to its
  // classic row.
  bool (*applies)(const Editor&);
  // Replaces the classic row as a whole, its kind included: Backspace at column 1 joins lines as a
  // Command, while elsewhere in the line the classic row deletes as Typing.
  KeyBinding binding;
};
// The first row whose key and condition both hold is taken, so two rows for one key would have to
// stand with the narrower condition first. The Home row has no condition and hides the classic
// Home entirely while the modern keys are on.
const std::vector<ModernBinding> kModernBindings = {
    {[](const Editor& e) { return e.session.modes.insertOn; },
     {key::kEnter,
      [](Editor& e) {
        // Enter is a single character, so the line typed on has not been stored for it as it has
        // for Alt-B, which runs the same BreakLine. Without this step the break would work from a
        // letter that lacks the latest typing.
        SaveLineAndCursor(e.screen, e.doc().letter, e.doc().view);
        return BreakLine(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes);
      },
      {}}},
    {[](const Editor& e) { return e.doc().view.cursorColumn == 0; },
     {key::kBackspace, [](Editor& e) { return JoinWithLineAbove(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes); }, {}}},
    {[](const Editor& e) {
       // The cursor column counts from 0 and blanks at the end do not count as text. With "Dear
       // Sir" and three blanks the trimmed size is 8: at column 7 Del still deletes the r, from
       // column 8 on it joins the next line. On a blank line the size is 0, so Del joins at once.
       return static_cast<std::size_t>(e.doc().view.cursorColumn) >= TrimTrailingBlanks(e.doc().view.editLine).size();
     },
     {Ext(scan::kDel.plain), [](Editor& e) { return JoinNextLine(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes); }, {}}},
    {[](const Editor&) { return true; },
     {Ext(scan::kHome.plain), [](Editor& e) { return CursorHomeOrFirstNonBlank(e.screen, e.doc().view); }, {},
      ChangeKind::Typing}},
};

// The order of the rows within a menu is the item number that MenuCommand counts, so moving a row
// renumbers the items after it. A letter must be unique within its menu, as only the first match
// is found, but may recur in another: S stands in menus 1, 2, 3 and 7. Several commands are also
// bound to keys with a lambda of their own, so a changed argument list has to be followed in both
// tables.
const std::vector<MenuItem> kMenuItems = {
    // Menu 1: files.
    {{1, 'S', "Save letter"}, [](Editor& e) { return SaveWholeLetter(e.screen, e.input, e.files, e.doc().letter, e.suite, e.doc().file); }},
    {{1, 'L', "Load letter"},
     [](Editor& e) { return LoadLetter(e.screen, e.input, e.files, e.userFiles, e.journalStore, e.doc(), e.session.charset, e.suite, e.journal, e.kept); }},
    {{1, 'M', "Save a range of lines"},
     [](Editor& e) { return SaveLineRange(e.screen, e.input, e.files, e.doc().letter, e.doc().view, e.suite, e.doc().file); }},
    {{1, 'I', "Insert a letter file"},
     [](Editor& e) { return InsertLetterFile(e.screen, e.input, e.files, e.doc().letter, e.doc().view, e.suite, e.session.charset); }},
    {{1, 'C', "Clear the letter"},
     [](Editor& e) { return ClearLetter(e.screen, e.input, e.files, e.journalStore, e.doc(), e.session, e.suite, e.journal); }},
    {{1, 'D', "Directory of files"}, [](Editor& e) { return ListFiles(e.screen, e.input, e.files, e.doc().letter, e.doc().view, e.session.modes); }},
    // Menu 2: printing.
    {{2, 'P', "Print this letter"}, [](Editor& e) { return PrintCommand(e, PrintSource::Letter); }},
    {{2, 'S', "Print a stored letter"}, [](Editor& e) { return PrintCommand(e, PrintSource::Stored); }},
    {{2, 'L', "Page length"}, [](Editor& e) { return AskPageLength(e.screen, e.input, e.session.print); }},
    {{2, 'F', "Print as form letter"}, [](Editor& e) { return PrintCommand(e, PrintSource::FormLetter); }},
    {{2, 'M', "Merge with an address list"},
     [](Editor& e) { return MergeWithAddressList(e.screen, e.input, e.clock, e.userFiles, e.printers, e.programs, e.doc().letter, e.doc().view, e.session.modes, e.suite, e.merge, e.doc().file.name); }},
    // Menu 3: search.
    {{3, 'S', "Search word or phrase"}, [](Editor& e) { return EnterSearchText(e.screen, e.input, e.search); }},
    {{3, 'N', "Next match"}, [](Editor& e) { return FindNext(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes, e.search); }},
    {{3, 'A', "All on screen"}, [](Editor& e) { return HighlightMatches(e.screen, e.input, e.doc().letter, e.doc().view, e.search); }},
    {{3, 'R', "Replace a word"},
     [](Editor& e) { return ReplaceText(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes, e.session.preferences); }},
    {{3, 'C', "Check spelling"}, CheckSpellingCommand},
    // Menu 4: moving.
    {{4, 'M', "Move lines"}, [](Editor& e) { return MoveLines(e.screen, e.input, e.doc().letter, e.doc().view, BlockKind::Move); }},
    {{4, 'C', "Copy lines"}, [](Editor& e) { return MoveLines(e.screen, e.input, e.doc().letter, e.doc().view, BlockKind::Copy); }},
    {{4, 'G', "Go to line"}, [](Editor& e) { return JumpToLine(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes); }},
    {{4, 'F', "Forward a page"}, [](Editor& e) { return PageDown(e.screen, e.doc().letter, e.doc().view); }},
    {{4, 'B', "Back a page"}, [](Editor& e) { return PageUp(e.screen, e.doc().letter, e.doc().view); }},
    {{4, 'T', "Top of letter"}, [](Editor& e) { return TopOfLetter(e.screen, e.doc().letter, e.doc().view); }},
    {{4, 'E', "End of letter"}, [](Editor& e) { return EndOfLetter(e.screen, e.doc().letter, e.doc().view); }},
    // Menu 5: formatting.
    {{5, 'O', "One paragraph"},
     [](Editor& e) { return Refill(e.screen, e.input, e.doc().letter, e.doc().view, e.session.modes, RefillScope::ByLineNumber); }},
    {{5, 'E', "Entire letter"},
     [](Editor& e) { return Refill(e.screen, e.input, e.doc().letter, e.doc().view, e.session.modes, RefillScope::Letter); }},
    {{5, 'F', "Format width"}, [](Editor& e) { return SetFormatWidth(e.screen, e.input, e.session.modes); }},
    {{5, 'W', "Wrap width"}, [](Editor& e) { return SetWrapWidth(e.screen, e.input, e.session.modes); }},
    {{5, 'T', "Wrap on/off"}, [](Editor& e) { return ToggleWrap(e.screen, e.input, e.doc().view, e.session.modes); }},
    // Menu 6: lines.
    {{6, 'I', "Insert blank line"}, [](Editor& e) { return InsertLineCommand(e.screen, e.doc().letter, e.doc().view); }},
    {{6, 'D', "Delete line"}, [](Editor& e) { return DeleteLineAtCursor(e.screen, e.doc().letter, e.doc().view); }},
    {{6, 'B', "Break line"}, [](Editor& e) { return BreakLine(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes); }},
    {{6, 'H', "Show tab ruler"}, [](Editor& e) { return ShowRulerLine(e.screen, e.session.modes); }},
    {{6, 'V', "Line numbers"}, [](Editor& e) { return ToggleLineNumbersCommand(e.screen, e.doc().letter, e.doc().view); }},
    {{6, 'C', "Colours"}, [](Editor& e) { return ChooseColours(e.screen, e.input, e.doc().letter, e.doc().view); }},
    {{6, 'E', "Exit the editor"}, ExitDialog},
    // Menu 7: help.
    {{7, 'H', "Help pages"}, [](Editor& e) { return ShowHelpView(e, HelpView::Pages); }},
    {{7, 'F', "Key summary"}, [](Editor& e) { return ShowHelpView(e, HelpView::Summary); }},
    {{7, 'S', "Status of the letter"}, [](Editor& e) { return ShowHelpView(e, HelpView::Status); }},
    {{7, 'P', "Preferences"},
     [](Editor& e) { return PreferencesPanel(e.screen, e.input, e.userFiles, e.programs, e.doc().letter, e.doc().view, e.session.modes, e.session.preferences, e.session.charset); }},
};

// The keys alone, in the order of kMenuItems, so that the menus shown and the commands run agree
// on which item is which. It has to stand below kMenuItems: tables in one file are initialised
// from top to bottom, and above it the loop would find no items.
const std::vector<MenuItemKey> kMenuItemKeys = [] {
  std::vector<MenuItemKey> keys;
  for (const MenuItem& item : kMenuItems) keys.push_back(item.key);
  return keys;
}();
const MenuTable kMenuTable{kMenus, kMenuItemKeys};

}  // namespace

// The row returned may have a null command, for a vertical move or a menu, so a caller must look
// at the other fields before calling it. A key without a row, such as an ordinary letter, gives
// nullptr.
const KeyBinding* FindBinding(Key key, const Editor& e) {
  if (e.session.preferences.modernKeys)
    for (const ModernBinding& row : kModernBindings)
      if (row.binding.key == key && row.applies(e)) return &row.binding;
  const auto row = std::find_if(kKeyBindings.begin(), kKeyBindings.end(),
                                [&](const KeyBinding& b) { return b.key == key; });
  // Points into a constant table that lives as long as the program, so the caller may keep the
  // pointer and must not free it.
  return row == kKeyBindings.end() ? nullptr : &*row;
}

const MenuTable& Menus() { return kMenuTable; }

// Items count from 1 within their menu. An item of 0 or less, one past the menu's last, or an
// unknown menu gives nullptr.
Command MenuCommand(int menu, int item) {
  int k = 0;
  // The count goes up only on rows of the wanted menu, because && skips the right side on the
  // others. For menu 2, item 3, the six rows of menu 1 leave k at 0, P and S bring it to 2, and L
  // makes it 3, so the page length command is returned.
  for (const MenuItem& row : kMenuItems)
    if (row.key.menu == menu && ++k == item) return row.command;
  return nullptr;
}

// The argument's type chooses between the two overloads: 'S' as a char is looked up as a letter,
// but the same value held in an int would be taken as an item number. The match is exact, so a
// lower-case letter finds nothing and has to be raised by the caller.
Command MenuCommand(int menu, char letter) {
  for (const MenuItem& row : kMenuItems)
    if (row.key.menu == menu && row.key.letter == letter) return row.command;
  return nullptr;
}

}  // namespace quarlo

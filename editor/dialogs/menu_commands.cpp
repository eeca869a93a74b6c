// The commands of the seven pull-down menus, by menu and item.

#include <array>

#include "editor/commands/formatting.h"
#include "editor/commands/help_viewer.h"
#include "editor/commands/line_blocks.h"
#include "editor/commands/search_replace.h"
#include "editor/core/edit_loop.h"
#include "editor/core/typing.h"
#include "editor/dialogs/colours.h"
#include "editor/dialogs/menus.h"
#include "editor/files/exit_dialog.h"
#include "editor/files/letter_files.h"
#include "editor/files/printing.h"

namespace quarlo {
namespace {

using Command = Next (*)(EditorState&);

// Moving and copying share MoveOrCopyLines. Both wrappers set blockCopy themselves, because it
// stays in the state and would otherwise keep the value of the previous command.
Next MoveLines(EditorState& s) {
  s.blockCopy = false;
  return MoveOrCopyLines(s);
}
Next CopyLines(EditorState& s) {
  s.blockCopy = true;
  return MoveOrCopyLines(s);
}
// Sets both format flags, not just the one that differs from FormatWholeLetter, so that nothing
// left by an earlier command carries over.
Next FormatParagraphByLine(EditorState& s) {
  s.formatAtCursor = false;
  s.formatWholeLetter = false;
  return FormatText(s);
}
Next FormatWholeLetter(EditorState& s) {
  s.formatAtCursor = false;
  s.formatWholeLetter = true;
  return FormatText(s);
}
Next HelpPages(EditorState& s) { return ShowHelp(s); }
Next SingleHelpPage(EditorState& s) {
  // The flag is raised before ShowHelp and not lowered here afterwards; HelpPages does not clear
  // it either.
  s.showSinglePage = true;
  return ShowHelp(s);
}
Next StatusPage(EditorState& s) {
  s.showStatusPage = true;
  return ShowHelp(s);
}

// The width of a table row. Menus 4 and 6 fill all seven places, so an eighth item needs a larger
// value here; places left out of a row become nullptr.
constexpr int kMaxItems = 7;
// Menu m, item k at kMenuCommands[m - 1][k - 1]; nullptr past a menu's items.
const std::array<std::array<Command, kMaxItems>, 7> kMenuCommands = {{
    {SaveWholeLetter, LoadLetter, SaveLineRange, InsertLetterFile, ClearLetter, ListFiles, nullptr},
    {PrintEditorLetter, PrintStoredLetter, AskPageLength, PrintFormLetter, nullptr, nullptr, nullptr},
    {EnterSearchText, FindNext, HighlightMatches, ReplaceText, nullptr, nullptr, nullptr},
    {MoveLines, CopyLines, JumpToLine, PageDown, PageUp, TopOfLetter, EndOfLetter},
    {FormatParagraphByLine, FormatWholeLetter, SetFormatWidth, SetWrapWidth, ToggleWrap, nullptr,
     nullptr},
    {InsertLineCommand, DeleteLineAtCursor, BreakLine, ShowRulerLine, ToggleLineNumbersCommand,
     ChooseColours, ExitDialog},
    {HelpPages, SingleHelpPage, StatusPage, nullptr, nullptr, nullptr, nullptr},
}};

}  // namespace

Next DispatchMenuCommand(EditorState& s) {
  // Both numbers are checked before they are used as indexes, since a 0 would give index -1.
  if (s.menuNumber < 1 || s.menuNumber > 7 || s.menuItem < 1 || s.menuItem > kMaxItems)
    return Next::RunMenu;
  // Menu 4, item 3 is kMenuCommands[3][2], JumpToLine. Menu 7, item 4 is within range but holds
  // nullptr, so it leads back to the menu.
  const Command command = kMenuCommands[s.menuNumber - 1][s.menuItem - 1];
  return command ? command(s) : Next::RunMenu;
}

}  // namespace quarlo

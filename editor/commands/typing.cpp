#include "editor/commands/typing.h"

#include "editor/commands/movement.h"
#include "editor/dialogs/line_input.h"
#include "editor/text/line_edit.h"

namespace quarlo {
namespace {

// Rewrites the line typed on, puts the cursor back on its column and stores
// the line: the common end of Del and Ctrl-Backspace.
Next ShowAndStoreEditLine(Screen& screen, Letter& letter, View& view) {
  WriteLineOnRow(screen, view.editLine, view.cursorRow);
  screen.display.Locate(view.cursorRow, view.cursorColumn + 1);
  StoreEditLine(letter, view);
  return Next::EditLoop;
}

// Splits the cursor's line at column onto a new line below and shows both.
void SplitAndShow(Screen& screen, Letter& letter, const View& view, int column) {
  SplitLine(letter, view.currentLine, column);
  ShowSplitLine(screen, letter, view, view.currentLine);
}

// How a character comes: typed, in the insert mode the status line shows and
// losing the letter's last line as any insertion does; or pasted, always
// inserted and never pushing text past line 312.
enum class Typed { AsModes, Pasted };

// The letter's last line holds text that one more line would push out.
bool LastLineTaken(const Letter& letter, const View& view) {
  const std::string_view last = view.currentLine == kLineCapacity ? view.editLine : letter[kLineCapacity];
  return !IsBlankLine(last);
}

// Inserts the key at the cursor when the end of the line has room, else
// moves the text from the cursor on to a new line below. False: refused.
bool InsertAtCursor(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                    TypingModes& modes, unsigned char key) {
  if (EndHasRoom(view.editLine, modes.TypingLimit())) {
    view.editLine = InsertCharacter(view.editLine, view.cursorColumn, static_cast<char>(key));
    WriteLineOnRow(screen, view.editLine, view.RowOf(view.currentLine));
    StoreEditLine(letter, view);
    return true;
  }
  if (view.currentLine == kLineCapacity) {
    ReportBoundary(screen, input, clock, view, modes);  // no line below to take the text
    return false;
  }
  StoreEditLine(letter, view);
  SplitAndShow(screen, letter, view, view.cursorColumn);
  view.editLine = letter[view.currentLine];
  if (view.RowOf(view.currentLine) == TextRows(screen)) RefreshStatusLine(screen, input, view, modes);
  return true;
}

// Typing reached the limit: the last word goes on to the next line, and so
// does the cursor.
void WrapWord(Screen& screen, Letter& letter, View& view, const TypingModes& modes) {
  if (view.currentLine == BottomLine(screen, view)) ScrollViewDown(screen, letter, view);
  const WrapResult wrap = WrapLine(letter, view.currentLine, view.cursorColumn, modes.TypingLimit());
  if (wrap.split)
    ShowSplitLine(screen, letter, view, view.currentLine);
  else
    ShowInsertedLine(screen, letter, view, view.currentLine + 1);
  ++view.currentLine;
  view.editLine = letter[view.currentLine];
  view.cursorColumn = wrap.cursorColumn;
  view.cursorRow = view.RowOf(view.currentLine);
  screen.display.Locate(view.cursorRow, view.cursorColumn + 1);
}

// The cursor to a ruler stop; no stop: the margin tone and the cursor stays.
Next GoToStop(Screen& screen, View& view, int stop) {
  if (stop < 0) {
    MarginTone(screen);
  } else {
    view.cursorColumn = stop;
    screen.display.Locate(view.cursorRow, view.cursorColumn + 1);
  }
  return Next::EditLoop;
}

// One character at the cursor; false when it was refused (the boundary
// warning has been given).
bool TypeKey(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
             TypingModes& modes, unsigned char key, Typed typed) {
  const bool insert = typed == Typed::Pasted || modes.insertOn;
  const bool wraps = view.cursorColumn >= modes.TypingLimit();
  // A pasted character opens a line only while the last line is free: for
  // the wrap, and again for an insertion into the line the wrap left.
  const auto refusedPaste = [&](bool opensLine) {
    if (typed != Typed::Pasted || !opensLine || !LastLineTaken(letter, view)) return false;
    ReportBoundary(screen, input, clock, view, modes);
    return true;
  };
  if (refusedPaste(wraps)) return false;
  if (wraps) {
    StoreEditLine(letter, view);
    if (view.currentLine == kLineCapacity) {
      ReportBoundary(screen, input, clock, view, modes);
      return false;
    }
    WrapWord(screen, letter, view, modes);
  }
  if (refusedPaste(insert && !EndHasRoom(view.editLine, modes.TypingLimit()))) return false;
  if (insert && !InsertAtCursor(screen, input, clock, letter, view, modes, key)) return false;
  screen.display.Print(std::string(1, static_cast<char>(key)));
  ++view.cursorColumn;
  view.editLine[static_cast<std::size_t>(view.cursorColumn - 1)] = static_cast<char>(key);
  return true;
}

// A line break of a paste: the text from the cursor on starts a new line.
bool PasteLineBreak(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                    TypingModes& modes) {
  if (view.currentLine == kLineCapacity || LastLineTaken(letter, view)) {
    ReportBoundary(screen, input, clock, view, modes);
    return false;
  }
  StoreEditLine(letter, view);
  if (view.currentLine == BottomLine(screen, view)) ScrollViewDown(screen, letter, view);
  SplitAndShow(screen, letter, view, view.cursorColumn);
  ++view.currentLine;
  view.cursorColumn = 0;
  view.editLine = letter[view.currentLine];
  view.cursorRow = view.RowOf(view.currentLine);
  screen.display.Locate(view.cursorRow, 1);
  return true;
}

}  // namespace

Next TypeCharacter(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                   TypingModes& modes, unsigned char key) {
  TypeKey(screen, input, clock, letter, view, modes, key, Typed::AsModes);
  return Next::EditLoop;
}

Next PasteText(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
               TypingModes& modes, const std::string& text, std::size_t leftOut) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    bool going = true;
    if (c == '\n') {
      going = PasteLineBreak(screen, input, clock, letter, view, modes);
    } else if (c == '\t') {
      const int stop = NextTabStop(modes.ruler, view.cursorColumn);
      for (int n = stop < 0 ? 1 : stop - view.cursorColumn; going && n > 0; --n)
        going = TypeKey(screen, input, clock, letter, view, modes, ' ', Typed::Pasted);
    } else if (c >= 32 && c <= 254) {
      going = TypeKey(screen, input, clock, letter, view, modes, c, Typed::Pasted);
    }
    if (!going) break;
  }
  StoreEditLine(letter, view);
  if (leftOut == 0) return Next::ResumeEditing;
  ResumeEditing(screen, input, letter, view, modes);
  ShowPasteLeftOut(screen, leftOut);
  return Next::EditLoop;
}

Next BreakLine(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
               TypingModes& modes) {
  if (view.currentLine == kLineCapacity) {
    ReportBoundary(screen, input, clock, view, modes);
    return Next::ResumeEditing;
  }
  if (view.currentLine == BottomLine(screen, view)) ScrollViewDown(screen, letter, view);
  SplitAndShow(screen, letter, view, view.cursorColumn);
  ++view.currentLine;
  view.cursorColumn = 0;
  return Next::ResumeEditing;
}

Next DeleteLeft(Screen& screen, platform::Input& input, platform::Clock& clock, View& view, TypingModes& modes) {
  if (view.cursorColumn == 0) {
    ReportBoundary(screen, input, clock, view, modes);
    return Next::EditLoop;
  }
  view.editLine = DeleteBefore(view.editLine, view.cursorColumn);
  WriteLineOnRow(screen, view.editLine, view.cursorRow);
  --view.cursorColumn;
  screen.display.Locate(view.cursorRow, view.cursorColumn + 1);
  return Next::EditLoop;
}

Next DeleteUnder(Screen& screen, Letter& letter, View& view) {
  if (view.cursorColumn >= kLineWidth) return Next::EditLoop;
  view.editLine = DeleteAt(view.editLine, view.cursorColumn);
  return ShowAndStoreEditLine(screen, letter, view);
}

Next DeleteWord(Screen& screen, Letter& letter, View& view) {
  view.editLine = DeleteWordAt(view.editLine, view.cursorColumn);
  return ShowAndStoreEditLine(screen, letter, view);
}

namespace {

// Joins line `upper` + 1 to line `upper` and shows the result with the
// cursor where the lower text now starts.
Next JoinAt(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
            TypingModes& modes, int upper) {
  SaveLineAndCursor(screen, letter, view);
  const int column = upper >= 1 && upper < kLineCapacity ? JoinLines(letter, upper) : -1;
  if (column < 0) {
    ReportBoundary(screen, input, clock, view, modes);
    return Next::ResumeEditing;
  }
  view.currentLine = upper;
  view.cursorColumn = column;
  if (view.currentLine < view.topLine) view.topLine = view.currentLine;
  RedrawTextArea(screen, letter, view);
  return Next::ResumeEditing;
}

}  // namespace

Next JoinWithLineAbove(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                       TypingModes& modes) {
  return JoinAt(screen, input, clock, letter, view, modes, view.currentLine - 1);
}

Next JoinNextLine(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                  TypingModes& modes) {
  return JoinAt(screen, input, clock, letter, view, modes, view.currentLine);
}

Next TabRight(Screen& screen, View& view, const TypingModes& modes) {
  return GoToStop(screen, view, NextTabStop(modes.ruler, view.cursorColumn));
}

Next TabLeft(Screen& screen, Letter& letter, View& view, const TypingModes& modes) {
  SaveLineAndCursor(screen, letter, view);
  if (view.cursorColumn <= 2) return TabRight(screen, view, modes);
  return GoToStop(screen, view, PreviousTabStop(modes.ruler, view.cursorColumn));
}

Next EditRuler(Screen& screen, platform::Input& input, const Letter& letter, const View& view, TypingModes& modes) {
  ClearMessageLine(screen);
  screen.display.SetCursorVisible(false);
  screen.display.Locate(MessageRow(screen), 1);
  screen.display.Print(modes.ruler);
  screen.display.Locate(MessageRow(screen), 1);
  const Answer answer = ReadInputLine(screen, input, modes.ruler);
  if (!answer.cancelled()) modes.ruler = answer.text;
  RedrawTextArea(screen, letter, view);
  return Next::ResumeEditing;
}

Next ToggleWrap(Screen& screen, platform::Input& input, const View& view, TypingModes& modes) {
  screen.display.Locate(screen.savedCursorRow, screen.savedCursorColumn);
  modes.wrapOn = !modes.wrapOn;
  RefreshStatusLine(screen, input, view, modes);
  return Next::EditLoop;
}

}  // namespace quarlo

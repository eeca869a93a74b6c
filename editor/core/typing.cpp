#include "editor/core/typing.h"

#include <algorithm>

#include "editor/core/edit_loop.h"
#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/dialogs/line_input.h"

namespace quarlo {
namespace {

int RowOf(const EditorState& s, int lineNumber) { return lineNumber - s.topLine + 1; }

// Writes a letter line on its screen row when the row is in the text area.
void ShowLineIfVisible(EditorState& s, int lineNumber) {
  const int row = RowOf(s, lineNumber);
  if (row >= 1 && row <= 24) WriteLineOnRow(s, s.letterLines[lineNumber], row);
}

void StoreEditLine(EditorState& s) { StoreFixedWidth(s.letterLines[s.currentLine], s.editLine); }

// Rewrites editLine on its row, puts the cursor back on the column and
// stores the line: the common end of Del and Ctrl-Backspace.
Next ShowAndStoreEditLine(EditorState& s) {
  WriteLineOnRow(s, s.editLine, s.cursorRow);
  s.host.Locate(s.cursorRow, s.cursorColumn + 1);
  StoreEditLine(s);
  return Next::EditLoop;
}

// Inserts the key at the cursor when the end of the line has room, else
// moves the text from the cursor on to a new line below. False: refused.
bool InsertAtCursor(EditorState& s, unsigned char key) {
  const std::size_t tailLength = static_cast<std::size_t>(80 - s.typingLimit);
  const std::size_t col = static_cast<std::size_t>(s.cursorColumn);
  if (s.editLine.find_first_not_of(' ', kLineWidth - tailLength) == std::string::npos) {
    StoreFixedWidth(s.editLine,
                    s.editLine.substr(0, col) + static_cast<char>(key) + s.editLine.substr(col));
    WriteLineOnRow(s, s.editLine, RowOf(s, s.currentLine));
    StoreEditLine(s);
    return true;
  }
  if (s.currentLine == kLineCapacity) {
    ReportBoundary(s);  // no line below to take the text
    return false;
  }
  const int column = s.cursorColumn;
  StoreEditLine(s);
  SplitLine(s);
  --s.currentLine;
  s.editLine = s.letterLines[s.currentLine];
  s.cursorColumn = column;
  if (RowOf(s, s.currentLine) == 24) RefreshStatusLine(s);
  return true;
}

// The cursor to the stop of the "[" at index mark of the ruler; no mark:
// the margin tone and the cursor stays.
Next GoToStop(EditorState& s, std::size_t mark) {
  if (mark == std::string::npos) {
    MarginTone(s);
  } else {
    s.cursorColumn = static_cast<int>(mark) + 1;
    s.host.Locate(s.cursorRow, s.cursorColumn + 1);
  }
  return Next::EditLoop;
}

}  // namespace

Next TypeCharacter(EditorState& s, unsigned char key) {
  s.typingLimit = s.wrapOn ? s.wrapWidth : kLineWidth;
  if (s.cursorColumn >= s.typingLimit) {
    StoreEditLine(s);
    if (s.currentLine == kLineCapacity) {
      ReportBoundary(s);
      return Next::EditLoop;
    }
    WrapWord(s);
  }
  if (s.insertOn && !InsertAtCursor(s, key)) return Next::EditLoop;
  s.host.Print(std::string(1, static_cast<char>(key)));
  ++s.cursorColumn;
  s.editLine[static_cast<std::size_t>(s.cursorColumn - 1)] = static_cast<char>(key);
  return Next::EditLoop;
}

void WrapWord(EditorState& s) {
  if (s.currentLine == s.bottomLine) ScrollTextUp(s);
  const std::string& line = s.letterLines[s.currentLine];
  s.wrapTail = line.substr(std::min<std::size_t>(static_cast<std::size_t>(s.cursorColumn), line.size()));
  const std::size_t blank = line.find_last_of(' ', static_cast<std::size_t>(s.typingLimit - 1));
  if (blank != std::string::npos) {
    s.cursorColumn = static_cast<int>(blank) + 1;
    SplitLine(s);
    s.editLine = s.letterLines[s.currentLine];
    // The tail is found again in the new line, with blanks after both.
    const std::size_t at =
        (s.editLine + kBlankLine).find(s.wrapTail + kBlankLine);
    s.cursorColumn = at == std::string::npos ? 0 : static_cast<int>(at);
  } else {
    // One word fills the whole width: it stays, typing goes on below.
    ++s.currentLine;
    OpenLineAtCursor(s);
    s.editLine = s.letterLines[s.currentLine];
    s.cursorColumn = 0;
  }
  s.cursorRow = RowOf(s, s.currentLine);
  s.host.Locate(s.cursorRow, s.cursorColumn + 1);
}

void SplitLine(EditorState& s) {
  ++s.currentLine;
  OpenLineAtCursor(s);
  std::string& above = s.letterLines[s.currentLine - 1];
  const std::size_t col = static_cast<std::size_t>(s.cursorColumn);
  StoreFixedWidth(s.letterLines[s.currentLine], above.substr(std::min(col, above.size())));
  StoreFixedWidth(above, above.substr(0, col));
  ShowLineIfVisible(s, s.currentLine - 1);
  ShowLineIfVisible(s, s.currentLine);
  s.cursorColumn = 0;
}

void ScrollTextUp(EditorState& s) {
  ScrollTextArea(s, 6, 0);
  ++s.topLine;
  ++s.bottomLine;
  WriteLineOnRow(s, s.letterLines[s.bottomLine], 24);
}

Next BreakLine(EditorState& s) {
  if (s.currentLine == kLineCapacity) {
    ReportBoundary(s);
    return Next::ResumeEditing;
  }
  if (s.currentLine == s.bottomLine) ScrollTextUp(s);
  SplitLine(s);
  return Next::ResumeEditing;
}

Next DeleteLeft(EditorState& s) {
  if (s.cursorColumn == 0) {
    ReportBoundary(s);
    return Next::EditLoop;
  }
  const std::size_t col = static_cast<std::size_t>(s.cursorColumn);
  StoreFixedWidth(s.editLine, s.editLine.substr(0, col - 1) + s.editLine.substr(col));
  WriteLineOnRow(s, s.editLine, s.cursorRow);
  --s.cursorColumn;
  s.host.Locate(s.cursorRow, s.cursorColumn + 1);
  return Next::EditLoop;
}

Next DeleteUnder(EditorState& s) {
  if (s.cursorColumn >= kLineWidth) return Next::EditLoop;
  const std::size_t col = static_cast<std::size_t>(s.cursorColumn);
  StoreFixedWidth(s.editLine, s.editLine.substr(0, col) + s.editLine.substr(col + 1));
  return ShowAndStoreEditLine(s);
}

Next DeleteWord(EditorState& s) {
  const std::size_t col = static_cast<std::size_t>(s.cursorColumn);
  // 1-based position of the first blank from the cursor on; 80 when only the
  // appended blank is left.
  const std::size_t p = (s.editLine + " ").find(' ', col) + 1;
  StoreFixedWidth(s.editLine,
                  s.editLine.substr(0, col) + s.editLine.substr(std::min<std::size_t>(p, kLineWidth)));
  return ShowAndStoreEditLine(s);
}

Next TabRight(EditorState& s) {
  return GoToStop(s, s.rulerLine.find('[', static_cast<std::size_t>(s.cursorColumn)));
}

Next TabLeft(EditorState& s) {
  SaveLineAndCursor(s);
  if (s.cursorColumn <= 2) return TabRight(s);
  // Positions cursorColumn-1 down to 1, 1-based.
  return GoToStop(s, s.rulerLine.find_last_of('[', static_cast<std::size_t>(s.cursorColumn - 2)));
}

Next EditRuler(EditorState& s) {
  ClearMessageLine(s);
  s.rulerEditMode = true;
  s.host.SetCursorVisible(false);
  s.host.Locate(25, 1);
  s.host.Print(s.rulerLine);
  s.host.Locate(25, 1);
  ReadInputLine(s);
  s.rulerEditMode = false;
  s.rulerLine = s.inputText;
  RedrawTextArea(s);
  return Next::ResumeEditing;
}

Next ToggleWrap(EditorState& s) {
  s.host.Locate(s.savedCursorRow, s.savedCursorColumn);
  s.wrapOn = !s.wrapOn;
  RefreshStatusLine(s);
  return Next::EditLoop;
}

}  // namespace quarlo

#include "editor/commands/line_blocks.h"

#include "editor/core/edit_loop.h"
#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/core/video.h"
#include "editor/dialogs/colours.h"
#include "editor/dialogs/line_input.h"

namespace quarlo {

void DeleteLines(EditorState& s, int first, int count) {
  for (int i = first; i <= kLineCapacity - count; ++i) s.letterLines[i] = s.letterLines[i + count];
  for (int i = kLineCapacity + 1 - count; i <= kLineCapacity; ++i) s.letterLines[i] = kBlankLine;
}

Next DeleteLineAtCursor(EditorState& s) {
  DeleteLines(s, s.currentLine, 1);
  const int r = s.currentLine - s.topLine;  // 0-based screen row of the cursor's line
  if (r >= 0 && r <= 22) ScrollTextArea(s, 6, r);
  if (r >= 0 && r <= 23) PutText(s, s.letterLines[s.bottomLine], 24, 1, s.TextAttribute());
  return Next::ResumeEditing;
}

namespace {

// The three answers of a move or copy; false when the command is cancelled.
bool AskBlock(EditorState& s, int& first, int& count, int& target) {
  AskAtCursor(s, "First line to move-->");
  first = ReadTypedNumber(s.inputText, FailureStep::MoveOrCopyLines);
  if (first < 1 || first > kLineCapacity) return false;

  AskAtCursor(s, "  Last line-->");
  count = RoundToWord(LeadingNumber(s.inputText) - first + 1, FailureStep::MoveOrCopyLines);
  if (count < 1) return false;
  // A block never takes in line 312.
  if (count > kLineCapacity - first) count = kLineCapacity - first;

  CursorToMessageLine(s);
  AskAtCursor(s, "Move to what line number-->");
  const double value = LeadingNumber(s.inputText);
  if (value == 0) return false;
  target = RoundToWord(value, FailureStep::MoveOrCopyLines);
  if (target < 1 || target > kLineCapacity) return false;
  return !(first <= target && target < first + count);
}

}  // namespace

Next MoveOrCopyLines(EditorState& s) {
  ShowLineNumbers(s);
  int first = 0, count = 0, target = 0;
  bool go;
  try {
    go = AskBlock(s, first, count, target);
  } catch (const Failure&) {
    ToggleLineNumbers(s);  // a number that does not fit is reported without the overlay
    throw;
  }
  if (!go) {
    ToggleLineNumbers(s);
    return Next::ResumeEditing;
  }

  for (int j = 1; j <= count; ++j) s.workLines[j] = s.letterLines[first + j - 1];
  if (!s.blockCopy) {
    DeleteLines(s, first, count);
    if (first < target) target -= count;
  }
  InsertBlankLines(s, target, count);
  // A copy placed near the end loses the block lines that would fall past
  // line 312, as every insertion does.
  for (int j = 1; j <= count; ++j) {
    if (target + j - 1 <= kLineCapacity) StoreFixedWidth(s.letterLines[target + j - 1], s.workLines[j]);
    s.workLines[j].clear();
  }
  RedrawTextArea(s);
  return Next::ResumeEditing;
}

}  // namespace quarlo

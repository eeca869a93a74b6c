/*
 * Inserts, deletes, moves and copies whole lines of the letter, then brings the text area up to
 * date. The letter is changed first and the screen painted from it afterwards. A move or copy
 * collects its three answers before it touches the letter, so a cancelled or refused answer leaves
 * the text as it was.
 */
#include "editor/commands/line_blocks.h"

#include <optional>

#include "editor/dialogs/line_input.h"
#include "editor/text/numbers.h"

namespace quarlo {
namespace {

struct Block {
  int first;
  int count;
  int target;
};

// The three answers of a move or copy; nothing when the command is cancelled.
std::optional<Block> AskBlock(Screen& screen, platform::Input& input) {
  const Answer firstAnswer = AskAtCursor(screen, input, "First line to move-->");
  if (firstAnswer.cancelled()) return std::nullopt;
  const int first = ReadTypedNumber(firstAnswer.text, FailureStep::MoveOrCopyLines);
  if (first < 1 || first > kLineCapacity) return std::nullopt;

  const Answer lastAnswer = AskAtCursor(screen, input, "  Last line-->");
  if (lastAnswer.cancelled()) return std::nullopt;
  const double last = LeadingNumber(lastAnswer.text);
  int count = RoundToWord(last - first + 1, FailureStep::MoveOrCopyLines);
  if (count < 1) return std::nullopt;
  // A block never takes in line 312.
  if (count > kLineCapacity - first) count = kLineCapacity - first;

  BeginMessageLine(screen);
  const Answer targetAnswer = AskAtCursor(screen, input, "Move to what line number-->");
  if (targetAnswer.cancelled()) return std::nullopt;
  const double value = LeadingNumber(targetAnswer.text);
  if (value == 0) return std::nullopt;
  const int target = RoundToWord(value, FailureStep::MoveOrCopyLines);
  if (target < 1 || target > kLineCapacity) return std::nullopt;
  if (first <= target && target < first + count) return std::nullopt;
  return Block{first, count, target};
}

}  // namespace

Next InsertLineCommand(Screen& screen, Letter& letter, const View& view) {
  InsertBlankLines(letter, view.currentLine, 1);
  ShowInsertedLine(screen, letter, view, view.currentLine);
  return Next::ResumeEditing;
}

Next DeleteLineAtCursor(Screen& screen, Letter& letter, const View& view) {
  DeleteLines(letter, view.currentLine, 1);
  const int r = view.currentLine - view.topLine;  // 0-based screen row of the cursor's line
  // On the last text row there is nothing below to pull up, so the repaint that follows is enough.
  if (r >= 0 && r < TextRows(screen) - 1) ScrollTextArea(screen, Scroll::Up, r);
  if (r >= 0 && r < TextRows(screen))
    PutText(screen, letter[BottomLine(screen, view)], TextRows(screen), 1, screen.palette.TextAttribute());
  return Next::ResumeEditing;
}

Next MoveLines(Screen& screen, platform::Input& input, Letter& letter, const View& view, BlockKind kind) {
  std::optional<Block> block;
  {
    // The braces end the overlay before the block is moved and the text area redrawn.
    const LineNumbersWhileAsking overlay(screen, letter, view);
    block = AskBlock(screen, input);
  }
  if (!block) return Next::ResumeEditing;
  MoveBlock(letter, kind, block->first, block->count, block->target);
  RedrawTextArea(screen, letter, view);
  return Next::ResumeEditing;
}

}  // namespace quarlo

/*
 * Moves or copies whole lines by way of a saved copy of their text.
 */
#include "editor/text/blocks.h"

#include <string>

namespace quarlo {

void MoveBlock(Letter& letter, BlockKind kind, int first, int count, int target) {
  const std::string block(letter.Lines(first, count));
  if (kind == BlockKind::Move) {
    DeleteLines(letter, first, count);
    if (first < target) target -= count;
  }
  InsertBlankLines(letter, target, count);
  letter.SetLines(target, block);
}

}  // namespace quarlo

#include "editor/text/blocks.h"

#include <vector>

namespace quarlo {

void MoveBlock(Letter& letter, BlockKind kind, int first, int count, int target) {
  const std::vector<std::string> block(letter.lines.begin() + first, letter.lines.begin() + first + count);
  if (kind == BlockKind::Move) {
    DeleteLines(letter, first, count);
    if (first < target) target -= count;
  }
  InsertBlankLines(letter, target, count);
  for (int j = 0; j < count && target + j <= kLineCapacity; ++j) letter[target + j] = block[static_cast<std::size_t>(j)];
}

}  // namespace quarlo

#pragma once
// Moving and copying a block of whole lines.

#include "editor/text/letter.h"

namespace quarlo {

enum class BlockKind { Move, Copy };

// Lines first..first+count-1 go before line target (a move takes them out
// first). Block lines that would fall past line 312 are lost, as every
// insertion loses the letter's last lines. first+count-1 must be below 312.
void MoveBlock(Letter& letter, BlockKind kind, int first, int count, int target);

}  // namespace quarlo

// One move the advisor has played out: which block, by how much, and what its combo chain cleared.
#pragma once

#include "board/Block.h"

#include <cstdint>
#include <utility>

struct AIComboChecker {
    // The live block of the game board that is moved, not a copy.
    BlockPtr draggedBlock;
    // Columns to the right (negative: to the left); never 0.
    int32_t draggingSquaresCount = 0;
    // Full rows summed over every step of the chain the move starts.
    int32_t clearRows = 0;
    // Blocks exploded, summed over every step of that chain.
    int32_t explodedBlocksCount = 0;

    AIComboChecker() = default;
    AIComboChecker(BlockPtr block, int32_t draggingSquares, int32_t rows, int32_t explodedBlocks)
        : draggedBlock(std::move(block)), draggingSquaresCount(draggingSquares), clearRows(rows),
          explodedBlocksCount(explodedBlocks) {}
};

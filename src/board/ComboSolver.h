// The result of one combo step: what it removed and the board it leaves.
#pragma once

#include "board/Block.h"
#include "board/Board.h"

#include <vector>

struct ComboSolver {
    // Every block removed in the step: the rainbow pass's first, in the order of its spread,
    // then the cut and whole blocks of the row pass in board order.
    std::vector<BlockPtr> explodedBlocks;
    // The surviving blocks in their order, then the new leftover blocks. Nothing has fallen yet.
    Board returnedBoard;

    ComboSolver(std::vector<BlockPtr> exploded, Board board)
        : explodedBlocks(std::move(exploded)), returnedBoard(std::move(board)) {}
};

// The result of the rainbow pass of one combo step.
#pragma once

#include "board/Block.h"
#include "board/Board.h"
#include "board/types/SquareCoordinate.h"

#include <vector>

struct ComboPreSolver {
    // Some rainbow block had a cell in a full row.
    bool hasRainbowCombo = false;
    // The cells of all full rows, less the cells of the rainbow blocks that set off a combo.
    std::vector<SquareCoordinate> comboCoordinates;
    // The blocks the rainbow pass removed, in the order the spread found them.
    std::vector<BlockPtr> rainbowComboExplodedBlocks;
    // The board without those blocks; the given board when there was no rainbow combo.
    Board returnedBoard;

    ComboPreSolver(bool hasRainbow, std::vector<SquareCoordinate> coordinates,
                   std::vector<BlockPtr> rainbowExplodedBlocks, Board board)
        : hasRainbowCombo(hasRainbow), comboCoordinates(std::move(coordinates)),
          rainbowComboExplodedBlocks(std::move(rainbowExplodedBlocks)), returnedBoard(std::move(board)) {}
};

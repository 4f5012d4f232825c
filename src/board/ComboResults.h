// The results of one combo step: what the rainbow pass leaves, what the cleared cells do to each
// block in the row pass, and what the row pass removed and leaves.
#pragma once

#include "board/Block.h"
#include "board/Board.h"
#include "board/types/BlockColorAndType.h"
#include "board/types/BlockExplodedType.h"
#include "board/types/BlockPoolKeys.h"
#include "board/types/BlockType.h"
#include "board/types/SquareCoordinate.h"

#include <cstdint>
#include <optional>
#include <vector>

// The result of the rainbow pass of one combo step.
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

// What the cleared cells of one combo step do to one block.
struct BlockComboCheck {
    BlockExplodedType blockExplodedType = BlockExplodedType::None;
    // For Part: the cut block's colour, the leftover's shape and their pool key; otherwise the
    // default record.
    BlockColorAndType blockColorAndType{};
    // For Part: where the leftover goes; otherwise empty.
    std::optional<SquareCoordinate> leftoverBlockCoordinate;

    explicit BlockComboCheck(BlockExplodedType explodedType) : blockExplodedType(explodedType) {}
    BlockComboCheck(BlockExplodedType explodedType, int32_t blockColor, BlockType blockType,
                    SquareCoordinate leftoverCoordinate)
        : blockExplodedType(explodedType),
          blockColorAndType(blockColor, blockType, BlockPoolKeys::Of(blockColor, blockType)),
          leftoverBlockCoordinate(leftoverCoordinate) {}
};

// The result of one combo step: what it removed and the board it leaves.
struct ComboSolver {
    // Every block removed in the step: the rainbow pass's first, in the order of its spread,
    // then the cut and whole blocks of the row pass in board order.
    std::vector<BlockPtr> explodedBlocks;
    // The surviving blocks in their order, then the new leftover blocks. Nothing has fallen yet.
    Board returnedBoard;

    ComboSolver(std::vector<BlockPtr> exploded, Board board)
        : explodedBlocks(std::move(exploded)), returnedBoard(std::move(board)) {}
};

// A spawner: turns a freshly drawn set of blocks into a spawning board.
#pragma once

#include "board/Block.h"
#include "board/Board.h"
#include "board/types/BlockColorAndType.h"
#include "board/types/SquareCoordinate.h"

#include <vector>

// A spawning board is a board of its own on the same grid that holds only the new blocks,
// each at a random legal place in the spawner's rows. Spawners hold no state.
class BlockCreator {
public:
    virtual ~BlockCreator() = default;

    // Draws a set and places its blocks, in the drawn order, on a new empty board. Blocks that
    // find no legal place are left out.
    [[nodiscard]] virtual Board CreateBlocks(const Board& gameBoard) const = 0;

    // Makes a block with a new ID at (0, 0) and puts it at the first of its shuffled candidate
    // places that leaves no full row on rows 0, 1, 12 or 13 of the spawning board. With no
    // such place it returns the spawning board unchanged: the block is left out and its ID
    // stays used.
    [[nodiscard]] virtual Board CreateABlock(const Board& gameBoard, const Board& spawningBoard,
                                             BlockColorAndType blockColorAndType) const;

protected:
    BlockCreator() = default;

    // The candidate places of the block, in the order they are to be tried.
    [[nodiscard]] virtual std::vector<SquareCoordinate>
    GetSpawnedCoordinates(const Board& gameBoard, const Board& spawningBoard, const Block& block) const = 0;

    // Places the drawn records one after the other on a new empty board.
    [[nodiscard]] Board PlaceBlocks(const Board& gameBoard,
                                    const std::vector<BlockColorAndType>& records) const;
};

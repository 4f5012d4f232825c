// The board queries.
#include "board/BoardUtils.h"

#include "board/BlockUtils.h"
#include "board/Board.h"
#include "board/types/BoardDefinition.h"

// Answers questions about squares and rows, reading the grid for occupancy and the block list when
// the block itself is wanted. Full rows found here become the combo squares that
// BlockSolver::PreSolveCombos starts from, and the block look-up serves the neighbour search in
// BlockUtils.
bool BoardUtils::IsSquareOccupied(const Grid& squareStatuses, SquareCoordinate worldCoordinate) {
    return squareStatuses.IsOccupied(worldCoordinate);
}

bool BoardUtils::CanPlaceBlock(const Block& block, SquareCoordinate worldCoordinate,
                               const Grid& squareStatuses, int32_t rowThreshold) {
    for (const SquareCoordinate& local : block.LocalCells()) {
        const SquareCoordinate cell = worldCoordinate + local;
        // The upper limits are tested first, so a cell past the right edge or at the threshold row
        // is refused without a grid look-up.
        if (cell.y >= rowThreshold || cell.x >= BoardDefinition::Width ||
            IsSquareOccupied(squareStatuses, cell)) {
            return false;
        }
    }
    return true;
}

SquareCoordinate BoardUtils::GetProjectedCoordinate(SquareCoordinate projectingCoordinate,
                                                    const Grid& squareStatuses) {
    if (projectingCoordinate.y <= 0) {
        return {0, projectingCoordinate.x};
    }
    // The starting square itself is not tested. From row 5 with row 2 occupied in that column,
    // rows 4 and 3 are free and the result is row 3.
    int32_t row = projectingCoordinate.y;
    while (row - 1 >= 0 &&
           !IsSquareOccupied(squareStatuses, SquareCoordinate(row - 1, projectingCoordinate.x))) {
        --row;
    }
    return {row, projectingCoordinate.x};
}

std::vector<BlockPtr> BoardUtils::GetBlocks(std::span<const Board* const> boards) {
    std::vector<BlockPtr> blocks;
    for (const Board* board : boards) {
        // Null boards are skipped; the others add their blocks in the order given, each board's
        // own list order kept.
        if (board != nullptr) {
            blocks.insert(blocks.end(), board->GetBlocks().begin(), board->GetBlocks().end());
        }
    }
    return blocks;
}

std::vector<BlockPtr> BoardUtils::GetBlocks(std::initializer_list<const Board*> boards) {
    return GetBlocks(std::span<const Board* const>(boards.begin(), boards.size()));
}

BlockPtr BoardUtils::GetBlockAtCoordinate(const Board& board, SquareCoordinate coordinate) {
    // Neighbour searches ask for squares beyond the edge, such as row -1 under a block on the
    // floor; those have no block.
    if (!BoardDefinition::Contains(coordinate)) {
        return nullptr;
    }
    for (const BlockPtr& block : board.GetBlocks()) {
        if (BlockUtils::ContainCoordinate(*block, coordinate)) {
            return block;
        }
    }
    return nullptr;
}

std::vector<SquareCoordinate> BoardUtils::GetComboCoordinates(const Grid& squareStatuses) {
    std::vector<SquareCoordinate> coordinates;
    for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
        if (squareStatuses.IsRowFull(row)) {
            for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
                // Squares come out by row from the bottom, then by column, and each appears once;
                // with no full row the list is empty.
                coordinates.emplace_back(row, column);
            }
        }
    }
    return coordinates;
}

int32_t BoardUtils::GetClearRows(const Grid& squareStatuses) {
    int32_t count = 0;
    for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
        if (squareStatuses.IsRowFull(row)) {
            ++count;
        }
    }
    return count;
}

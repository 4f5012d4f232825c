// Board construction and the questions asked about a whole board.
#include "board/Board.h"

#include "board/BoardBuilder.h"
#include "board/types/BoardDefinition.h"
#include "board/types/Check.h"

// Builds a board's occupancy grid from its block list and answers whole-board questions from that
// grid alone. The grid member is declared before the list, so it is worked out while the parameter
// still holds the blocks, and only then is the list moved in; swapping the two declarations would
// give an empty grid. The row questions share one scan over a range of rows.
Board::Board(std::vector<BlockPtr> blocks)
    : _squareStatuses(InitSquareStatuses(blocks)), _blocks(std::move(blocks)) {}

// The builder's list is copied on the way in, so the builder can go on being changed without
// affecting this board.
Board::Board(const BoardBuilder& builder) : Board(builder.BoardConfig()) {}

Grid Board::InitSquareStatuses(const std::vector<BlockPtr>& blocks) {
    Grid grid;
    for (const BlockPtr& block : blocks) {
        GT_CHECK(block != nullptr, "a board holds no null block");
        for (const SquareCoordinate& cell : block->LocalCells()) {
            // A block at row 3, column 2 with a local cell at row 1, column 0 marks row 4, column
            // 2.
            grid.Occupy(block->worldCoordinate + cell);
        }
    }
    return grid;
}

// The end row is excluded, so passing Height as the end covers the top row without reading past
// it.
bool Board::HasACombo(int32_t startRowIndex, int32_t endRowIndex) const {
    for (int32_t row = startRowIndex; row < endRowIndex; ++row) {
        if (_squareStatuses.IsRowFull(row)) {
            return true;
        }
    }
    return false;
}

bool Board::HasAComboInGame() const { return HasACombo(0, BoardDefinition::Height); }

bool Board::HasAComboOnBottomSpawning() const { return HasACombo(0, BoardDefinition::SpawnedSquaresHeight); }

bool Board::HasAComboOnTopSpawning() const {
    return HasACombo(BoardDefinition::ThresholdRow, BoardDefinition::Height);
}

bool Board::IsAtThreshold() const { return !_squareStatuses.IsRowEmpty(BoardDefinition::ThresholdRow); }

bool Board::IsAtWarningState() const { return !_squareStatuses.IsRowEmpty(BoardDefinition::WarningRow); }

bool Board::IsFull() const { return !_squareStatuses.IsRowEmpty(BoardDefinition::TopRow); }

bool Board::IsEmpty() const {
    for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
        if (!_squareStatuses.IsRowEmpty(row)) {
            return false;
        }
    }
    return true;
}

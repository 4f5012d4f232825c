// What every block does whatever its shape: identity, positions, spawn candidates, falling, drag range,
// and what a combo does to it: the cleared cells it marks, and the leftover of a cut block.
#include "board/Block.h"

#include "board/BlockFactory.h"
#include "board/BlockUtils.h"
#include "board/Board.h"
#include "board/BoardUtils.h"
#include "board/ComboResults.h"
#include "board/Move.h"
#include "board/types/BoardDefinition.h"
#include "board/types/Check.h"
#include "board/types/Grid.h"
#include "board/types/RandomHelpers.h"
#include "random/Random.h"

thread_local int32_t Block::IDCounter = 0;

Block::Block(int32_t id, BlockColorAndType colorAndType, SquareCoordinate lastPosition,
             SquareCoordinate position)
    : ID(id), blockColorAndType(colorAndType), lastWorldCoordinate(lastPosition), worldCoordinate(position) {}

int32_t Block::GetID() { return IDCounter++; }

std::vector<SquareCoordinate> Block::LocalCoordinates() const {
    const auto cells = LocalCells();
    return {cells.begin(), cells.end()};
}

std::vector<SquareCoordinate> Block::LocalBottomProjectionCoordinates() const {
    const auto cells = LocalBottomCells();
    return {cells.begin(), cells.end()};
}

std::vector<SquareCoordinate> Block::WorldCoordinates() const {
    std::vector<SquareCoordinate> coordinates;
    coordinates.reserve(LocalCells().size());
    for (const SquareCoordinate& cell : LocalCells()) {
        coordinates.push_back(worldCoordinate + cell);
    }
    return coordinates;
}

WorldVector Block::WorldPosition() const {
    return BoardDefinition::SquarePosition(worldCoordinate) + OffsetWorldPosition();
}

BlockPtr Block::GetBlockAtNewPosition(const Move& move) const {
    return BlockFactory::GetBlock(ID, blockColorAndType, worldCoordinate, move.GetDestinationCoordinate());
}

std::vector<SquareCoordinate> Block::GetSpawnedCoordinatesOnBottom(const Board& /*gameBoard*/,
                                                                   const Board& spawningBoard) const {
    return GetSpawnedCoordinates(spawningBoard, 0, 2);
}

std::vector<SquareCoordinate> Block::GetSpawnedCoordinatesOnTop(const Board& gameBoard,
                                                                const Board& spawningBoard) const {
    // While the game board reaches into row 12 only row 13 is offered, so a two-row block has none.
    const int32_t startRow =
        gameBoard.IsAtThreshold() ? BoardDefinition::TopRow : BoardDefinition::ThresholdRow;
    return GetSpawnedCoordinates(spawningBoard, startRow, BoardDefinition::Height);
}

std::vector<SquareCoordinate> Block::GetSpawnedCoordinates(const Board& spawningBoard, int32_t startRowIndex,
                                                           int32_t endRowIndex) const {
    const Grid& squareStatuses = spawningBoard.GetSquareStatuses();
    std::vector<SquareCoordinate> candidates;
    for (int32_t row = startRowIndex; row < endRowIndex; ++row) {
        for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
            const SquareCoordinate candidate(row, column);
            if (BoardUtils::IsSquareOccupied(squareStatuses, candidate)) {
                continue;
            }
            if (BoardUtils::CanPlaceBlock(*this, candidate, squareStatuses, endRowIndex)) {
                candidates.push_back(candidate);
            }
        }
    }
    Shuffle(engine::Random::Deal(), candidates);
    return candidates;
}

SquareCoordinate Block::GetProjectedCoordinate(const Board& board) const {
    return GetProjectedCoordinate(board.GetSquareStatuses());
}

SquareCoordinate Block::GetProjectedCoordinate(const Grid& squareStatuses) const {
    SquareCoordinate result(-1, -1);
    for (const SquareCoordinate& cell : LocalBottomCells()) {
        // Where the block would stand if only this column stopped it; the highest such row wins,
        // and on a tie the earlier cell's result stays.
        const SquareCoordinate landing =
            BoardUtils::GetProjectedCoordinate(worldCoordinate + cell, squareStatuses) - cell;
        if (landing.y > result.y) {
            result = landing;
        }
    }
    return result;
}

void Block::Landed(const Board& board) { UpdateHorizontalDraggableCoordinates(board); }

void Block::Landed(const Grid& othersSquares) { UpdateHorizontalDraggableCoordinates(othersSquares); }

void Block::UpdateHorizontalDraggableCoordinates(const Board& board) {
    // The squares of the other blocks: the board without the first object of this block. The
    // grid is built here, so no list of blocks is copied for every block that lands.
    Grid squareStatuses;
    bool selfSkipped = false;
    for (const BlockPtr& block : board.GetBlocks()) {
        if (!selfSkipped && Equals(block.get())) {
            selfSkipped = true;
            continue;
        }
        for (const SquareCoordinate& cell : block->LocalCells()) {
            squareStatuses.Occupy(block->worldCoordinate + cell);
        }
    }
    UpdateHorizontalDraggableCoordinates(squareStatuses);
}

void Block::UpdateHorizontalDraggableCoordinates(const Grid& squareStatuses) {
    // The range stays in the row and ignores falling: the first blocked position ends a side.
    // The left side goes into the list first, nearest first, then the right side.
    _horizontalDraggableCount = 0;
    const auto add = [this](SquareCoordinate position) {
        GT_CHECK(_horizontalDraggableCount < _horizontalDraggableCoordinates.size(), "a row holds the range");
        _horizontalDraggableCoordinates[_horizontalDraggableCount++] = position;
    };
    for (SquareCoordinate position = worldCoordinate + SquareCoordinate(0, -1); position.x >= 0;
         position = position + SquareCoordinate(0, -1)) {
        if (!BoardUtils::CanPlaceBlock(*this, position, squareStatuses, BoardDefinition::Height)) {
            break;
        }
        add(position);
    }
    _leftmostDraggableCoordinate = _horizontalDraggableCount == 0
                                       ? worldCoordinate
                                       : _horizontalDraggableCoordinates[_horizontalDraggableCount - 1];
    const size_t leftCount = _horizontalDraggableCount;
    for (SquareCoordinate position = worldCoordinate + SquareCoordinate(0, 1);
         position.x < BoardDefinition::Width; position = position + SquareCoordinate(0, 1)) {
        if (!BoardUtils::CanPlaceBlock(*this, position, squareStatuses, BoardDefinition::Height)) {
            break;
        }
        add(position);
    }
    _rightmostDraggableCoordinate = _horizontalDraggableCount == leftCount
                                        ? worldCoordinate
                                        : _horizontalDraggableCoordinates[_horizontalDraggableCount - 1];
}

void Block::Flash() { _comboCoordinates = WorldCoordinates(); }

BlockComboCheck Block::CheckCombo(const std::vector<SquareCoordinate>& comboCoordinates) {
    _comboCoordinates.clear();
    for (const SquareCoordinate& coordinate : comboCoordinates) {
        if (BlockUtils::ContainCoordinate(*this, coordinate)) {
            _comboCoordinates.push_back(coordinate);
        }
    }
    if (_comboCoordinates.empty()) {
        return BlockComboCheck(BlockExplodedType::None);
    }
    if (_comboCoordinates.size() == LocalCells().size()) {
        return BlockComboCheck(BlockExplodedType::Whole);
    }
    // Cut: every shape is at most two rows high, so one row is cleared and the other survives.
    const bool bottomCleared = BlockUtils::IsExplodedAtTheBottom(*this, _comboCoordinates);
    const BlockType leftoverType = bottomCleared ? TopLeftoverType() : BottomLeftoverType();
    const std::optional<SquareCoordinate> leftoverCoordinate =
        bottomCleared ? TopLeftoverWorldCoordinate() : BottomLeftoverWorldCoordinate();
    GT_CHECK(leftoverType != BlockType::None && leftoverCoordinate.has_value(),
             "only two-row shapes can be cut, and each row of them leaves a leftover");
    return BlockComboCheck(BlockExplodedType::Part, blockColorAndType.blockColor, leftoverType,
                           *leftoverCoordinate);
}

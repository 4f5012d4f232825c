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
             SquareCoordinate position, std::span<const SquareCoordinate> cells,
             std::span<const SquareCoordinate> bottomCells)
    : ID(id), blockColorAndType(colorAndType), lastWorldCoordinate(lastPosition), worldCoordinate(position),
      _cells(cells), _bottomCells(bottomCells) {}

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
    // BoardUtils::CanPlaceBlock on the rows' masks: the shape's cells in its two rows as bits
    // from column 0, shifted to each position; a cell past the right edge or above the top row,
    // or on an occupied square, stops the side.
    uint32_t lowCells = 0;
    uint32_t highCells = 0;
    for (const SquareCoordinate& cell : _cells) {
        GT_CHECK(cell.y == 0 || cell.y == 1, "every shape is at most two rows high");
        GT_CHECK(cell.x >= 0 && cell.x < BoardDefinition::Width, "a shape's cells lie right of its corner");
        (cell.y == 0 ? lowCells : highCells) |= 1u << static_cast<uint32_t>(cell.x);
    }
    // A block off the grid's rows (no landed one) is tested square by square, as ever.
    const int32_t row = worldCoordinate.y;
    const bool onRows = row >= 0 && row < BoardDefinition::Height;
    const uint32_t lowRow = onRows ? squareStatuses.RowMask(row) : 0u;
    const bool highFits = highCells == 0 || row + 1 < BoardDefinition::Height;
    const uint32_t highRow = onRows && highCells != 0 && highFits ? squareStatuses.RowMask(row + 1) : 0u;
    const auto fits = [&](int32_t column) {
        if (!onRows) {
            return BoardUtils::CanPlaceBlock(*this, SquareCoordinate(row, column), squareStatuses,
                                             BoardDefinition::Height);
        }
        const uint32_t low = lowCells << static_cast<uint32_t>(column);
        const uint32_t high = highCells << static_cast<uint32_t>(column);
        return highFits && ((low | high) & ~uint32_t{Grid::FullRowMask}) == 0 && (low & lowRow) == 0 &&
               (high & highRow) == 0;
    };
    for (SquareCoordinate position = worldCoordinate + SquareCoordinate(0, -1); position.x >= 0;
         position = position + SquareCoordinate(0, -1)) {
        if (!fits(position.x)) {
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
        if (!fits(position.x)) {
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

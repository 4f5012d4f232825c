// A block: one coloured piece of one of the nine shapes, identified by its ID.
#pragma once

#include "board/types/BlockColorAndType.h"
#include "board/types/BlockType.h"
#include "board/types/BoardDefinition.h"
#include "board/types/SquareCoordinate.h"
#include "board/types/WorldVector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class Block;
class Board;
struct BlockComboCheck;
class Grid;
class Move;

// Blocks are shared by boards, solvers and views. Two pointers to blocks are equal when the
// blocks' IDs are (see operator== below), so list searches and removals find a block by
// identity even when the list holds another object of it.
using BlockPtr = std::shared_ptr<Block>;

// A block object never changes place: moving a block makes a new object with the same ID,
// the new position as worldCoordinate and the old one as lastWorldCoordinate. Only the drag
// state and the combo cells are written after creation.
class Block {
public:
    // `cells` and `bottomCells` are the shape's (see LocalCells), held by the shape's table.
    Block(int32_t id, BlockColorAndType colorAndType, SquareCoordinate lastPosition,
          SquareCoordinate position, std::span<const SquareCoordinate> cells,
          std::span<const SquareCoordinate> bottomCells);
    virtual ~Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    const int32_t ID;
    const BlockColorAndType blockColorAndType;
    // Position before the last move; (0, 0) for a block that was created and then placed.
    const SquareCoordinate lastWorldCoordinate;
    // The lower-left corner square of the shape's 2-row bounding box.
    const SquareCoordinate worldCoordinate;

    // The next ID of the run, counted from 0 and never reset, so IDs are unique for the whole run.
    static int32_t GetID();

    [[nodiscard]] bool Equals(const Block& other) const { return ID == other.ID; }
    [[nodiscard]] bool Equals(const Block* other) const { return other != nullptr && ID == other->ID; }
    [[nodiscard]] int32_t GetHashCode() const { return ID; }
    bool operator==(const Block& other) const { return Equals(other); }

    // [Shape data, supplied by the nine shape classes]
    [[nodiscard]] virtual BlockType Type() const = 0;
    // What is left when a cleared row takes the bottom row and spares the rest; None for nothing.
    [[nodiscard]] virtual BlockType TopLeftoverType() const = 0;
    // What is left when a cleared row takes the top row and spares the rest; None for nothing.
    [[nodiscard]] virtual BlockType BottomLeftoverType() const = 0;
    [[nodiscard]] virtual int32_t ColumnsCount() const = 0;
    // From the centre of the worldCoordinate square to the centre of the shape's graphic.
    [[nodiscard]] virtual WorldVector OffsetWorldPosition() const = 0;
    // The cells relative to worldCoordinate, in the shape's fixed order, without a copy. Not
    // virtual: gravity and the grids ask for them at every square, so the block holds them.
    [[nodiscard]] std::span<const SquareCoordinate> LocalCells() const { return _cells; }
    // The lowest cell of each column relative to worldCoordinate; gravity tests from these.
    [[nodiscard]] std::span<const SquareCoordinate> LocalBottomCells() const { return _bottomCells; }
    // Where the top or bottom leftover block goes; empty when the shape leaves none.
    [[nodiscard]] virtual std::optional<SquareCoordinate> TopLeftoverWorldCoordinate() const = 0;
    [[nodiscard]] virtual std::optional<SquareCoordinate> BottomLeftoverWorldCoordinate() const = 0;
    // A reference position for dragging, on the horizontal line of WorldPosition.
    [[nodiscard]] virtual WorldVector CenterPosition() const = 0;

    // New lists of LocalCells, LocalBottomCells and worldCoordinate + each local cell.
    [[nodiscard]] std::vector<SquareCoordinate> LocalCoordinates() const;
    [[nodiscard]] std::vector<SquareCoordinate> LocalBottomProjectionCoordinates() const;
    [[nodiscard]] std::vector<SquareCoordinate> WorldCoordinates() const;
    // The screen position of the block's graphic.
    [[nodiscard]] WorldVector WorldPosition() const;

    // A new object of the same block at the move's destination, this position becoming its last.
    [[nodiscard]] BlockPtr GetBlockAtNewPosition(const Move& move) const;

    // Spawn candidates on rows 0 and 1 of the spawning board, shuffled. The game board is not read.
    [[nodiscard]] std::vector<SquareCoordinate>
    GetSpawnedCoordinatesOnBottom(const Board& gameBoard, const Board& spawningBoard) const;
    // Spawn candidates on rows 12 and 13, or row 13 alone while the game board reaches into
    // row 12, shuffled.
    [[nodiscard]] std::vector<SquareCoordinate> GetSpawnedCoordinatesOnTop(const Board& gameBoard,
                                                                           const Board& spawningBoard) const;

    // Where the block comes to rest falling straight down onto the board (or its grid): the
    // first obstacle under any bottom cell stops it. The starting squares are not tested, so
    // the board may or may not hold the block itself.
    [[nodiscard]] SquareCoordinate GetProjectedCoordinate(const Board& board) const;
    [[nodiscard]] SquareCoordinate GetProjectedCoordinate(const Grid& squareStatuses) const;

    // Called by gravity for every block at rest: works out the drag range on the board.
    void Landed(const Board& board);
    // The same from the squares of the board's other blocks (the board without this block).
    void Landed(const Grid& othersSquares);

    // [Drag state] Columns to move by in the next horizontal move (negative: left).
    [[nodiscard]] int32_t DraggingSquaresCount() const { return _draggingSquaresCount; }
    void SetDraggingSquaresCount(int32_t count) { _draggingSquaresCount = count; }
    // Positions the block may slide to in its row: left side nearest first, then right side
    // nearest first; never its own position. Empty until the block has landed. Held in the
    // block itself (a row has room for at most Width - 1 of them), so landing allocates nothing.
    [[nodiscard]] std::span<const SquareCoordinate> HorizontalDraggableCoordinates() const {
        return {_horizontalDraggableCoordinates.data(), _horizontalDraggableCount};
    }
    // The extremes of that range, or the own position on a side that is blocked; unset until landed.
    [[nodiscard]] std::optional<SquareCoordinate> LeftmostDraggableCoordinate() const {
        return _leftmostDraggableCoordinate;
    }
    [[nodiscard]] std::optional<SquareCoordinate> RightmostDraggableCoordinate() const {
        return _rightmostDraggableCoordinate;
    }

    // The block's cells that a combo clears; empty until a combo check or a flash writes them.
    [[nodiscard]] const std::vector<SquareCoordinate>& ComboCoordinates() const { return _comboCoordinates; }

    // [Combos] Marks every cell of the block as cleared: the block is taken whole by a rainbow.
    virtual void Flash();
    // What these cleared cells do to the block: untouched, cut (one of its two rows cleared; the
    // other row is left behind as a smaller block of the same colour) or cleared whole. Writes
    // the block's own cleared cells, in the list's order, to ComboCoordinates.
    virtual BlockComboCheck CheckCombo(const std::vector<SquareCoordinate>& comboCoordinates);

protected:
    void UpdateHorizontalDraggableCoordinates(const Board& board);
    void UpdateHorizontalDraggableCoordinates(const Grid& othersSquares);
    // Positions from row startRowIndex up to endRowIndex - 1, columns left to right, where the
    // block fits on the spawning board below row endRowIndex and its own corner square is free;
    // shuffled.
    [[nodiscard]] virtual std::vector<SquareCoordinate>
    GetSpawnedCoordinates(const Board& spawningBoard, int32_t startRowIndex, int32_t endRowIndex) const;

    std::vector<SquareCoordinate> _comboCoordinates;

private:
    // One counter a thread: the leaderboard server replays games on several threads at once,
    // each game's blocks numbered as a game alone would number them.
    static thread_local int32_t IDCounter;

    std::span<const SquareCoordinate> _cells;
    std::span<const SquareCoordinate> _bottomCells;
    int32_t _draggingSquaresCount = 0;
    std::array<SquareCoordinate, BoardDefinition::Width> _horizontalDraggableCoordinates{};
    size_t _horizontalDraggableCount = 0;
    std::optional<SquareCoordinate> _leftmostDraggableCoordinate;
    std::optional<SquareCoordinate> _rightmostDraggableCoordinate;
};

// Block pointers compare by ID; null equals only null. A pointer compared with nullptr is
// still a plain null test.
inline bool operator==(const BlockPtr& left, const BlockPtr& right) {
    if (!left || !right) {
        return left.get() == right.get();
    }
    return left->ID == right->ID;
}

template <>
struct std::hash<BlockPtr> {
    size_t operator()(const BlockPtr& block) const noexcept {
        return !block ? 0u : std::hash<int32_t>{}(block->ID);
    }
};

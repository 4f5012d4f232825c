// A board: an immutable snapshot of a list of blocks and the occupancy grid worked out from it.
#pragma once

#include "board/Block.h"
#include "board/types/Grid.h"

#include <cstdint>
#include <vector>

class BoardBuilder;

// Boards are never edited: every move, fall, clear and spawn builds a new one. The list
// order is behaviour (it breaks gravity ties and decides which block a look-up finds); a
// block that has just been moved is last.
//
// Every cell of every block must lie on the grid; a cell off it stops the program. Cells of
// different blocks are expected not to overlap; an overlap marks the square once.
class Board {
public:
    // An empty board.
    Board() = default;
    // A board of these blocks in this order, its grid built in one pass over their cells.
    explicit Board(std::vector<BlockPtr> blocks);
    explicit Board(const BoardBuilder& builder);

    [[nodiscard]] const Grid& GetSquareStatuses() const { return _squareStatuses; }
    [[nodiscard]] const std::vector<BlockPtr>& GetBlocks() const { return _blocks; }

    // Some row is full.
    [[nodiscard]] bool HasAComboInGame() const;
    // Row 0 or row 1 is full.
    [[nodiscard]] bool HasAComboOnBottomSpawning() const;
    // Row 12 or row 13 is full.
    [[nodiscard]] bool HasAComboOnTopSpawning() const;
    // Some square of row 12 is occupied.
    [[nodiscard]] bool IsAtThreshold() const;
    // Some square of row 10 is occupied (only row 10 is looked at).
    [[nodiscard]] bool IsAtWarningState() const;
    // Some square of row 13 is occupied: for the game board, the game is lost.
    [[nodiscard]] bool IsFull() const;
    // No square is occupied.
    [[nodiscard]] bool IsEmpty() const;

private:
    // The rainbow pass removes blocks from the list of the board it is given (and only that).
    friend class BlockSolver;

    Grid _squareStatuses;
    std::vector<BlockPtr> _blocks;

    // Gravity has the grid of its result already: these blocks' squares, not worked out again.
    Board(std::vector<BlockPtr> blocks, const Grid& squareStatuses)
        : _squareStatuses(squareStatuses), _blocks(std::move(blocks)) {}

    [[nodiscard]] static Grid InitSquareStatuses(const std::vector<BlockPtr>& blocks);
    // Whether some row from startRowIndex up to endRowIndex - 1 is full; false for an empty range.
    [[nodiscard]] bool HasACombo(int32_t startRowIndex, int32_t endRowIndex) const;
};

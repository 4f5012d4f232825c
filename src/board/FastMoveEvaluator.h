// The move advisor's evaluator on row masks: what one sideways move clears, without building a block.
#pragma once

#include "board/Board.h"
#include "board/types/BoardDefinition.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// Plays out a sideways move as the turn loop would (the move, the fall of every block with the
// waiting ones, and the whole combo chain: rainbow spread, cut blocks and their leftovers) on a
// compact copy of the position: one byte of occupancy per row and one small record per block.
// It makes no block objects, takes no block IDs and allocates nothing.
//
// Gravity here does not repeat the model's step-by-step search for the next free block. On
// blocks that do not overlap, the model's result does not depend on which of several equally
// low free blocks it takes first (they never share a column, or stand on row 0 and cannot
// fall), so blocks may be placed in any order in which every block comes after each block
// under it: by bottom row, and on one row the blocks without an overhang first (only they can
// stand under an overhang of that row). Placed that way every block lands on the highest
// placed square of its columns, which is a height per column.
//
// A position with overlapping blocks, duplicate IDs or a cell off the grid is not taken: the
// model's own rules are what decides such a position, so the caller plays it out literally.
class FastMoveEvaluator {
public:
    // One cell per block at most: no position holds more blocks than the grid has squares.
    static constexpr size_t Capacity =
        static_cast<size_t>(BoardDefinition::Width) * static_cast<size_t>(BoardDefinition::Height);

    struct Outcome {
        // Full rows summed over every step of the chain.
        int32_t clearRows = 0;
        // Blocks removed, summed over every step: rainbow spread, cut and whole blocks.
        int32_t explodedBlocksCount = 0;

        constexpr bool operator==(const Outcome&) const = default;
    };

    FastMoveEvaluator() = default;

    // Takes the position: the game board's blocks in their order, then the waiting ones. False
    // (and every later Evaluate empty until the next Load) for a position it does not take.
    [[nodiscard]] bool Load(const Board& gameBoard, const Board& spawningBoard);

    // The outcome of moving the game board's block with this index in its list by this many
    // columns (negative: left) and letting everything fall and clear. Empty when nothing is
    // loaded, the index is not a game block, or the moved block would leave the grid or cover
    // another block (moves outside the block's drag range).
    [[nodiscard]] std::optional<Outcome> Evaluate(size_t gameBlockIndex, int32_t draggingSquaresCount) const;

private:
    static constexpr size_t Rows = static_cast<size_t>(BoardDefinition::Height);
    static constexpr size_t Columns = static_cast<size_t>(BoardDefinition::Width);
    using RowMasks = std::array<uint8_t, Rows>;
    // The column heights in one word, byte x for column x, and every row's squares in one wider
    // word, byte y for row y: a landing reads and writes registers, never a stored array.
    using Heights = uint64_t;
    __extension__ using RowBits = unsigned __int128;

    // A block: column and row of its worldCoordinate, its shape (BlockType value), rainbow or not.
    // Without initialisers: the arrays of pieces a trial move fills are not cleared first.
    struct Piece {
        uint8_t x;
        uint8_t y;
        uint8_t shape;
        bool rainbow;
    };
    using Pieces = std::array<Piece, Capacity>;

    bool _loaded = false;
    size_t _gameCount = 0;
    size_t _count = 0;
    // In list order: the game blocks, then the waiting ones.
    Pieces _pieces; // NOLINT: Load writes what Evaluate reads
    // The squares of every block where it stands now.
    RowMasks _occupied{};
    // The placing order of gravity (indices into _pieces), and each piece's place in it. A
    // sideways move keeps a block's row and shape, so one order serves every move.
    std::array<uint8_t, Capacity> _order; // NOLINT: as _pieces
    std::array<uint8_t, Capacity> _rank;  // NOLINT: as _pieces
    // Gravity of the position as it stands, placed in that order: the column heights and the
    // rows before each step (and after the last), and where each placed piece came to rest. A
    // move of the piece at step k starts from step k, since the pieces placed before it do not
    // depend on it; of the later ones, only a piece over a column whose height the move changed
    // can land elsewhere, so the others keep their place without being landed again.
    // Left unset until Load: an evaluator is made for every search, and these are most of it.
    std::array<Heights, Capacity + 1> _heightsBefore; // NOLINT: as _pieces
    std::array<RowBits, Capacity + 1> _rowsBefore;    // NOLINT: as _pieces
    std::array<uint8_t, Capacity> _restingRow;        // NOLINT: as _pieces
    // Each step's shape and column, and the bytes of the columns it covers, side by side for
    // the inner loop of a move.
    struct Step {
        uint64_t columns = 0;
        uint8_t shape = 0;
        uint8_t x = 0;
    };
    std::array<Step, Capacity> _steps; // NOLINT: as _pieces

    // Fills order with the indices 0..count-1 of pieces in gravity's placing order.
    static void PlacingOrder(const Pieces& pieces, size_t count, std::array<uint8_t, Capacity>& order);
    // Gravity from scratch: every piece's row becomes its resting row; the squares it leaves.
    static RowBits Fall(Pieces& pieces, size_t count);
    // The combo chain from a fallen position whose squares are rows.
    static Outcome Chain(Pieces& pieces, size_t count, RowBits rows);
};

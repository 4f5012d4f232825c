// Queries over a board or its occupancy grid: occupancy, fitting, falling squares, look-ups, full rows.
#pragma once

#include "board/Block.h"
#include "board/types/Grid.h"
#include "board/types/SquareCoordinate.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class Board;

class BoardUtils {
public:
    BoardUtils() = delete;

    // The grid's value at the square; the square must lie on the grid (callers test the
    // bounds they can reach first; a square off it stops the program).
    [[nodiscard]] static bool IsSquareOccupied(const Grid& squareStatuses, SquareCoordinate worldCoordinate);

    // Whether the block, put with its worldCoordinate at the given square, fits: every cell
    // below rowThreshold, in a column up to 7, and free. Negative rows or columns are not
    // tested for; callers pass squares with both components 0 or more.
    [[nodiscard]] static bool CanPlaceBlock(const Block& block, SquareCoordinate worldCoordinate,
                                            const Grid& squareStatuses, int32_t rowThreshold);

    // Where a single square falls to: down while the square below is on the grid and free.
    // The starting square is not tested; a square on row 0 or lower gives row 0.
    [[nodiscard]] static SquareCoordinate GetProjectedCoordinate(SquareCoordinate projectingCoordinate,
                                                                 const Grid& squareStatuses);

    // The blocks of each board in turn, each board's in their order; null boards are skipped.
    [[nodiscard]] static std::vector<BlockPtr> GetBlocks(std::span<const Board* const> boards);
    [[nodiscard]] static std::vector<BlockPtr> GetBlocks(std::initializer_list<const Board*> boards);

    // The first block of the board's list that covers the square; null off the grid (without
    // looking at any block) or when no block covers it. The list is searched, not the grid.
    [[nodiscard]] static BlockPtr GetBlockAtCoordinate(const Board& board, SquareCoordinate coordinate);

    // The cells of every full row, bottom row first, each row left to right.
    [[nodiscard]] static std::vector<SquareCoordinate> GetComboCoordinates(const Grid& squareStatuses);

    // The number of full rows.
    [[nodiscard]] static int32_t GetClearRows(const Grid& squareStatuses);
};

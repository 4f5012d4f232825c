// The occupancy grid of a board: 14 rows of 8 squares, one bit per square, one byte per row.
#pragma once

#include "board/types/BoardDefinition.h"
#include "board/types/Check.h"
#include "board/types/SquareCoordinate.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

class Grid {
public:
    static constexpr uint8_t FullRowMask = 0xffu;

    constexpr Grid() = default;

    // Whether a cell of some block lies on the square; the square must lie on the grid.
    [[nodiscard]] bool IsOccupied(SquareCoordinate coordinate) const {
        GT_CHECK_INSIDE_GRID(coordinate);
        return (_rows[static_cast<size_t>(coordinate.y)] & ColumnBit(coordinate.x)) != 0;
    }

    // Marks the square occupied; the square must lie on the grid. Marking twice is marking once.
    void Occupy(SquareCoordinate coordinate) {
        GT_CHECK_INSIDE_GRID(coordinate);
        _rows[static_cast<size_t>(coordinate.y)] |= ColumnBit(coordinate.x);
    }

    // Marks the square free; the square must lie on the grid.
    void Vacate(SquareCoordinate coordinate) {
        GT_CHECK_INSIDE_GRID(coordinate);
        _rows[static_cast<size_t>(coordinate.y)] &= static_cast<uint8_t>(~ColumnBit(coordinate.x));
    }

    // Bit x is column x. The row must lie on the grid.
    [[nodiscard]] uint8_t RowMask(int32_t y) const {
        GT_CHECK_INSIDE_GRID(SquareCoordinate(y, 0));
        return _rows[static_cast<size_t>(y)];
    }

    // Occupied squares on the whole grid.
    [[nodiscard]] size_t OccupiedCount() const {
        size_t count = 0;
        for (const uint8_t row : _rows) {
            count += static_cast<size_t>(std::popcount(row));
        }
        return count;
    }

    [[nodiscard]] bool IsRowFull(int32_t y) const { return RowMask(y) == FullRowMask; }
    [[nodiscard]] bool IsRowEmpty(int32_t y) const { return RowMask(y) == 0; }

    constexpr bool operator==(const Grid&) const = default;

private:
    std::array<uint8_t, BoardDefinition::Height> _rows{};

    static constexpr uint8_t ColumnBit(int32_t x) {
        return static_cast<uint8_t>(1u << static_cast<uint32_t>(x));
    }
};

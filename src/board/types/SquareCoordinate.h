// A cell of the board: row `y` from the bottom and column `x` from the left, row first.
#pragma once

#include <cstdint>
#include <functional>

// A plain value: equal when both components are, never changed once made (arithmetic makes
// new ones). It carries no bounds: (-1, x) is the legal square below row 0.
struct SquareCoordinate {
    int32_t y = 0;
    int32_t x = 0;

    constexpr SquareCoordinate() = default;
    // Row first: (1, 0) is the square above (0, 0), (0, 1) the square to its right.
    constexpr SquareCoordinate(int32_t row, int32_t column) : y(row), x(column) {}

    // (0, 0): the position of a block the moment it is made, before it is moved into place.
    static const SquareCoordinate Default;

    constexpr bool operator==(const SquareCoordinate&) const = default;

    constexpr SquareCoordinate operator+(SquareCoordinate other) const { return {y + other.y, x + other.x}; }
    constexpr SquareCoordinate operator-(SquareCoordinate other) const { return {y - other.y, x - other.x}; }

    // y + x, wrapping: (1, 0) and (0, 1) share a hash but are different squares.
    [[nodiscard]] constexpr int32_t GetHashCode() const {
        return static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(x));
    }
};

inline constexpr SquareCoordinate SquareCoordinate::Default{0, 0};

template <>
struct std::hash<SquareCoordinate> {
    size_t operator()(const SquareCoordinate& coordinate) const noexcept {
        return std::hash<int32_t>{}(coordinate.GetHashCode());
    }
};

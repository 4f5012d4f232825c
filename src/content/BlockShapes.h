// The nine block shapes as lists of cells, for the art that draws them (the board model defines
// the same shapes with the same cells; keep the two in step).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace content {

// A cell of a shape: column from the left and row from the bottom, relative to the lower-left
// corner square of the shape's bounding box.
struct Cell {
    int32_t x = 0;
    int32_t y = 0;
    constexpr bool operator==(const Cell&) const = default;
};

struct BlockShape {
    std::string_view name; // the shape's name as the game's block types call it
    std::array<Cell, 4> cellStorage{};
    int32_t cellCount = 0;

    [[nodiscard]] constexpr std::span<const Cell> Cells() const {
        return std::span<const Cell>(cellStorage.data(), static_cast<size_t>(cellCount));
    }
};

inline constexpr int32_t ShapeCount = 9;

// In block-type order, One_Square = 0 to Four_Square = 8. Three_Square_L_3 is the one shape whose
// lower-left corner square is empty.
inline constexpr std::array<BlockShape, ShapeCount> BlockShapes = {{
    {"One_Square", {{{0, 0}}}, 1},
    {"Two_Square_Horizontal", {{{0, 0}, {1, 0}}}, 2},
    {"Two_Square_Vertical", {{{0, 0}, {0, 1}}}, 2},
    {"Three_Square_Horizontal", {{{0, 0}, {1, 0}, {2, 0}}}, 3},
    {"Three_Square_L_1", {{{0, 0}, {0, 1}, {1, 0}}}, 3}, // X. / XX
    {"Three_Square_L_2", {{{0, 0}, {0, 1}, {1, 1}}}, 3}, // XX / X.
    {"Three_Square_L_3", {{{0, 1}, {1, 1}, {1, 0}}}, 3}, // XX / .X
    {"Three_Square_L_4", {{{0, 0}, {1, 1}, {1, 0}}}, 3}, // .X / XX
    {"Four_Square", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, 4},
}};

} // namespace content

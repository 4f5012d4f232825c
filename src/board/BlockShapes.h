// The nine block shapes: their cells, bottom cells, widths, graphic offsets and leftovers.
#pragma once

#include "board/Block.h"

#include <array>
#include <cstdint>
#include <optional>

// The fixed data of one shape. Cells are (y, x) relative to worldCoordinate, y up, x right;
// every shape is at most two rows high, so worldCoordinate.y is always its bottom row.
struct BlockShape {
    BlockType type = BlockType::None;
    std::array<SquareCoordinate, 4> cells{};
    size_t cellCount = 0;
    std::array<SquareCoordinate, 3> bottomCells{};
    size_t bottomCellCount = 0;
    int32_t columnsCount = 0;
    WorldVector offsetWorldPosition{};
    BlockType topLeftoverType = BlockType::None;
    std::optional<SquareCoordinate> topLeftoverOffset;
    BlockType bottomLeftoverType = BlockType::None;
    std::optional<SquareCoordinate> bottomLeftoverOffset;
    // CenterPosition averages the squares of columns 0 and centerColumnSpan of the bottom row;
    // 0 means the shape's WorldPosition.
    int32_t centerColumnSpan = 0;
};

// The shape data of a shape; the table of None is empty.
[[nodiscard]] const BlockShape& GetBlockShape(BlockType type);

// A block whose shape data comes from a BlockShape table entry.
class ShapedBlock : public Block {
public:
    [[nodiscard]] BlockType Type() const final { return _shape.type; }
    [[nodiscard]] BlockType TopLeftoverType() const final { return _shape.topLeftoverType; }
    [[nodiscard]] BlockType BottomLeftoverType() const final { return _shape.bottomLeftoverType; }
    [[nodiscard]] int32_t ColumnsCount() const final { return _shape.columnsCount; }
    [[nodiscard]] WorldVector OffsetWorldPosition() const final { return _shape.offsetWorldPosition; }
    [[nodiscard]] std::optional<SquareCoordinate> TopLeftoverWorldCoordinate() const final;
    [[nodiscard]] std::optional<SquareCoordinate> BottomLeftoverWorldCoordinate() const final;
    [[nodiscard]] WorldVector CenterPosition() const final;

protected:
    ShapedBlock(const BlockShape& shape, int32_t id, BlockColorAndType colorAndType,
                SquareCoordinate lastPosition, SquareCoordinate position)
        : Block(id, colorAndType, lastPosition, position, {shape.cells.data(), shape.cellCount},
                {shape.bottomCells.data(), shape.bottomCellCount}),
          _shape(shape) {}

private:
    const BlockShape& _shape;
};

// X
class OneSquareBlock final : public ShapedBlock {
public:
    OneSquareBlock(int32_t id, BlockColorAndType colorAndType, SquareCoordinate lastPosition,
                   SquareCoordinate position)
        : ShapedBlock(GetBlockShape(BlockType::One_Square), id, colorAndType, lastPosition, position) {}
};

// XX
class TwoSquareHorizontalBlock final : public ShapedBlock {
public:
    TwoSquareHorizontalBlock(int32_t id, BlockColorAndType colorAndType, SquareCoordinate lastPosition,
                             SquareCoordinate position)
        : ShapedBlock(GetBlockShape(BlockType::Two_Square_Horizontal), id, colorAndType, lastPosition,
                      position) {}
};

// X
// X
class TwoSquareVerticalBlock final : public ShapedBlock {
public:
    TwoSquareVerticalBlock(int32_t id, BlockColorAndType colorAndType, SquareCoordinate lastPosition,
                           SquareCoordinate position)
        : ShapedBlock(GetBlockShape(BlockType::Two_Square_Vertical), id, colorAndType, lastPosition,
                      position) {}
};

// XXX
class ThreeSquareHorizontalBlock final : public ShapedBlock {
public:
    ThreeSquareHorizontalBlock(int32_t id, BlockColorAndType colorAndType, SquareCoordinate lastPosition,
                               SquareCoordinate position)
        : ShapedBlock(GetBlockShape(BlockType::Three_Square_Horizontal), id, colorAndType, lastPosition,
                      position) {}
};

// X.
// XX
class ThreeSquareL1Block final : public ShapedBlock {
public:
    ThreeSquareL1Block(int32_t id, BlockColorAndType colorAndType, SquareCoordinate lastPosition,
                       SquareCoordinate position)
        : ShapedBlock(GetBlockShape(BlockType::Three_Square_L_1), id, colorAndType, lastPosition, position) {}
};

// XX
// X.
class ThreeSquareL2Block final : public ShapedBlock {
public:
    ThreeSquareL2Block(int32_t id, BlockColorAndType colorAndType, SquareCoordinate lastPosition,
                       SquareCoordinate position)
        : ShapedBlock(GetBlockShape(BlockType::Three_Square_L_2), id, colorAndType, lastPosition, position) {}
};

// XX
// .X   the one shape whose worldCoordinate square (lower left) is not one of its cells
class ThreeSquareL3Block final : public ShapedBlock {
public:
    ThreeSquareL3Block(int32_t id, BlockColorAndType colorAndType, SquareCoordinate lastPosition,
                       SquareCoordinate position)
        : ShapedBlock(GetBlockShape(BlockType::Three_Square_L_3), id, colorAndType, lastPosition, position) {}

protected:
    // Its empty corner may stand over an occupied square, so only the cells are tested.
    [[nodiscard]] std::vector<SquareCoordinate> GetSpawnedCoordinates(const Board& spawningBoard,
                                                                      int32_t startRowIndex,
                                                                      int32_t endRowIndex) const override;
};

// .X
// XX
class ThreeSquareL4Block final : public ShapedBlock {
public:
    ThreeSquareL4Block(int32_t id, BlockColorAndType colorAndType, SquareCoordinate lastPosition,
                       SquareCoordinate position)
        : ShapedBlock(GetBlockShape(BlockType::Three_Square_L_4), id, colorAndType, lastPosition, position) {}
};

// XX
// XX
class FourSquareBlock final : public ShapedBlock {
public:
    FourSquareBlock(int32_t id, BlockColorAndType colorAndType, SquareCoordinate lastPosition,
                    SquareCoordinate position)
        : ShapedBlock(GetBlockShape(BlockType::Four_Square), id, colorAndType, lastPosition, position) {}
};

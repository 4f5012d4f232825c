// The nine shapes: the fixed cell tables, and the invariants that tie cells, bottoms, offsets and leftovers.
#include "board/BlockShapes.h"
#include "board/BlockFactory.h"
#include "board/types/BoardDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using Cells = std::vector<SquareCoordinate>;

// The block gets a fresh ID on each call, colour 1 and a default pool key; the shape checks here
// depend on neither colour nor key.
BlockPtr MakeBlock(BlockType type, SquareCoordinate position) {
    return BlockFactory::GetBlock(Block::GetID(), BlockColorAndType(1, type, PoolKey{}), position, position);
}

// The expectations for one shape. Coordinates are row first, then column, relative to the block's
// position, while WorldVector is x first: the cell {0, 1} lies one column to the right, but the
// offset {0, H} shifts along y.
struct ShapeCase {
    BlockType type;
    Cells cells;
    Cells bottomCells;
    int32_t columns;
    WorldVector offset;
    // The piece in the upper row, which is what remains when the lower row is cleared. Shapes of a
    // single row have None and no coordinate for both leftovers.
    BlockType topLeftover;
    std::optional<SquareCoordinate> topLeftoverAt;
    BlockType bottomLeftover;
    std::optional<SquareCoordinate> bottomLeftoverAt;
};

// The offset grows by H for each column or row beyond the first, so three columns give 2 * 0.525 =
// 1.05.
constexpr float H = 0.525f;

// Cell order is part of the expectation, because the lists are compared as vectors.
// Three_Square_L_3 has no cell at (0, 0), so its lower leftover sits at (0, 1) and not at the
// block's own position.
const ShapeCase ShapeCases[] = {
    {BlockType::One_Square, {{0, 0}}, {{0, 0}}, 1, {0, 0}, BlockType::None, {}, BlockType::None, {}},
    {BlockType::Two_Square_Horizontal,
     {{0, 0}, {0, 1}},
     {{0, 0}, {0, 1}},
     2,
     {H, 0},
     BlockType::None,
     {},
     BlockType::None,
     {}},
    {BlockType::Two_Square_Vertical,
     {{0, 0}, {1, 0}},
     {{0, 0}},
     1,
     {0, H},
     BlockType::One_Square,
     SquareCoordinate(1, 0),
     BlockType::One_Square,
     SquareCoordinate(0, 0)},
    {BlockType::Three_Square_Horizontal,
     {{0, 0}, {0, 1}, {0, 2}},
     {{0, 0}, {0, 1}, {0, 2}},
     3,
     {1.05f, 0},
     BlockType::None,
     {},
     BlockType::None,
     {}},
    {BlockType::Three_Square_L_1,
     {{0, 0}, {1, 0}, {0, 1}},
     {{0, 0}, {0, 1}},
     2,
     {H, H},
     BlockType::One_Square,
     SquareCoordinate(1, 0),
     BlockType::Two_Square_Horizontal,
     SquareCoordinate(0, 0)},
    {BlockType::Three_Square_L_2,
     {{0, 0}, {1, 0}, {1, 1}},
     {{0, 0}, {1, 1}},
     2,
     {H, H},
     BlockType::Two_Square_Horizontal,
     SquareCoordinate(1, 0),
     BlockType::One_Square,
     SquareCoordinate(0, 0)},
    {BlockType::Three_Square_L_3,
     {{1, 0}, {1, 1}, {0, 1}},
     {{1, 0}, {0, 1}},
     2,
     {H, H},
     BlockType::Two_Square_Horizontal,
     SquareCoordinate(1, 0),
     BlockType::One_Square,
     SquareCoordinate(0, 1)},
    {BlockType::Three_Square_L_4,
     {{0, 0}, {1, 1}, {0, 1}},
     {{0, 0}, {0, 1}},
     2,
     {H, H},
     BlockType::One_Square,
     SquareCoordinate(1, 1),
     BlockType::Two_Square_Horizontal,
     SquareCoordinate(0, 0)},
    {BlockType::Four_Square,
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
     {{0, 0}, {0, 1}},
     2,
     {H, H},
     BlockType::Two_Square_Horizontal,
     SquareCoordinate(1, 0),
     BlockType::Two_Square_Horizontal,
     SquareCoordinate(0, 0)},
};

std::string Name(BlockType type) { return std::string(BlockTypeName(type)); }

} // namespace

TEST(BlockShapes, EachShapeHasItsTableData) {
    // Row and column differ and neither is zero, so swapped axes or a position left out of the sum
    // would show.
    const SquareCoordinate at(3, 2);
    for (const ShapeCase& c : ShapeCases) {
        SCOPED_TRACE(Name(c.type));
        const BlockPtr block = MakeBlock(c.type, at);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->Type(), c.type);
        EXPECT_EQ(block->LocalCoordinates(), c.cells);
        EXPECT_EQ(block->LocalBottomProjectionCoordinates(), c.bottomCells);
        EXPECT_EQ(block->ColumnsCount(), c.columns);
        EXPECT_EQ(block->OffsetWorldPosition(), c.offset);
        EXPECT_EQ(block->TopLeftoverType(), c.topLeftover);
        EXPECT_EQ(block->BottomLeftoverType(), c.bottomLeftover);
        // The table holds leftover positions relative to the block, the block reports them on the
        // board. Three_Square_L_3 at (3, 2) must give (3, 2) + (1, 0) = (4, 2) for the top and (3,
        // 3) for the bottom.
        EXPECT_EQ(block->TopLeftoverWorldCoordinate(),
                  c.topLeftoverAt ? std::optional(at + *c.topLeftoverAt) : std::nullopt);
        EXPECT_EQ(block->BottomLeftoverWorldCoordinate(),
                  c.bottomLeftoverAt ? std::optional(at + *c.bottomLeftoverAt) : std::nullopt);
        Cells world;
        for (const SquareCoordinate& cell : c.cells) {
            world.push_back(at + cell);
        }
        EXPECT_EQ(block->WorldCoordinates(), world);
    }
}

TEST(BlockShapes, BottomCellsAreTheLowestCellOfEachColumn) {
    for (const ShapeCase& c : ShapeCases) {
        SCOPED_TRACE(Name(c.type));
        const BlockPtr block = MakeBlock(c.type, {0, 0});
        // Works out the bottom cells from the full cell list, independently of the table, so the
        // two lists a shape carries are checked against each other.
        std::map<int32_t, int32_t> lowestRowOfColumn;
        for (const SquareCoordinate& cell : block->LocalCoordinates()) {
            // emplace leaves an existing column alone but still returns its entry, so the minimum
            // holds whichever cell comes first. Three_Square_L_2 ends with column 0 at row 0 and
            // column 1 at row 1.
            auto [entry, inserted] = lowestRowOfColumn.emplace(cell.x, cell.y);
            entry->second = std::min(entry->second, cell.y);
        }
        std::set<std::pair<int32_t, int32_t>> expected;
        for (const auto& [x, y] : lowestRowOfColumn) {
            expected.emplace(y, x);
        }
        // Sets of (row, column) pairs, so order plays no part here, unlike in the table test.
        std::set<std::pair<int32_t, int32_t>> bottom;
        for (const SquareCoordinate& cell : block->LocalBottomProjectionCoordinates()) {
            bottom.emplace(cell.y, cell.x);
        }
        EXPECT_EQ(bottom, expected);
        EXPECT_EQ(static_cast<int32_t>(lowestRowOfColumn.size()), block->ColumnsCount());
    }
}

TEST(BlockShapes, OffsetPutsTheGraphicAtTheCentreOfTheBoundingBox) {
    for (const ShapeCase& c : ShapeCases) {
        SCOPED_TRACE(Name(c.type));
        const BlockPtr block = MakeBlock(c.type, {0, 0});
        // Local rows start at 0, so the highest row index plus one is the height of the bounding
        // box.
        int32_t rows = 0;
        for (const SquareCoordinate& cell : block->LocalCoordinates()) {
            rows = std::max(rows, cell.y + 1);
        }
        // Half a step for each extra column or row: Four_Square has two of both and gets (H, H),
        // Three_Square_Horizontal gets (1.05, 0).
        EXPECT_FLOAT_EQ(block->OffsetWorldPosition().x, static_cast<float>(block->ColumnsCount() - 1) * H);
        EXPECT_FLOAT_EQ(block->OffsetWorldPosition().y, static_cast<float>(rows - 1) * H);
    }
}

TEST(BlockShapes, LeftoversAreExactlyTheSparedRow) {
    // A leftover placed where the table says must cover the cut block's other row, no more, no less.
    const SquareCoordinate at(4, 2);
    for (const ShapeCase& c : ShapeCases) {
        SCOPED_TRACE(Name(c.type));
        const BlockPtr block = MakeBlock(c.type, at);
        std::set<std::pair<int32_t, int32_t>> bottomRow;
        std::set<std::pair<int32_t, int32_t>> topRow;
        // Whatever is not in the block's own row counts as the upper row, which relies on shapes
        // being at most two rows high. Three_Square_L_4 at (4, 2) splits into (4, 2), (4, 3) below
        // and (5, 3) above.
        for (const SquareCoordinate& cell : block->WorldCoordinates()) {
            (cell.y == at.y ? bottomRow : topRow).emplace(cell.y, cell.x);
        }
        // Builds a real block of the leftover type and reads its cells, so type and position are
        // tested together. No position gives an empty set, which cannot match a row that has
        // cells.
        const auto cellsOf = [](BlockType type, std::optional<SquareCoordinate> position) {
            std::set<std::pair<int32_t, int32_t>> cells;
            if (position) {
                for (const SquareCoordinate& cell : MakeBlock(type, *position)->WorldCoordinates()) {
                    cells.emplace(cell.y, cell.x);
                }
            }
            return cells;
        };
        // A one-row shape has nothing to spare when its row is cleared. It must skip the
        // comparisons below, because its bottom row has cells but no leftover to cover them.
        if (topRow.empty()) {
            EXPECT_EQ(block->TopLeftoverType(), BlockType::None);
            EXPECT_EQ(block->BottomLeftoverType(), BlockType::None);
            EXPECT_FALSE(block->TopLeftoverWorldCoordinate());
            EXPECT_FALSE(block->BottomLeftoverWorldCoordinate());
            continue;
        }
        EXPECT_EQ(cellsOf(block->TopLeftoverType(), block->TopLeftoverWorldCoordinate()), topRow);
        EXPECT_EQ(cellsOf(block->BottomLeftoverType(), block->BottomLeftoverWorldCoordinate()), bottomRow);
    }
}

// The offset enters once in WorldPosition and a second time, for x only, in CenterPosition.
// Two_Square_Horizontal at row 1, column 5 therefore has x = 5 * d + H + H and y = d.
TEST(BlockShapes, CenterPositionSitsOnTheGraphicLineShiftedByTheOffset) {
    struct Case {
        BlockType type;
        SquareCoordinate at;
        WorldVector center;
    };
    const float d = BoardDefinition::DistanceBetweenSquares;
    const Case cases[] = {
        {BlockType::One_Square, {2, 3}, {3 * d, 2 * d}},
        {BlockType::Two_Square_Vertical, {2, 3}, {3 * d, 2 * d + H}},
        {BlockType::Three_Square_Horizontal, {0, 0}, {d + d, 0}},
        {BlockType::Two_Square_Horizontal, {1, 5}, {5 * d + H + H, d}},
        {BlockType::Four_Square, {0, 0}, {H + H, H}},
        {BlockType::Three_Square_L_3, {12, 6}, {6 * d + H + H, 12 * d + H}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.type));
        const BlockPtr block = MakeBlock(c.type, c.at);
        // The expected sums may be rounded in another order than the block's own, hence a
        // tolerance instead of exact equality.
        EXPECT_NEAR(block->CenterPosition().x, c.center.x, 1e-5f);
        EXPECT_NEAR(block->CenterPosition().y, c.center.y, 1e-5f);
        EXPECT_FLOAT_EQ(block->CenterPosition().y, block->WorldPosition().y);
        EXPECT_NEAR(block->CenterPosition().x - block->WorldPosition().x, block->OffsetWorldPosition().x,
                    1e-5f);
    }
}

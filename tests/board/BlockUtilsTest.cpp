// Block queries: covered squares, the bottom blocks removed on continuing, and the next block gravity moves.
#include "board/BlockUtils.h"
#include "board/BlockFactory.h"
#include "board/Board.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

namespace {

// The last and the current coordinate are the same, so the block counts as one that has not moved.
// Each call draws a new ID.
BlockPtr MakeBlock(BlockType type, SquareCoordinate position) {
    return BlockFactory::GetBlock(Block::GetID(), BlockColorAndType(0, type, PoolKey{}), position, position);
}

} // namespace

TEST(BlockUtils, ContainCoordinateIsAboutCellsNotTheBoundingBox) {
    // L_3 is anchored at its empty lower left corner: placed at (4, 2) it covers (4, 3), (5, 2)
    // and (5, 3), but not (4, 2) itself.
    const BlockPtr corner = MakeBlock(BlockType::Three_Square_L_3, {4, 2});
    EXPECT_FALSE(BlockUtils::ContainCoordinate(*corner, {4, 2}));
    EXPECT_TRUE(BlockUtils::ContainCoordinate(*corner, {4, 3}));
    EXPECT_TRUE(BlockUtils::ContainCoordinate(*corner, {5, 2}));
    EXPECT_TRUE(BlockUtils::ContainCoordinate(*corner, {5, 3}));
    EXPECT_FALSE(BlockUtils::ContainCoordinate(*corner, {6, 2}));
}

TEST(BlockUtils, DubbedBottomBlocksStartBelowRow7) {
    struct Case {
        BlockType type;
        SquareCoordinate at;
        bool dubbed;
    };
    // The block's own row decides, not its top cell: a vertical pair at row 6 reaches row 7 and
    // still counts. L_3 at (6, 4) counts too, although its anchor square is empty.
    const Case cases[] = {
        {BlockType::Two_Square_Vertical, {6, 0}, true}, {BlockType::One_Square, {0, 5}, true},
        {BlockType::Four_Square, {7, 0}, false},        {BlockType::One_Square, {7, 3}, false},
        {BlockType::Three_Square_L_3, {6, 4}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlockUtils::IsDubbedBottomBlock(*MakeBlock(c.type, c.at)), c.dubbed)
            << BlockTypeName(c.type) << " at row " << c.at.y;
    }
}

TEST(BlockUtils, GravityPicksTheLowestFreeBlockFirstInListOrderOnTies) {
    struct Case {
        const char* name;
        const char* picture;
        char expected; // letter of the block picked
    };
    // In the third picture both blocks have row 1 as their lowest, but A's cell (2, 1) lies on B's
    // (1, 1), so B wins. The fifth is the same picture without the empty row: A now stands on row
    // 0, which makes it free, and it wins as first in the list.
    const Case cases[] = {
        {"lowest free block", "A.......\n........\n....B...", 'B'},
        {"tie goes to the first in the list", "........\nA......B", 'A'},
        {"an L_2 whose overhang rests on a block is not free, though first among equals", R"(
            AA......
            AB......
            ........)",
         'B'},
        {"the empty corner of L_3 over a block holds it", R"(
            AA......
            BA......
            ........)",
         'B'},
        {"L_2 on the floor is free although its overhang rests on a block", R"(
            AA......
            AB......)",
         'A'},
    };
    for (const Case& c : cases) {
        const Board board = BoardFromText(c.picture);
        const BlockPtr picked =
            BlockUtils::GetBlockWithHighMoveablePriority(board.GetBlocks(), board.GetSquareStatuses());
        ASSERT_NE(picked, nullptr) << c.name;
        // Turning a letter into an index works because BoardFromText lists blocks in letter order;
        // a picture must therefore use letters from A without gaps.
        const BlockPtr expected = board.GetBlocks()[static_cast<size_t>(c.expected - 'A')];
        EXPECT_EQ(picked, expected) << c.name << BoardToText(board);
    }
    // An empty list gives a null pointer, which callers have to expect.
    EXPECT_EQ(BlockUtils::GetBlockWithHighMoveablePriority({}, Grid()), nullptr);
}

// Board queries: falling squares, fitting blocks, look-ups by square, merged lists, full rows.
#include "board/BoardUtils.h"
#include "board/BlockFactory.h"
#include "board/Board.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

namespace {

// Colour 0 and equal last and current coordinates: these tests depend on shape and place alone.
// Every call makes a block with a new ID.
BlockPtr MakeBlock(BlockType type, SquareCoordinate position) {
    return BlockFactory::GetBlock(Block::GetID(), BlockColorAndType(0, type, PoolKey{}), position, position);
}

} // namespace

TEST(BoardUtils, ProjectedSquareFallsToTheFirstObstacle) {
    struct Case {
        const char* picture;
        SquareCoordinate from, to;
    };
    // In the second case A lies on row 2, so a square starting at (5, 2) passes row 4 and stops on
    // row 3. In the third A is on row 4, directly below the start, and the square stays put. The
    // last case shows that a block in the next column does not stop the fall.
    const Case cases[] = {
        {"........", {5, 2}, {0, 2}},
        {"..A.....\n........\n........", {5, 2}, {3, 2}},
        {"..A.....\n........\n........\n........\n........", {5, 2}, {5, 2}},
        {"..A.....", {0, 2}, {0, 2}},
        // The starting square is not tested.
        {"..A.....\n..B.....", {1, 2}, {1, 2}},
        {".A......\n........", {1, 2}, {0, 2}},
    };
    for (const Case& c : cases) {
        const Board board = BoardFromText(c.picture);
        EXPECT_EQ(BoardUtils::GetProjectedCoordinate(c.from, board.GetSquareStatuses()), c.to)
            << BoardToText(board);
    }
}

TEST(BoardUtils, CanPlaceBlockTestsEveryCellAgainstTheLimitsAndTheGrid) {
    const Board board = BoardFromText(R"(
        ........
        ...A....
    )");
    struct Case {
        const char* name;
        BlockType type;
        SquareCoordinate at;
        int32_t rowThreshold;
        bool fits;
    };
    // rowThreshold is exclusive: each cell must lie on a row below it, so 14 allows the whole
    // grid. With a threshold of 1 the vertical pair at (0, 0) fails because of its cell on row 1,
    // while the horizontal pair keeps to row 0 and fits.
    const Case cases[] = {
        {"last cell in column 8", BlockType::Three_Square_Horizontal, {5, 6}, 14, false},
        {"last cell in column 7", BlockType::Three_Square_Horizontal, {5, 5}, 14, true},
        {"top cell on row 14", BlockType::Two_Square_Vertical, {13, 0}, 14, false},
        {"top cell on the threshold row", BlockType::Two_Square_Vertical, {0, 0}, 1, false},
        {"one-row block below the threshold row", BlockType::Two_Square_Horizontal, {0, 0}, 1, true},
        {"a cell on an occupied square", BlockType::Four_Square, {0, 2}, 14, false},
        {"next to the occupied square", BlockType::Four_Square, {0, 4}, 14, true},
        {"the empty corner of L_3 over it", BlockType::Three_Square_L_3, {0, 3}, 14, true},
        {"L_3 with a cell on it", BlockType::Three_Square_L_3, {0, 2}, 14, false},
    };
    for (const Case& c : cases) {
        // The block itself sits at (0, 0) and is tried at c.at, so its cells must be worked out
        // from the argument and not from its own coordinate.
        EXPECT_EQ(BoardUtils::CanPlaceBlock(*MakeBlock(c.type, {0, 0}), c.at, board.GetSquareStatuses(),
                                            c.rowThreshold),
                  c.fits)
            << c.name;
    }
}

TEST(BoardUtils, BlockAtCoordinateSearchesTheListInOrder) {
    const Board board = BoardFromText(R"(
        AA.B....
        .A.B....
    )");
    const BlockPtr corner = board.GetBlocks()[0];
    const BlockPtr pair = board.GetBlocks()[1];
    EXPECT_EQ(BoardUtils::GetBlockAtCoordinate(board, {1, 1}), corner);
    EXPECT_EQ(BoardUtils::GetBlockAtCoordinate(board, {0, 3}), pair);
    EXPECT_EQ(BoardUtils::GetBlockAtCoordinate(board, {0, 0}), nullptr) << "the empty corner of L_3";
    // Squares outside the grid give a null pointer rather than an error, so a caller can ask about
    // a neighbour beyond the edge.
    for (const SquareCoordinate off :
         {SquareCoordinate(14, 0), SquareCoordinate(-1, 0), SquareCoordinate(0, 8)}) {
        EXPECT_EQ(BoardUtils::GetBlockAtCoordinate(board, off), nullptr) << off.y << ", " << off.x;
    }

    // Another block in the corner is found; of two blocks on one square, the first in the list.
    const BlockPtr inCorner = MakeBlock(BlockType::One_Square, {0, 0});
    const BlockPtr overPair = MakeBlock(BlockType::One_Square, {0, 3});
    // The order matters: overPair stands before pair, so it is the one found on their shared
    // square (0, 3). The corner block stands before inCorner, yet the search must go past it at
    // (0, 0), because it has no cell there.
    const Board crowded(std::vector<BlockPtr>{corner, overPair, pair, inCorner});
    EXPECT_EQ(BoardUtils::GetBlockAtCoordinate(crowded, {0, 0}), inCorner);
    EXPECT_EQ(BoardUtils::GetBlockAtCoordinate(crowded, {0, 3}), overPair);
}

TEST(BoardUtils, GetBlocksJoinsBoardsInOrderAndSkipsMissingOnes) {
    const Board game = BoardFromText("AB......");
    const Board spawning = BoardFromText("......CD");
    // The missing board sits between the two others to show that skipping it neither ends the join
    // nor leaves a null entry in the list.
    const std::vector<BlockPtr> joined = BoardUtils::GetBlocks({&game, nullptr, &spawning});
    const std::vector<BlockPtr> expected{game.GetBlocks()[0], game.GetBlocks()[1], spawning.GetBlocks()[0],
                                         spawning.GetBlocks()[1]};
    EXPECT_EQ(joined, expected);
    EXPECT_TRUE(BoardUtils::GetBlocks({nullptr}).empty());
}

TEST(BoardUtils, FullRowsGiveTheirCellsBottomRowFirst) {
    // Only rows 5 and 6 are full. Row 4 has 6 of its 8 squares taken and row 7 has 2, so neither
    // may count.
    const Board board = BoardFromText(R"(
        ..AA....
        BBCCDDEE
        BBCCDDEE
        FFFGGG..
        ........
        ........
        ........
        ........
    )");
    EXPECT_EQ(BoardUtils::GetClearRows(board.GetSquareStatuses()), 2);
    std::vector<SquareCoordinate> expected;
    // The lists are compared unsorted, so the order is part of the result: (5, 0) to (5, 7), then
    // (6, 0) to (6, 7), 16 squares in all.
    for (const int32_t row : {5, 6}) {
        for (int32_t x = 0; x < 8; ++x) {
            expected.emplace_back(row, x);
        }
    }
    EXPECT_EQ(BoardUtils::GetComboCoordinates(board.GetSquareStatuses()), expected);
    // The same full rows count as a combo in the game but for neither spawning check, so the three
    // queries are not interchangeable.
    EXPECT_TRUE(board.HasAComboInGame());
    EXPECT_FALSE(board.HasAComboOnBottomSpawning());
    EXPECT_FALSE(board.HasAComboOnTopSpawning());

    // Six of eight squares are taken: a row with gaps gives a count of 0 and an empty list.
    const Board none = BoardFromText("AAA.BBB.");
    EXPECT_EQ(BoardUtils::GetClearRows(none.GetSquareStatuses()), 0);
    EXPECT_TRUE(BoardUtils::GetComboCoordinates(none.GetSquareStatuses()).empty());
}

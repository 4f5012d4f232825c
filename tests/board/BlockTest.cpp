// Blocks: identity by ID, factory and copies, moved objects, spawn candidates.
#include "board/Block.h"
#include "board/BlockFactory.h"
#include "board/Board.h"
#include "board/Move.h"

#include "support/BoardText.h"

#include "random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Random;
using engine::ScriptedSource;

namespace {

// The default ID is drawn anew on each call, so two calls make two different blocks. Passing the
// ID of an existing block makes another object of that same block.
BlockPtr MakeBlock(BlockType type, SquareCoordinate position, int32_t id = Block::GetID()) {
    return BlockFactory::GetBlock(id, BlockColorAndType(2, type, PoolKey{}), SquareCoordinate::Default,
                                  position);
}

// Candidate lists come shuffled, so both sides are put in order by row and then column before they
// are compared.
std::vector<SquareCoordinate> Sorted(std::vector<SquareCoordinate> squares) {
    std::sort(squares.begin(), squares.end(),
              [](SquareCoordinate a, SquareCoordinate b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return squares;
}

// Both rows and the last column are included: (0, 1, 6) gives 2 rows of 7 columns, 14 squares.
// They come out row by row, the same order that Sorted produces.
std::vector<SquareCoordinate> RowsAndColumns(int32_t firstRow, int32_t lastRow, int32_t lastColumn) {
    std::vector<SquareCoordinate> squares;
    for (int32_t y = firstRow; y <= lastRow; ++y) {
        for (int32_t x = 0; x <= lastColumn; ++x) {
            squares.emplace_back(y, x);
        }
    }
    return squares;
}

} // namespace

TEST(Block, IdsComeFromOneRunWideCounter) {
    const int32_t first = Block::GetID();
    const int32_t second = Block::GetID();
    EXPECT_EQ(second, first + 1);
    // Reading a picture draws from the same counter. Only a greater ID is asked for, so the reader
    // is free to draw more than one.
    EXPECT_GT(BoardFromText("A.......").GetBlocks()[0]->ID, second);
}

// Shape, colour and place play no part in equality: a single square with the same ID equals the
// four-square block, while a twin alike in all three does not.
TEST(Block, EqualityIsByIdForBlocksAndBlockPointers) {
    const BlockPtr block = MakeBlock(BlockType::Four_Square, {0, 0});
    const BlockPtr sameId = MakeBlock(BlockType::One_Square, {5, 5}, block->ID);
    const BlockPtr twin = MakeBlock(BlockType::Four_Square, {0, 0});
    EXPECT_TRUE(block->Equals(*sameId));
    EXPECT_EQ(block, sameId);
    EXPECT_NE(block, twin) << "same colour, shape and place, but another block";
    // Null is a valid argument and equals no block, though two null pointers equal each other.
    EXPECT_FALSE(block->Equals(nullptr));
    EXPECT_NE(block, BlockPtr());
    EXPECT_EQ(BlockPtr(), BlockPtr());
    EXPECT_EQ(block->GetHashCode(), block->ID);
    // Equal pointers must hash alike, or a hashed container would miss a block when asked with
    // another object of it.
    EXPECT_EQ(std::hash<BlockPtr>{}(block), std::hash<BlockPtr>{}(sameId));

    // Searches over block lists find a block by identity, whichever object of it they hold.
    const std::vector<BlockPtr> list{twin, sameId};
    // The twin at index 0 looks the same but is passed over; the match is index 1, a different
    // object with the same ID.
    EXPECT_EQ(std::find(list.begin(), list.end(), block) - list.begin(), 1);
}

// The loop runs past the nine shapes on purpose: from None upwards the factory answers with null
// instead of a block.
TEST(BlockFactory, MakesTheShapeOfTheRecordOrNothing) {
    for (int32_t value = 0; value <= 10; ++value) {
        const auto type = static_cast<BlockType>(value);
        const BlockPtr block =
            BlockFactory::GetBlock(7, BlockColorAndType(3, type, PoolKey{}), {1, 2}, {3, 4});
        if (value >= static_cast<int32_t>(BlockType::None)) {
            EXPECT_EQ(block, nullptr) << value;
            continue;
        }
        ASSERT_NE(block, nullptr) << value;
        EXPECT_EQ(block->Type(), type);
        EXPECT_EQ(block->ID, 7);
        EXPECT_EQ(block->blockColorAndType.blockColor, 3);
        EXPECT_EQ(block->lastWorldCoordinate, SquareCoordinate(1, 2));
        EXPECT_EQ(block->worldCoordinate, SquareCoordinate(3, 4));
    }
}

TEST(BlockFactory, CopyKeepsIdentityAndPlaceButNotDragState) {
    const Board board = BoardFromText(R"(
        ..AA....
        ..AA....
    )");
    // Working on a separate copy leaves the board's own object without drag state. The board still
    // holds a block with this ID, and its squares must not block the copy's own range.
    BlockPtr block = BlockFactory::GetBlock(board.GetBlocks()[0]);
    block->Landed(board);
    block->SetDraggingSquaresCount(-2);
    // The block must have drag state at this point, or finding none in the copy below would prove
    // nothing.
    ASSERT_FALSE(block->HorizontalDraggableCoordinates().empty());

    const BlockPtr copy = BlockFactory::GetBlock(block);
    EXPECT_NE(copy.get(), block.get());
    EXPECT_EQ(copy, block);
    EXPECT_EQ(copy->Type(), BlockType::Four_Square);
    EXPECT_EQ(copy->worldCoordinate, block->worldCoordinate);
    EXPECT_EQ(copy->lastWorldCoordinate, block->lastWorldCoordinate);
    EXPECT_EQ(copy->DraggingSquaresCount(), 0);
    EXPECT_TRUE(copy->HorizontalDraggableCoordinates().empty());
    EXPECT_FALSE(copy->LeftmostDraggableCoordinate());
    EXPECT_TRUE(copy->ComboCoordinates().empty());
    EXPECT_EQ(BlockFactory::GetBlock(BlockPtr()), nullptr);
}

// Each move hands its starting place on as the last coordinate of the new object. After Default to
// (12, 3) to (4, 3), the second object remembers (12, 3) and not Default.
TEST(Block, MovingMakesNewObjectsOfTheSameBlock) {
    const BlockPtr created = MakeBlock(BlockType::Three_Square_L_2, SquareCoordinate::Default);
    const BlockPtr first = created->GetBlockAtNewPosition(Move(Board(), created, {12, 3}));
    const BlockPtr second = first->GetBlockAtNewPosition(Move(Board(), first, {4, 3}));
    EXPECT_EQ(first->ID, created->ID);
    EXPECT_EQ(second->ID, created->ID);
    EXPECT_EQ(second->Type(), BlockType::Three_Square_L_2);
    EXPECT_EQ(first->lastWorldCoordinate, SquareCoordinate::Default);
    EXPECT_EQ(second->lastWorldCoordinate, SquareCoordinate(12, 3));
    EXPECT_EQ(second->worldCoordinate, SquareCoordinate(4, 3));
    EXPECT_EQ(created->worldCoordinate, SquareCoordinate::Default) << "the old object stays where it was";
}

// A candidate is a place for the block's lower left corner where all of its cells fit into the two
// spawn rows, 0 and 1 at the bottom or 12 and 13 at the top, and miss the filled squares. At the
// threshold only row 13 is left at the top, so shapes two rows high have no candidates.
TEST(Block, SpawnCandidatesFollowRowsAndFreeSquares) {
    const Board empty;
    // Rows 11 and 12 of column 6.
    const Board gameAtThreshold(std::vector<BlockPtr>{MakeBlock(BlockType::Two_Square_Vertical, {11, 6})});
    ASSERT_TRUE(gameAtThreshold.IsAtThreshold());
    // One square at (0, 3). An L_1 fills its corner, so it cannot stand at column 3 or, with its
    // second low cell, at column 2. An L_3 has its low cell one column to the right, so only
    // column 2 is barred and its empty corner may stand over the square.
    const Board spawningWithCorner = BoardFromText(R"(
        ........
        ...A....
    )");

    enum class Rows { Bottom, Top };
    struct Case {
        const char* name;
        BlockType type;
        Rows rows;
        const Board* game;
        const Board* spawning;
        std::vector<SquareCoordinate> expected;
    };
    auto without = [](std::vector<SquareCoordinate> squares, std::vector<SquareCoordinate> removed) {
        std::erase_if(squares, [&](SquareCoordinate s) {
            return std::find(removed.begin(), removed.end(), s) != removed.end();
        });
        return squares;
    };
    const Case cases[] = {
        {"three in a row fits columns 0 to 5", BlockType::Three_Square_Horizontal, Rows::Top, &empty, &empty,
         RowsAndColumns(12, 13, 5)},
        {"square pair on rows 0 and 1", BlockType::Two_Square_Horizontal, Rows::Bottom, &empty, &empty,
         RowsAndColumns(0, 1, 6)},
        {"a two-row block fits only on the lower row", BlockType::Four_Square, Rows::Bottom, &empty, &empty,
         RowsAndColumns(0, 0, 6)},
        {"game at threshold: row 13 only", BlockType::One_Square, Rows::Top, &gameAtThreshold, &empty,
         RowsAndColumns(13, 13, 7)},
        {"game at threshold: no room for two rows",
         BlockType::Two_Square_Vertical,
         Rows::Top,
         &gameAtThreshold,
         &empty,
         {}},
        {"game at threshold: no room for an L",
         BlockType::Three_Square_L_3,
         Rows::Top,
         &gameAtThreshold,
         &empty,
         {}},
        {"an occupied corner bars a square", BlockType::One_Square, Rows::Bottom, &empty, &spawningWithCorner,
         without(RowsAndColumns(0, 1, 7), {{0, 3}})},
        {"an occupied corner bars an L whose corner is a cell", BlockType::Three_Square_L_1, Rows::Bottom,
         &empty, &spawningWithCorner, without(RowsAndColumns(0, 0, 6), {{0, 2}, {0, 3}})},
        {"the empty corner of L_3 may stand over it", BlockType::Three_Square_L_3, Rows::Bottom, &empty,
         &spawningWithCorner, without(RowsAndColumns(0, 0, 6), {{0, 2}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records the draws made by the code under test. It is declared before the scope that uses
        // it, so it is destroyed after that scope has ended.
        ScriptedSource source;
        Random::ScopedSource scope(Random::Deal(), source);
        const BlockPtr block = MakeBlock(c.type, SquareCoordinate::Default);
        const auto candidates = c.rows == Rows::Top
                                    ? block->GetSpawnedCoordinatesOnTop(*c.game, *c.spawning)
                                    : block->GetSpawnedCoordinatesOnBottom(*c.game, *c.spawning);
        EXPECT_EQ(Sorted(candidates), Sorted(c.expected)) << BoardToText(*c.spawning);
        // The list is shuffled once, with one seed from the deal stream.
        ASSERT_EQ(source.IntDraws().size(), 1u);
        // The draw is made even when no candidate is left, as in the two cases without room, so
        // the number of draws does not depend on the board.
        EXPECT_EQ(source.IntDraws()[0].minInclusive, -10000);
        EXPECT_EQ(source.IntDraws()[0].maxExclusive, 10000);
    }
}

// The seed may change the order but not the set. Each pass installs a fresh source holding one
// value, which becomes the seed of the shuffle. Two seeds must give different orders, the first
// must also differ from plain row order, and sorted they must agree.
TEST(Block, SpawnCandidatesComeInShuffledOrder) {
    const BlockPtr block = MakeBlock(BlockType::One_Square, SquareCoordinate::Default);
    const Board empty;
    std::vector<std::vector<SquareCoordinate>> orders;
    for (const int32_t seed : {1, 2}) {
        ScriptedSource source({seed});
        Random::ScopedSource scope(Random::Deal(), source);
        orders.push_back(block->GetSpawnedCoordinatesOnTop(empty, empty));
    }
    EXPECT_NE(orders[0], orders[1]);
    EXPECT_NE(orders[0], RowsAndColumns(12, 13, 7));
    EXPECT_EQ(Sorted(orders[0]), Sorted(orders[1]));
}

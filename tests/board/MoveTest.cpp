// Moves: the moved block is a new object at the end of the list; spawn moves are refused when they fill a
// row.
#include "board/Move.h"
#include "board/BlockFactory.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

TEST(Move, ExecuteReplacesEveryObjectOfTheBlockWithANewOneAtTheEnd) {
    const Board board = BoardFromText("AB.CC...");
    const BlockPtr a = board.GetBlocks()[0];
    const BlockPtr b = board.GetBlocks()[1];
    const BlockPtr c = board.GetBlocks()[2];
    // Move an older object of B: equality by ID still drops the board's object of it.
    const BlockPtr olderB = BlockFactory::GetBlock(b->ID, b->blockColorAndType, {9, 9}, {5, 5});
    const MoveTransition transition = Move(board, olderB, {6, 2}).Execute();
    const Board& moved = transition.GetBoard();

    ASSERT_EQ(moved.GetBlocks().size(), 3u);
    EXPECT_EQ(moved.GetBlocks()[0].get(), a.get());
    EXPECT_EQ(moved.GetBlocks()[1].get(), c.get());
    const BlockPtr last = moved.GetBlocks()[2];
    EXPECT_EQ(last, b);
    EXPECT_EQ(last->worldCoordinate, SquareCoordinate(6, 2));
    EXPECT_EQ(last->lastWorldCoordinate, SquareCoordinate(5, 5)) << "the moved object's own position";
    EXPECT_FALSE(moved.GetSquareStatuses().IsOccupied({0, 1}));
    EXPECT_TRUE(moved.GetSquareStatuses().IsOccupied({6, 2})) << "nothing falls";
    EXPECT_EQ(&transition.GetMoveStatus(), &MoveStatus::Default);
    EXPECT_EQ(board.GetBlocks()[1].get(), b.get()) << "the board moved from is untouched";
}

TEST(Move, StatusOfSpawnMovesTestsRowsZeroOneTwelveAndThirteen) {
    // A spawning board with seven squares of row 0 and of rows 6, 12 and 13 taken; the new
    // square goes into column 7 of one of them.
    const std::string spawning = R"(
        AAABBB..
        CCCDDDE.
        ........
        ........
        ........
        ........
        ........
        FFFGGGH.
        ........
        ........
        ........
        ........
        ........
        IIIJJJK.
    )";
    const Board board = BoardFromText(spawning);
    struct Case {
        int32_t row;
        const MoveStatus* onSpawning;
    };
    const Case cases[] = {
        {0, &MoveStatus::Illegal},
        {6, &MoveStatus::Done},
        {12, &MoveStatus::Illegal},
        {13, &MoveStatus::Done}, // row 13 has two squares free
    };
    for (const Case& c : cases) {
        const BlockPtr square = BlockFactory::GetBlock(Block::GetID(), BlockColorAndType(),
                                                       SquareCoordinate::Default, SquareCoordinate::Default);
        const Move move(board, square, {c.row, 7});
        const MoveTransition spawned = move.Execute(MoveType::OnSpawning);
        EXPECT_EQ(&spawned.GetMoveStatus(), c.onSpawning)
            << "row " << c.row << BoardToText(spawned.GetBoard());
        EXPECT_EQ(&move.Execute(MoveType::Normal).GetMoveStatus(), &MoveStatus::Default) << "row " << c.row;
    }
    EXPECT_TRUE(MoveStatus::Done.IsDone());
    EXPECT_FALSE(MoveStatus::Done.IsIllegal());
    EXPECT_TRUE(MoveStatus::Default.IsDone());
    EXPECT_FALSE(MoveStatus::Default.IsIllegal());
    EXPECT_FALSE(MoveStatus::Illegal.IsDone());
    EXPECT_TRUE(MoveStatus::Illegal.IsIllegal());
    EXPECT_NE(&MoveStatus::Default, &MoveStatus::Done);
}

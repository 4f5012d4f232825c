// The move evaluator on row masks: which positions and moves it takes, and which it leaves to the model.
#include "board/FastMoveEvaluator.h"

#include "board/BlockFactory.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FastMoveEvaluator, TakesOnlyPositionsTheModelCouldHaveMade) {
    const Board board = BoardFromText(R"(
        B.......
        AAA.CC..
    )");
    const BlockPtr a = board.GetBlocks()[0];
    // Another object of A, one square to the right: it covers two of A's squares.
    const BlockPtr shifted = BlockFactory::GetBlock(Block::GetID(), a->blockColorAndType, {0, 1}, {0, 1});
    // Another object of C under its own ID, somewhere free.
    const BlockPtr twin =
        BlockFactory::GetBlock(board.GetBlocks()[2]->ID, a->blockColorAndType, {5, 0}, {5, 0});
    struct Case {
        std::string name;
        Board gameBoard;
        Board spawningBoard;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"an empty position", Board(), Board(), true},
        {"a position at rest", board, Board(), true},
        {"a waiting block over a game block's square", board, Board({shifted}), false},
        {"two blocks with one ID", board, Board({twin}), false},
    };
    for (const Case& c : cases) {
        FastMoveEvaluator evaluator;
        EXPECT_EQ(evaluator.Load(c.gameBoard, c.spawningBoard), c.taken) << c.name;
        if (!c.taken) {
            EXPECT_FALSE(evaluator.Evaluate(0, 1).has_value()) << c.name << ": nothing is loaded";
        }
    }
}

TEST(FastMoveEvaluator, PlaysOnlyMovesInsideTheGridOntoFreeSquares) {
    // A at (0, 0) to (0, 2), B on top of it, C at (0, 4) and (0, 5).
    const Board board = BoardFromText(R"(
        B.......
        AAA.CC..
    )");
    FastMoveEvaluator evaluator;
    ASSERT_TRUE(evaluator.Load(board, Board()));
    struct Case {
        std::string name;
        size_t block;
        int32_t offset;
        bool played;
    };
    const std::vector<Case> cases = {
        {"into the free square", 0, 1, true},
        {"onto another block's square", 0, 2, false}, // A by two would cover C's square (0, 4)
        {"off the left edge", 0, -1, false},
        {"off the right edge", 2, 3, false},
        {"onto free squares", 2, 2, true},
        {"a block past the game board's list", 3, 1, false},
        {"sideways in an empty row", 1, 7, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluator.Evaluate(c.block, c.offset).has_value(), c.played) << c.name;
    }
    // Nothing here fills a row: every move that is played clears nothing.
    EXPECT_EQ(evaluator.Evaluate(2, 2), FastMoveEvaluator::Outcome{});
}

} // namespace

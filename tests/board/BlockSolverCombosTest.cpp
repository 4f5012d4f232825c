// Combo steps: the rainbow pass, the row pass, cut blocks and their leftovers, and the order of what
// explodes.
#include "board/BlockFactory.h"
#include "board/BlockSolver.h"
#include "board/BlockUtils.h"
#include "board/BoardUtils.h"
#include "board/ComboResults.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

// Names the blocks of a picture's board by their letters: the board lists them in letter order.
class Letters {
public:
    // Needs the same picture the board was built from, with one block per letter, and must run
    // before the step changes the board's list.
    Letters(const Board& board, std::string_view picture) {
        std::set<char> letters;
        for (const char c : picture) {
            if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
                letters.insert(c);
            }
        }
        // The set is sorted and free of duplicates, so stepping through it alongside the block
        // list pairs the first block with the lowest letter, the second with the next, and so on.
        auto letter = letters.begin();
        for (const BlockPtr& block : board.GetBlocks()) {
            _byId[block->ID] = *letter++;
        }
    }

    // "RSBC": the letters of the blocks in list order, '?' for a block the picture did not hold.
    [[nodiscard]] std::string Of(const std::vector<BlockPtr>& blocks) const {
        std::string text;
        for (const BlockPtr& block : blocks) {
            const auto found = _byId.find(block->ID);
            text += found == _byId.end() ? '?' : found->second;
        }
        return text;
    }

private:
    std::map<int32_t, char> _byId;
};

int32_t HighestId(const Board& board) {
    // An empty board gives -1.
    int32_t highest = -1;
    for (const BlockPtr& block : board.GetBlocks()) {
        highest = std::max(highest, block->ID);
    }
    return highest;
}

// Both results of a step, kept together so a test can look at the rainbow pass and at the final
// outcome.
struct Step {
    ComboPreSolver pre;
    ComboSolver solved;
};

// Runs the two passes in the order they depend on each other: the second takes the result of the
// first. The board is passed by reference and loses blocks when there is a rainbow combo, so
// anything needed from its earlier state must be read before this call.
Step SolveOneStep(Board& board) {
    const BlockSolver solver;
    ComboPreSolver pre = solver.PreSolveCombos(board);
    // Has to come before the return, which moves pre away.
    ComboSolver solved = solver.SolveCombos(pre);
    return {std::move(pre), std::move(solved)};
}

} // namespace

TEST(BlockSolverCombos, ACutBlockLeavesItsSurvivingRowAsANewBlockOfItsColour) {
    struct Case {
        std::string name;
        std::string picture;
        std::string expected; // the board the step returns, before anything falls
    };
    // The last line of a picture is row 0. In the first case row 0 is full, so A loses its lower
    // cell and keeps the one at row 1, column 2.
    const std::vector<Case> cases{
        {"Two_Square_Vertical, bottom row cleared", "..A.....\nBBACCCDD", "..A.....\n........"},
        {"Two_Square_Vertical, top row cleared", "BBACCCDD\n..A.....", "........\n..A....."},
        {"Three_Square_L_1, bottom row cleared", "..A.....\nBBAACCDD", "..A.....\n........"},
        {"Three_Square_L_1, top row cleared", "BBACCCDD\n..AA....", "........\n..AA...."},
        {"Three_Square_L_2, bottom row cleared", "..AA....\nBBACCCDD", "..AA....\n........"},
        {"Three_Square_L_2, top row cleared", "BBAACCDD\n..A.....", "........\n..A....."},
        {"Three_Square_L_3, bottom row cleared", "..AA....\nBBBACCDD", "..AA....\n........"},
        {"Three_Square_L_3, top row cleared", "BBAACCDD\n...A....", "........\n...A...."},
        {"Three_Square_L_4, bottom row cleared", "...A....\nBBAACCDD", "...A....\n........"},
        {"Three_Square_L_4, top row cleared", "BBBACCDD\n..AA....", "........\n..AA...."},
        {"Four_Square, bottom row cleared", "..AA....\nBBAACCDD", "..AA....\n........"},
        {"Four_Square, top row cleared", "BBAACCDD\n..AA....", "........\n..AA...."},
        {"Four_Square high up, bottom row cleared", "..AA....\nBBAACCDD\n........\n........\n........",
         "..AA....\n........\n........\n........\n........"},
    };
    const std::map<char, int32_t> legend{{'A', 3}, {'B', 1}, {'C', 2}, {'D', 4}};
    for (const Case& c : cases) {
        Board board = BoardFromText(c.picture, legend);
        const Letters letters(board, c.picture);
        const int32_t highestBefore = HighestId(board);
        const Step step = SolveOneStep(board);

        EXPECT_FALSE(step.pre.hasRainbowCombo) << c.name;
        // The cut block counts as exploded along with the blocks that vanish whole, even though
        // part of it lives on under a new ID.
        EXPECT_EQ(letters.Of(step.solved.explodedBlocks), "ABCD") << c.name;
        // Both boards go through the same text conversion, so the pictures' layout cannot cause a
        // difference. The high-up case also shows that a leftover stays in its row, with three
        // empty rows below it.
        EXPECT_EQ(BoardToText(step.solved.returnedBoard), BoardToText(BoardFromText(c.expected, {{'A', 3}})))
            << c.name;
        ASSERT_EQ(step.solved.returnedBoard.GetBlocks().size(), 1u) << c.name;
        const BlockPtr& leftover = step.solved.returnedBoard.GetBlocks().front();
        EXPECT_GT(leftover->ID, highestBefore) << c.name << ": a leftover is a new block";
        // The leftover has no earlier position to carry over from the block it was cut from.
        EXPECT_EQ(leftover->lastWorldCoordinate, SquareCoordinate::Default) << c.name;
        // The pool key must follow the leftover's own type, not the type of the cut block: a
        // Four_Square of colour 3 leaves a block keyed as colour 3 and Two_Square_Horizontal.
        EXPECT_EQ(leftover->blockColorAndType.specificBlockType, BlockPoolKeys::Of(3, leftover->Type()))
            << c.name;
    }
}

TEST(BlockSolverCombos, EveryTwoRowShapeAnywhereIsCutOrClearedWholeByTheRowsItCrosses) {
    // Every place of every two-row shape, with its bottom row, its top row or both rows full:
    // the leftover covers exactly the surviving cells, and two full rows take the block whole.
    const BlockType shapes[] = {BlockType::Two_Square_Vertical, BlockType::Three_Square_L_1,
                                BlockType::Three_Square_L_2,    BlockType::Three_Square_L_3,
                                BlockType::Three_Square_L_4,    BlockType::Four_Square};
    for (const BlockType shape : shapes) {
        // Stops one row short of the top, since these shapes also need row y + 1.
        for (int32_t y = 0; y + 1 < BoardDefinition::Height; ++y) {
            for (int32_t x = 0; x < BoardDefinition::Width; ++x) {
                const BlockPtr block = BlockFactory::GetBlock(
                    Block::GetID(), BlockColorAndType(4, shape, BlockPoolKeys::Of(4, shape)), {y, x}, {y, x});
                // Columns run to the right edge, so a shape two columns wide does not fit at the
                // last one. The check against an empty grid skips such places.
                if (!BoardUtils::CanPlaceBlock(*block, {y, x}, Grid(), BoardDefinition::Height)) {
                    continue;
                }
                // The same block object goes through all three variants, so its combo coordinates
                // have to be read after the step of the current variant.
                for (const std::set<int32_t>& fullRows : {std::set<int32_t>{y}, {y + 1}, {y, y + 1}}) {
                    // The tested block goes in first, which is why it must also be the first to
                    // explode below.
                    std::vector<BlockPtr> blocks{block};
                    // The block's own cells, taken before any filler is added. The loop puts
                    // single squares only on the others, so nothing overlaps and each chosen row
                    // ends up exactly full.
                    const Grid own = Board(blocks).GetSquareStatuses();
                    for (const int32_t row : fullRows) {
                        for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
                            if (!own.IsOccupied({row, column})) {
                                blocks.push_back(BlockFactory::GetBlock(
                                    Block::GetID(), BlockColorAndType(0, BlockType::One_Square, PoolKey{}),
                                    {row, column}, {row, column}));
                            }
                        }
                    }
                    Board board(blocks);
                    const std::string where = std::string(BlockTypeName(shape)) + " at (" +
                                              std::to_string(y) + ", " + std::to_string(x) + "), " +
                                              std::to_string(fullRows.size()) + " full row(s) from row " +
                                              std::to_string(*fullRows.begin());
                    const Step step = SolveOneStep(board);
                    // Each filler lies in a full row and the tested block crosses at least one, so
                    // the exploded list must be as long as the block list.
                    ASSERT_EQ(step.solved.explodedBlocks.size(), blocks.size()) << where;
                    ASSERT_EQ(step.solved.explodedBlocks.front(), block) << where;

                    std::vector<SquareCoordinate> surviving;
                    for (const SquareCoordinate& cell : block->WorldCoordinates()) {
                        if (fullRows.count(cell.y) == 0) {
                            surviving.push_back(cell);
                        }
                    }
                    std::vector<SquareCoordinate> cleared = block->WorldCoordinates();
                    std::erase_if(cleared,
                                  [&](SquareCoordinate cell) { return fullRows.count(cell.y) == 0; });
                    // Left unsorted on purpose of the check: the solver's own order must already
                    // be by row, then column. Three_Square_L_3 at (0, 0) with both rows full must
                    // give (0, 1), (1, 0), (1, 1), although its cell list starts with (1, 0).
                    std::vector<SquareCoordinate> marked = block->ComboCoordinates();
                    const auto byRowThenColumn = [](SquareCoordinate a, SquareCoordinate b) {
                        return a.y != b.y ? a.y < b.y : a.x < b.x;
                    };
                    std::sort(cleared.begin(), cleared.end(), byRowThenColumn);
                    EXPECT_EQ(marked, cleared) << where << ": the cleared cells, bottom row first";

                    const auto& left = step.solved.returnedBoard.GetBlocks();
                    // With both rows full there is no leftover, and the checks on the front block
                    // further down would have nothing to read.
                    if (surviving.empty()) {
                        EXPECT_TRUE(left.empty()) << where;
                        continue;
                    }
                    ASSERT_EQ(left.size(), 1u) << where;
                    // Leftover and cut block may list their cells in different orders, so both
                    // sides are sorted and only the covered cells count.
                    std::vector<SquareCoordinate> leftoverCells = left.front()->WorldCoordinates();
                    std::sort(leftoverCells.begin(), leftoverCells.end(), byRowThenColumn);
                    std::sort(surviving.begin(), surviving.end(), byRowThenColumn);
                    EXPECT_EQ(leftoverCells, surviving) << where;
                    EXPECT_EQ(left.front()->blockColorAndType.blockColor, 4) << where;
                    EXPECT_TRUE(left.front()->blockColorAndType.specificBlockType.Is<NormalBlockPoolType>())
                        << where;
                }
            }
        }
    }
}

TEST(BlockSolverCombos, ABoardWithoutAFullRowComesBackWithTheSameBlocks) {
    // Row 0 misses only its last column, and B is a rainbow in that row: a rainbow alone must not
    // start a combo.
    const std::string picture = R"(
        ..AA....
        BBAACCC.
    )";
    Board board = BoardFromText(picture, {{'B', Rainbow}});
    const std::vector<BlockPtr> before = board.GetBlocks();
    for (const BlockPtr& block : before) {
        // Marks all cells of each block, as the next assertion confirms, so the empty lists at the
        // end can only come from the step itself.
        block->Flash(); // leftovers of an earlier step, rewritten by this one
        ASSERT_EQ(block->ComboCoordinates(), block->WorldCoordinates());
    }
    const Step step = SolveOneStep(board);

    EXPECT_FALSE(step.pre.hasRainbowCombo);
    EXPECT_TRUE(step.pre.comboCoordinates.empty());
    EXPECT_TRUE(step.pre.rainbowComboExplodedBlocks.empty());
    EXPECT_EQ(step.pre.returnedBoard.GetBlocks(), before);
    EXPECT_TRUE(step.solved.explodedBlocks.empty());
    EXPECT_EQ(step.solved.returnedBoard.GetBlocks(), before);
    EXPECT_EQ(board.GetBlocks(), before) << "without a rainbow combo nothing is consumed";
    for (const BlockPtr& block : before) {
        EXPECT_TRUE(block->ComboCoordinates().empty()) << block->ID;
    }
}

TEST(BlockSolverCombos, FullRowsClearTogetherAndExplodeInBoardOrder) {
    struct Case {
        std::string name;
        std::string picture;
        std::string expectedExploded;
        std::string expectedAfter; // letters of the board the step returns, leftovers last as '?'
        int32_t comboCells = 0;
    };
    // In the third case B fills columns 2 and 3 of both full rows and goes whole, while F reaches
    // into row 2 and leaves one cell. In the last case rows 0 and 2 are full: B keeps its upper
    // half in row 1, D its cell in row 3, and H between them is untouched.
    const std::vector<Case> cases{
        {"row 0 of one-row blocks", "ABBCCCDE", "ABCDE", "", 8},
        {"row 0 with blocks above it", "..F.....\nABBCCCDE", "ABCDE", "F", 8},
        {"two rows at once: a square across both goes whole, a pair across one is cut",
         "......F.\nAABBCCFD\nEEBBGGGH", "ABCDEFGH", "?", 16},
        {"two rows apart, one block cut by each", "...D....\nAAADEEFF\n..BB.H..\nCCBBGGII", "ABCDEFGI", "H??",
         16},
    };
    for (const Case& c : cases) {
        Board board = BoardFromText(c.picture);
        const Letters letters(board, c.picture);
        // Taken before the step, to serve as the reference for which rows were full.
        const Grid grid = board.GetSquareStatuses();
        const Step step = SolveOneStep(board);

        EXPECT_EQ(step.pre.comboCoordinates, BoardUtils::GetComboCoordinates(grid)) << c.name;
        EXPECT_EQ(static_cast<int32_t>(step.pre.comboCoordinates.size()), c.comboCells) << c.name;
        EXPECT_EQ(letters.Of(step.solved.explodedBlocks), c.expectedExploded) << c.name;
        // Leftovers carry IDs that were not in the picture, so they read as '?'. Untouched blocks
        // keep their letters and come first.
        EXPECT_EQ(letters.Of(step.solved.returnedBoard.GetBlocks()), c.expectedAfter) << c.name;
        for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
            if (grid.IsRowFull(row)) {
                // A leftover must not reach into a cleared row, even when several rows clear at
                // once.
                EXPECT_TRUE(step.solved.returnedBoard.GetSquareStatuses().IsRowEmpty(row))
                    << c.name << ": row " << row << "\n"
                    << BoardToText(step.solved.returnedBoard);
            }
        }
    }
}

TEST(BlockSolverCombos, LeftoversOfOneStepTakeConsecutiveNewIdsInBoardOrder) {
    const std::string picture = R"(
        .A....B.
        AACCCDBB
    )";
    Board board = BoardFromText(picture);
    const BlockPtr a = board.GetBlocks()[0];
    const BlockPtr b = board.GetBlocks()[1];
    // Uses up one ID to learn where the counter stands, so the leftovers must get the next two.
    const int32_t probe = Block::GetID();
    const Step step = SolveOneStep(board);

    const auto& after = step.solved.returnedBoard.GetBlocks();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0]->ID, probe + 1);
    EXPECT_EQ(after[1]->ID, probe + 2);
    EXPECT_EQ(after[0]->worldCoordinate, SquareCoordinate(1, 1)) << "the leftover of A, the first cut block";
    EXPECT_EQ(after[1]->worldCoordinate, SquareCoordinate(1, 6));
    EXPECT_EQ(after[0]->Type(), BlockType::One_Square);
    EXPECT_LT(a->ID, b->ID);
    // This call takes an ID itself. Getting probe + 3 shows that the step drew exactly two, none
    // of them for blocks that were cleared whole.
    EXPECT_EQ(Block::GetID(), probe + 3) << "one ID per leftover";
}

TEST(BlockSolverCombos, ARainbowInAFullRowTakesItsNeighboursAndSpreadsThroughRainbows) {
    struct Case {
        std::string name;
        std::string picture;
        std::string rainbowExploded; // in the order the spread found them
        std::string exploded;        // every block of the step
        std::string survivors;
        // Only the cells of rainbows in full rows are left out; cells of neighbours they take
        // still count. In the first case R is one of 8 cells, which leaves 7, although B and C are
        // gone as well.
        int32_t comboCells = 0; // full-row cells left for the row pass
    };
    // R, S and T are rainbows.
    const std::vector<Case> cases{
        {"spread through a rainbow neighbour; a rainbow that only touches a full row stays",
         "...D....\n.GES..T.\nHHBRCIJK", "RSBCDE", "RSBCDEHIJK", "GT", 7},
        {"no rainbow in the full row: the row pass alone", "...R....\nABCDEFGH", "", "ABCDEFGH", "R", 8},
        {"two triggers, taken in board order", "C......D\nRAAEEFFS", "RCASDF", "RCASDFE", "", 6},
        {"a rainbow across a full row goes whole, with the blocks around it", "..EF....\nAARR..BB\nCCRRDDDG",
         "RCEAFD", "RCEAFDG", "B", 6},
        {"neighbours in rows that are not full go too; a rainbow behind them stays",
         ".....E..\n.....S..\n.....A..\nBBBDDRCC", "RADC", "RADCB", "ES", 7},
    };
    for (const Case& c : cases) {
        std::map<char, int32_t> legend;
        for (const char rainbow : {'R', 'S', 'T'}) {
            if (c.picture.find(rainbow) != std::string::npos) {
                legend[rainbow] = Rainbow;
            }
        }
        Board board = BoardFromText(c.picture, legend);
        const Letters letters(board, c.picture);
        const Grid grid = board.GetSquareStatuses();
        const Step step = SolveOneStep(board);

        EXPECT_EQ(step.pre.hasRainbowCombo, !c.rainbowExploded.empty()) << c.name;
        EXPECT_EQ(letters.Of(step.pre.rainbowComboExplodedBlocks), c.rainbowExploded) << c.name;
        EXPECT_EQ(static_cast<int32_t>(step.pre.comboCoordinates.size()), c.comboCells) << c.name;
        // The blocks of the rainbow pass come first in the order they were found, followed by what
        // the row pass takes in board order. In the fourth case only G is left for the row pass.
        EXPECT_EQ(letters.Of(step.solved.explodedBlocks), c.exploded) << c.name;
        // A '?' here would mean a leftover; none is expected, because no block in these cases is
        // cut by a row.
        EXPECT_EQ(letters.Of(step.solved.returnedBoard.GetBlocks()), c.survivors) << c.name;
        if (step.pre.hasRainbowCombo) {
            // The given board is consumed: its list lost the taken blocks, its grid did not.
            EXPECT_EQ(letters.Of(board.GetBlocks()), letters.Of(step.pre.returnedBoard.GetBlocks()))
                << c.name;
            EXPECT_EQ(board.GetSquareStatuses(), grid) << c.name;
        }
    }
}

TEST(BlockUtilsCombos, NeighboursShareASideAndComeCellByCellBelowAboveLeftRight) {
    const std::string picture = R"(
        FCC.....
        DAAE....
        BBH..G..
    )";
    const Board board = BoardFromText(picture);
    const Letters letters(board, picture);
    const BlockPtr a = board.GetBlocks()[0];
    // The cell (1, 1) finds B below, C above and D to the left; the cell (1, 2) then adds H below
    // and E to the right. C touches both cells but is listed once, A does not list itself, and F,
    // which meets A only at a corner, is absent.
    EXPECT_EQ(letters.Of(BlockUtils::GetNeighbourBlocks(*a, board)), "BCDHE");
    // At the corner of the grid the squares off it hold nothing.
    const BlockPtr b = board.GetBlocks()[1];
    EXPECT_EQ(letters.Of(BlockUtils::GetNeighbourBlocks(*b, board)), "DAH");
}

TEST(BlockUtilsCombos, ComboQueriesOfOneBlock) {
    const Board board = BoardFromText(R"(
        .AA.....
        ..AR....
    )",
                                      {{'R', Rainbow}});
    // The shape is Three_Square_L_3 at row 0, column 1, with cells (1, 1), (1, 2) and (0, 2); its
    // empty corner is (0, 1).
    const Block& l3 = *board.GetBlocks()[0];
    const Block& rainbow = *board.GetBlocks()[1];
    EXPECT_TRUE(BlockUtils::IsRainbowBlock(rainbow));
    EXPECT_FALSE(BlockUtils::IsRainbowBlock(l3));

    // One matching cell is enough; (5, 5) belongs to no block here.
    EXPECT_TRUE(BlockUtils::ContainComboCoordinate(l3, {{5, 5}, {1, 2}}));
    EXPECT_FALSE(BlockUtils::ContainComboCoordinate(l3, {{0, 1}, {0, 3}})) << "its empty corner is no cell";
    EXPECT_FALSE(BlockUtils::ContainComboCoordinate(l3, {}));

    // The test is on the lowest listed row, whatever the list order.
    EXPECT_TRUE(BlockUtils::IsExplodedAtTheBottom(l3, {{1, 1}, {0, 2}}));
    EXPECT_FALSE(BlockUtils::IsExplodedAtTheBottom(l3, {{1, 1}, {1, 2}}));
}

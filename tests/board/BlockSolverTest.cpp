// Gravity, drag ranges and the player's sideways move, as pictures in and out, plus random boards.
#include "board/BlockSolver.h"
#include "board/BlockFactory.h"
#include "board/BlockUtils.h"
#include "board/BoardUtils.h"
#include "board/types/BoardDefinition.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

// Expected pictures are parsed and printed again so that they take the printer's full form: 14
// rows, fresh letters in list order and one line of shape, colour and place for each block. IDs do
// not appear in that text, so two boards made of different blocks can compare equal here; identity
// has to be checked separately.
std::string Picture(std::string_view picture, const std::map<char, int32_t>& legend = {}) {
    return BoardToText(BoardFromText(picture, legend));
}

// The letters of the input blocks, in the order their new objects stand in the result.
std::string OrderByInputLetter(const Board& input, const Board& result) {
    // Block pointers compare by ID, so std::find matches a result block to its input block even
    // though they are different objects. The index becomes a letter: index 0 is A, 1 is B. This
    // agrees with the letters of the picture only while they run from A without gaps. A block that
    // was not in the input shows as '?'.
    std::string order;
    for (const BlockPtr& block : result.GetBlocks()) {
        const auto& blocks = input.GetBlocks();
        const auto found = std::find(blocks.begin(), blocks.end(), block);
        order += found == blocks.end() ? '?' : static_cast<char>('A' + (found - blocks.begin()));
    }
    return order;
}

// A block's drag range as a list, for comparing.
std::vector<SquareCoordinate> RangeOf(const Block& block) {
    const auto range = block.HorizontalDraggableCoordinates();
    return {range.begin(), range.end()};
}

} // namespace

// Each case is checked three ways: the printed text covers shape and place, the order string
// covers which input block ended up where in the list, and the emptied vector covers the contract
// that the list is used up.
TEST(BlockSolver, MoveBlocksDownRestsBlocksBottomUp) {
    struct Case {
        const char* name;
        const char* before;
        const char* after; // letters in result order: A is the first block of the result
        const char* order; // the input letters in result order
    };
    // Row 0 is the last line of a picture. In the overhang case A stands at (5, 0) with cells (5,
    // 0), (6, 0) and (6, 1). B and C fill column 1 up to row 3, so the cell (6, 1) stops at row 4
    // and the whole block comes to rest at (3, 0), although rows 0 to 2 of column 0 stay empty. C
    // and B are placed before it, which gives the order CBA.
    const Case cases[] = {
        {"a lone square falls to the floor", R"(
            ....A...
            ........
            ........
            ........
            ........
            ........
            ........
            ........
            ........
            ........
            ........
            ........
            ........
            ........)",
         "....A...", "A"},
        {"the lower of two squares is placed first, the upper lands on it", R"(
            ..A.....
            ........
            ........
            ........
            ..B.....
            ........
            ........
            ........
            ........
            ........)",
         "..B.....\n..A.....", "BA"},
        {"an overhang stops the whole block over an empty column", R"(
            AA......
            A.......
            ........
            .B......
            .B......
            .C......
            .C......)",
         "CC......\nCB......\n.B......\n.A......\n.A......", "CBA"},
        {"an L_2 on the floor with a square under its overhang: nothing moves, order kept", R"(
            AA......
            AB......)",
         "AA......\nAB......", "AB"},
        {"the empty corner of L_3 waits for the block standing in it", R"(
            AA......
            BA......
            ........
            ........)",
         "BB......\nAB......", "BA"},
        {"blocks of one row keep list order", R"(
            ........
            CC..AAA.
            ........
            .B......)",
         "CC......\n.A..BBB.", "BAC"},
        {"rigid pieces: a pair stops on the vertical pair under one of its cells", R"(
            AA......
            ........
            .B......
            .B......
            ........)",
         "BB......\n.A......\n.A......", "BA"},
    };
    const BlockSolver solver;
    for (const Case& c : cases) {
        const Board before = BoardFromText(c.before);
        // A copy, because MoveBlocksDown empties the vector it is given, while the list in
        // `before` is still needed to name the input letters.
        std::vector<BlockPtr> blocks = before.GetBlocks();
        const Board after = solver.MoveBlocksDown(blocks);
        EXPECT_EQ(BoardToText(after), Picture(c.after)) << c.name << "\nbefore:" << BoardToText(before);
        EXPECT_EQ(OrderByInputLetter(before, after), c.order) << c.name;
        EXPECT_TRUE(blocks.empty()) << c.name << ": the list is consumed";
    }
}

// Pointer comparison by == goes by ID and comparison of get() goes by object. The test needs both,
// to show that a result block is the same block but a new object.
TEST(BlockSolver, MoveBlocksDownMakesNewObjectsThatRememberWhereTheyFell) {
    const Board before = BoardFromText(R"(
        ....A...
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        BB......
    )");
    std::vector<BlockPtr> blocks = before.GetBlocks();
    const Board after = BlockSolver().MoveBlocksDown(blocks);
    ASSERT_EQ(after.GetBlocks().size(), 2u);
    // The result is in placing order, so the pair from row 0 comes first and the square from row
    // 13 second, the reverse of the input list.
    const BlockPtr resting = after.GetBlocks()[0];
    const BlockPtr fallen = after.GetBlocks()[1];
    EXPECT_EQ(fallen, before.GetBlocks()[0]);
    EXPECT_EQ(fallen->lastWorldCoordinate, SquareCoordinate(13, 4));
    EXPECT_EQ(fallen->worldCoordinate, SquareCoordinate(0, 4));
    EXPECT_NE(resting.get(), before.GetBlocks()[1].get()) << "a block that did not move is a new object too";
    EXPECT_EQ(resting->lastWorldCoordinate, resting->worldCoordinate);

    // An empty list is valid input and gives an empty board.
    std::vector<BlockPtr> none;
    EXPECT_TRUE(BlockSolver().MoveBlocksDown(none).IsEmpty());
    EXPECT_TRUE(BlockSolver().MoveBlocksDown(none).GetBlocks().empty());
}

// Each bottom cell of the shape gives a landing row for the whole block, and the highest one wins.
// For the L_2 the cell (5, 0) could go down to row 0, but (6, 1) must stop at row 4, on top of row
// 3. That puts the block's own coordinate, one row lower, at (3, 0), since max(0, 3) = 3.
TEST(Block, ProjectedCoordinateIsTheHighestLandingOfItsBottomCells) {
    // Column 1 is filled on rows 0 to 3; an L_2 at (5, 0) hangs its overhang (6, 1) over it.
    const Board board = BoardFromText(R"(
        .A......
        .A......
        .B......
        .B......
    )");
    // Neither block is part of the board; the projection only reads the squares that the board has
    // filled.
    const BlockPtr l2 = BlockFactory::GetBlock(
        Block::GetID(), BlockColorAndType(0, BlockType::Three_Square_L_2, {}), {5, 0}, {5, 0});
    EXPECT_EQ(l2->GetProjectedCoordinate(board), SquareCoordinate(3, 0));
    const BlockPtr square = BlockFactory::GetBlock(
        Block::GetID(), BlockColorAndType(0, BlockType::One_Square, {}), {9, 0}, {9, 0});
    EXPECT_EQ(square->GetProjectedCoordinate(board), SquareCoordinate(0, 0));
}

// The range lists the other columns the block's coordinate can take, without the one it stands in,
// while leftmost and rightmost do count that one. So a boxed-in block has an empty range but both
// ends at its own square, (0, 3).
TEST(Block, LandedWorksOutTheDragRangeInTheRow) {
    struct Case {
        const char* name;
        const char* picture;
        std::vector<SquareCoordinate> range; // of block A
        SquareCoordinate leftmost, rightmost;
    };
    // The coordinate is the lower left corner of the shape's box, so a pair ends at column 6,
    // covering 6 and 7. The L_3 starts at (0, 3) with an empty corner there. At column 2 its low
    // cell is at (0, 3) and the corner stands over B at (0, 2), which is allowed; at column 1 the
    // low cell would hit B, so the range ends at 2.
    const Case cases[] = {
        {"free on both sides up to the neighbours", ".B.A..C.", {{0, 2}, {0, 4}, {0, 5}}, {0, 2}, {0, 5}},
        {"boxed in", "..BAC...", {}, {0, 3}, {0, 3}},
        {"the walls end the range",
         "AA......",
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}},
         {0, 0},
         {0, 6}},
        {"a two-row block is stopped by its top row",
         "B.AA....\n..AA....",
         {{0, 1}, {0, 3}, {0, 4}, {0, 5}, {0, 6}},
         {0, 1},
         {0, 6}},
        {"the empty corner of L_3 passes over a square",
         "...AA...\n..B.A...",
         {{0, 2}, {0, 4}, {0, 5}, {0, 6}},
         {0, 2},
         {0, 6}},
    };
    for (const Case& c : cases) {
        const Board board = BoardFromText(c.picture);
        const BlockPtr a = board.GetBlocks()[0];
        // An empty range alone does not tell an unlanded block from a boxed-in one. The missing
        // leftmost coordinate does, which is why both are checked before Landed is called.
        EXPECT_TRUE(a->HorizontalDraggableCoordinates().empty()) << "no range before landing";
        EXPECT_FALSE(a->LeftmostDraggableCoordinate());
        a->Landed(board);
        EXPECT_EQ(RangeOf(*a), c.range) << c.name << BoardToText(board);
        EXPECT_EQ(a->LeftmostDraggableCoordinate(), c.leftmost) << c.name;
        EXPECT_EQ(a->RightmostDraggableCoordinate(), c.rightmost) << c.name;
        EXPECT_EQ(a->DraggingSquaresCount(), 0);
    }
}

// The range has to be worked out where the block lands, not where it started. In row 2 A has no
// neighbours; in row 0 it stands between B at column 1 and C at column 6, which leaves columns 2,
// 4 and 5 besides its own column 3.
TEST(BlockSolver, MoveBlocksDownLeavesEveryBlockWithItsDragRange) {
    const Board before = BoardFromText(R"(
        ...A....
        ........
        .B....C.
    )");
    std::vector<BlockPtr> blocks = before.GetBlocks();
    const Board after = BlockSolver().MoveBlocksDown(blocks);
    // B and C already lie on the floor and are placed first, so A, first in the input, is last in
    // the result.
    const BlockPtr a = after.GetBlocks()[2];
    ASSERT_EQ(a, before.GetBlocks()[0]);
    const std::vector<SquareCoordinate> expected{{0, 2}, {0, 4}, {0, 5}};
    EXPECT_EQ(RangeOf(*a), expected) << BoardToText(after);
    for (const BlockPtr& block : after.GetBlocks()) {
        EXPECT_TRUE(block->LeftmostDraggableCoordinate().has_value());
    }
}

// The block keeps its row even with nothing under it: A stays in row 3 over empty squares. Gravity
// is a separate step, done by MoveBlocksDown.
TEST(BlockSolver, MoveABlockHorizontalSlidesInTheRowWithoutFalling) {
    const Board board = BoardFromText(R"(
        .....AA.
        .....A..
        ........
        ........
        BBB...C.
    )");
    const BlockPtr a = board.GetBlocks()[0];
    struct Case {
        int32_t count;
        SquareCoordinate to;
    };
    // The count is signed, negative to the left. A starts at column 5, so -2 gives column 3 and 1
    // gives column 6, where its two-wide top row just reaches the wall. A count of 0 still goes
    // through the same path and gives a new object.
    for (const Case c : {Case{-2, {3, 3}}, Case{1, {3, 6}}, Case{0, {3, 5}}}) {
        // The count is set on the shared block object, so each case overwrites the last one. The
        // input block's place does not change between the cases, so every move starts again from
        // column 5.
        a->SetDraggingSquaresCount(c.count);
        const Board moved = BlockSolver().MoveABlockHorizontal(board, a);
        ASSERT_EQ(moved.GetBlocks().size(), 3u);
        // Blocks that are not dragged are carried over as the same objects, in their old order,
        // and the moved one goes to the end of the list. MoveBlocksDown differs here: it makes a
        // new object of each block.
        EXPECT_EQ(moved.GetBlocks()[0].get(), board.GetBlocks()[1].get());
        EXPECT_EQ(moved.GetBlocks()[1].get(), board.GetBlocks()[2].get());
        const BlockPtr slid = moved.GetBlocks()[2];
        EXPECT_EQ(slid, a);
        EXPECT_EQ(slid->worldCoordinate, c.to) << "count " << c.count;
        EXPECT_EQ(slid->lastWorldCoordinate, a->worldCoordinate);
        EXPECT_EQ(slid->DraggingSquaresCount(), 0) << "a new object starts without drag state";
        EXPECT_TRUE(slid->HorizontalDraggableCoordinates().empty());
    }
}

// Many random sets of blocks through gravity: whatever the set, nothing overlaps or leaves
// the grid, nothing could fall further, the list is consumed, and every block of the result
// rests on the floor or on blocks listed before it.
TEST(BlockSolver, MoveBlocksDownPropertiesHoldOnRandomBoards) {
    // The seed is fixed, so a failing trial comes up again on the next run and can be found by the
    // trial number in the message.
    std::mt19937 generator(20240611u);
    const auto draw = [&generator](uint32_t count) { return static_cast<int32_t>(generator() % count); };
    const BlockSolver solver;
    for (int trial = 0; trial < 400; ++trial) {
        // Random non-overlapping blocks anywhere on the grid, in random list order.
        std::vector<BlockPtr> blocks;
        Grid occupied;
        const int32_t wanted = draw(45);
        // The number of attempts is limited because the wanted number may not fit. The nine shapes
        // cover 24 squares together, so 44 blocks of average size would need about 117 of the
        // board's 112 squares. A trial then simply runs with fewer blocks.
        for (int attempt = 0; attempt < 400 && static_cast<int32_t>(blocks.size()) < wanted; ++attempt) {
            // The values 0 to 8 are the nine shapes. The factory returns null from None upwards,
            // and the result is dereferenced below without a check, so the draw must stay under
            // that.
            const auto type = static_cast<BlockType>(draw(9));
            // The place is drawn without regard to the shape, so a pair can be given column 7.
            // Such an attempt is left to CanPlaceBlock to turn down and costs nothing but one
            // attempt.
            const SquareCoordinate at(draw(14), draw(8));
            const BlockPtr block =
                BlockFactory::GetBlock(Block::GetID(), BlockColorAndType(draw(6), type, {}), at, at);
            if (!BoardUtils::CanPlaceBlock(*block, at, occupied, BoardDefinition::Height)) {
                continue;
            }
            // Only accepted blocks are marked, and they must be marked before the next attempt,
            // which is tested against this grid.
            for (const SquareCoordinate& cell : block->WorldCoordinates()) {
                occupied.Occupy(cell);
            }
            blocks.push_back(block);
        }
        // Large shapes find room mostly while the grid is still empty, so they tend to be listed
        // early. Shuffling breaks that link between size and list position. Each step swaps the
        // last open entry with one drawn from 0 to i - 1; lists of no or one block skip the loop.
        for (size_t i = blocks.size(); i > 1; --i) {
            std::swap(blocks[i - 1], blocks[static_cast<size_t>(draw(static_cast<uint32_t>(i)))]);
        }
        const Board before(blocks);
        // The solver empties its input, so it gets a copy and `blocks` keeps the originals for the
        // comparisons below.
        std::vector<BlockPtr> input = blocks;
        const Board after = solver.MoveBlocksDown(input);
        const std::string context = "trial " + std::to_string(trial) + "\nbefore:" + BoardToText(before) +
                                    "after:" + BoardToText(after);

        ASSERT_TRUE(input.empty()) << context;
        const auto& result = after.GetBlocks();
        ASSERT_EQ(result.size(), blocks.size()) << context;

        // Squares are counted rather than marked, so that two blocks on one square show up as a
        // count of 2.
        std::map<std::pair<int32_t, int32_t>, int> coverCount;
        for (const BlockPtr& block : result) {
            const auto original = std::find(blocks.begin(), blocks.end(), block);
            // This has to stop the test, because the lines after it dereference `original`.
            ASSERT_NE(original, blocks.end()) << context;
            EXPECT_NE(original->get(), block.get()) << "every block of the result is a new object";
            EXPECT_EQ(block->Type(), (*original)->Type());
            EXPECT_EQ(block->blockColorAndType, (*original)->blockColorAndType);
            EXPECT_EQ(block->lastWorldCoordinate, (*original)->worldCoordinate) << context;
            // Gravity moves straight down: the column must be unchanged, and the row may be equal
            // or lower.
            EXPECT_EQ(block->worldCoordinate.x, (*original)->worldCoordinate.x) << context;
            EXPECT_LE(block->worldCoordinate.y, (*original)->worldCoordinate.y) << context;
            for (const SquareCoordinate& cell : block->WorldCoordinates()) {
                EXPECT_TRUE(BoardDefinition::Contains(cell)) << context;
                ++coverCount[{cell.y, cell.x}];
            }
        }
        for (const auto& [square, count] : coverCount) {
            EXPECT_EQ(count, 1) << "square " << square.first << ", " << square.second << " overlapped\n"
                                << context;
        }

        // A block is held up when some cell has the floor or a cell of one of `others` under it.
        const auto heldUp = [](const Block& block, const std::vector<BlockPtr>& others) {
            for (const SquareCoordinate& cell : block.WorldCoordinates()) {
                // The row is the first part of a coordinate, so taking away (1, 0) goes one row
                // down.
                const SquareCoordinate below = cell - SquareCoordinate(1, 0);
                if (below.y < 0) {
                    return true;
                }
                for (const BlockPtr& other : others) {
                    // The block's own cells do not count as support. Otherwise the upper cell of a
                    // vertical pair would be held up by the lower one, and a pair hanging in the
                    // air would pass.
                    if (other->ID != block.ID && BlockUtils::ContainCoordinate(*other, below)) {
                        return true;
                    }
                }
            }
            return false;
        };
        for (size_t i = 0; i < result.size(); ++i) {
            // The blocks listed before block i. For the first block this is empty, so it must
            // stand on the floor. The check against this shorter list is the stricter one; the
            // check against the whole result tells a block that could still fall from one that is
            // merely listed in the wrong order.
            const std::vector<BlockPtr> placedBefore(result.begin(),
                                                     result.begin() + static_cast<ptrdiff_t>(i));
            EXPECT_TRUE(heldUp(*result[i], result)) << "block " << i << " could still fall\n" << context;
            EXPECT_TRUE(heldUp(*result[i], placedBefore))
                << "block " << i << " rests on a block placed after it\n"
                << context;
            EXPECT_TRUE(result[i]->LeftmostDraggableCoordinate().has_value());
        }
    }
}

namespace {

// Gravity as its stepwise definition reads, boards rebuilt at every step: the plain form the
// solver's own is held to.
Board GravityByDefinition(std::vector<BlockPtr> blocks) {
    std::vector<BlockPtr> placed;
    while (!blocks.empty()) {
        // The squares come from the waiting blocks alone, so a block that has been placed no
        // longer affects the choice. The pointer is held by value and so outlives the erase at the
        // end of the round.
        const BlockPtr chosen =
            BlockUtils::GetBlockWithHighMoveablePriority(blocks, Board(blocks).GetSquareStatuses());
        // Only placed blocks can stop the fall. This is why the order of choice matters: a block
        // that is still waiting would not be seen below the chosen one.
        const SquareCoordinate destination = chosen->GetProjectedCoordinate(Board(placed));
        // When another object of the same block was placed earlier, it gives way and the new one
        // goes to the end, so an ID stands only once in the result. The destination is worked out
        // before this, while the earlier object is still among the placed ones; the order of the
        // two steps affects where the block lands.
        if (const auto earlier = std::find(placed.begin(), placed.end(), chosen); earlier != placed.end()) {
            placed.erase(earlier);
        }
        placed.push_back(BlockFactory::GetBlock(chosen->ID, chosen->blockColorAndType,
                                                chosen->worldCoordinate, destination));
        // The search goes by ID, so with a twin in the list it is the first listed object of that
        // ID that leaves, whichever one was chosen.
        blocks.erase(std::find(blocks.begin(), blocks.end(), chosen));
    }
    Board result(placed);
    // Drag ranges depend on neighbours in the row that may be placed later, so they are worked out
    // only once every block is in place.
    for (const BlockPtr& block : result.GetBlocks()) {
        block->Landed(result);
    }
    return result;
}

} // namespace

// Random sets of blocks, some listing one block twice (another object of it elsewhere), through
// the solver and through the definition: the same blocks in the same order, at the same places,
// with the same drag ranges.
TEST(BlockSolver, MoveBlocksDownDoesWhatItsDefinitionDoes) {
    std::mt19937 generator(20270103u);
    const auto draw = [&generator](uint32_t count) { return static_cast<int32_t>(generator() % count); };
    int32_t listsWithATwin = 0;
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<BlockPtr> blocks;
        Grid occupied;
        const int32_t wanted = draw(40);
        for (int attempt = 0; attempt < 300 && static_cast<int32_t>(blocks.size()) < wanted; ++attempt) {
            const auto type = static_cast<BlockType>(draw(9));
            const SquareCoordinate at(draw(14), draw(8));
            // Now and then another object of a block already listed.
            const bool twin = !blocks.empty() && draw(12) == 0;
            // One branch is null, so the expression yields a copy of the pointer rather than a
            // reference into the vector, and the later push_back cannot leave it dangling. It is
            // null only for an empty list, and then `twin` is false and it is not used.
            const BlockPtr& of =
                blocks.empty() ? nullptr
                               : blocks[static_cast<size_t>(draw(static_cast<uint32_t>(blocks.size())))];
            const BlockPtr block =
                twin ? BlockFactory::GetBlock(of->ID, of->blockColorAndType, at, at)
                     : BlockFactory::GetBlock(Block::GetID(), BlockColorAndType(draw(6), type, {}), at, at);
            if (!BoardUtils::CanPlaceBlock(*block, at, occupied, BoardDefinition::Height)) {
                continue;
            }
            for (const SquareCoordinate& cell : block->WorldCoordinates()) {
                occupied.Occupy(cell);
            }
            blocks.push_back(block);
            // Counts the twins that found room; two in one list count as two.
            listsWithATwin += twin ? 1 : 0;
        }
        std::vector<BlockPtr> input = blocks;
        const Board fast = BlockSolver().MoveBlocksDown(input);
        const Board plain = GravityByDefinition(blocks);
        const std::string context = "trial " + std::to_string(trial) + "\nsolver:" + BoardToText(fast) +
                                    "definition:" + BoardToText(plain);
        ASSERT_TRUE(input.empty());
        // The two results are compared with each other and not with the input size, because a list
        // with a twin ends up with fewer blocks than it had.
        ASSERT_EQ(fast.GetBlocks().size(), plain.GetBlocks().size()) << context;
        EXPECT_EQ(fast.GetSquareStatuses(), plain.GetSquareStatuses()) << context;
        for (size_t i = 0; i < fast.GetBlocks().size(); ++i) {
            const Block& a = *fast.GetBlocks()[i];
            const Block& b = *plain.GetBlocks()[i];
            // Checking the ID at each index also checks the order, and it stops the test because
            // comparing the places of two different blocks would say nothing.
            ASSERT_EQ(a.ID, b.ID) << "block " << i << "\n" << context;
            EXPECT_EQ(a.worldCoordinate, b.worldCoordinate) << context;
            EXPECT_EQ(a.lastWorldCoordinate, b.lastWorldCoordinate) << context;
            EXPECT_EQ(RangeOf(a), RangeOf(b)) << context;
            EXPECT_EQ(a.LeftmostDraggableCoordinate(), b.LeftmostDraggableCoordinate()) << context;
            EXPECT_EQ(a.RightmostDraggableCoordinate(), b.RightmostDraggableCoordinate()) << context;
        }
    }
    // Without twins the replacement step would go untested and the comparison would still pass, so
    // the test insists that enough of them were drawn.
    EXPECT_GT(listsWithATwin, 20) << "the trials list some blocks twice";
}

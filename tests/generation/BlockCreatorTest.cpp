// The spawners: shuffled candidates, the first legal place wins, blocks without one are left out.
#include "generation/BottomBlockCreator.h"
#include "generation/TopBlockCreator.h"

#include "board/BlockFactory.h"
#include "board/BoardBuilder.h"
#include "generation/BlockTypeConcrete.h"
#include "generation/DrawScript.h"

#include "support/BoardText.h"

#include "engine/base/Vector.h"
#include "random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using engine::GeneratorSource;
using engine::Random;

namespace {

// Both spawners are const and shared by every test here. What moves on from one call to the next
// lies outside them: the counters in BlockTypeConcrete, the block IDs and the Random streams. Each
// test therefore has to pin whichever of these its expectations depend on.
const TopBlockCreator Top;
const BottomBlockCreator Bottom;

// The pool key is derived from the same colour and type the record carries, so the two can't
// disagree. Colour 1 is a normal colour, not the rainbow.
BlockColorAndType Record(BlockType type, int32_t color = 1) {
    return {color, type, BlockTypeConcrete::GetSpecificBlockType(color, type)};
}

// A game board that reaches into row 12, so only row 13 is offered.
Board GameBoardAtThreshold() {
    // The last line of a picture is row 0, so these thirteen lines fill rows 0 to 12. Each row
    // holds one or two squares of its eight, which keeps any row from being full.
    return BoardFromText(R"(
        L.......
        A.......
        A.......
        B.......
        C.......
        DD......
        E.......
        F.......
        G.......
        H.......
        I.......
        J.......
        K.......
    )");
}

// A spawning board from a picture of two lines: the top line is row 13, the other row 12.
Board SpawningBoardFromText(std::string_view picture) {
    // BoardFromText can only put a two-line picture on rows 0 and 1, so each block is built again
    // twelve rows higher. A coordinate takes the row first: adding (12, 0) turns row 1, column 5
    // into row 13, column 5.
    const Board rowsZeroAndOne = BoardFromText(picture);
    std::vector<BlockPtr> lifted;
    for (const BlockPtr& block : rowsZeroAndOne.GetBlocks()) {
        // The ID is carried over instead of drawn from Block::GetID, so building the board uses up
        // no IDs.
        lifted.push_back(BlockFactory::GetBlock(block->ID, block->blockColorAndType, block->worldCoordinate,
                                                block->worldCoordinate + SquareCoordinate(12, 0)));
    }
    return Board(lifted);
}

// Orders squares by row, then by column. Two squares count as equal only when both match, so the
// size of a set using this order is the number of different squares.
struct SquareLess {
    bool operator()(SquareCoordinate a, SquareCoordinate b) const {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    }
};

// The generator's counters are static and outlive a test. They are cleared before each test so
// that it starts in the first stage, and after it so that nothing is passed on to later suites.
class BlockCreatorTest : public testing::Test {
protected:
    void SetUp() override { BlockTypeConcrete::Reset(); }
    void TearDown() override { BlockTypeConcrete::Reset(); }
};

} // namespace

TEST_F(BlockCreatorTest, ABlockWithNoLegalPlaceIsLeftOutAndItsIdStaysUsed) {
    struct Case {
        std::string name;
        bool gameBoardAtThreshold = false;
        std::string spawningPicture; // rows 13 and 12
        BlockType type = BlockType::None;
        bool placed = false;
    };
    // A place is legal when the squares are free and no spawning row becomes full. In "..A..BB."
    // the free runs are 2, 2 and 1 long, so three in a row can't fit. In "AAABB..." columns 5 to 7
    // are free, but filling them makes eight of eight, so the place is refused.
    const std::vector<Case> cases{
        {"no three free squares side by side on row 13", true, "..A..BB.\n........",
         BlockType::Three_Square_Horizontal, false},
        {"three free squares on row 13", true, "..ABB...\n........", BlockType::Three_Square_Horizontal,
         true},
        {"the only place completes row 13", true, "AAABB...\n........", BlockType::Three_Square_Horizontal,
         false},
        {"two-row shapes have no place on row 13 alone", true, "........\n........",
         BlockType::Two_Square_Vertical, false},
        {"the only place on row 12 completes it, row 13 is free", false, "........\nAAABB...",
         BlockType::Three_Square_Horizontal, true},
        {"both spawning rows would be completed", false, "AAABB...\nCCCDD...",
         BlockType::Three_Square_Horizontal, false},
    };
    const Board emptyGameBoard;
    for (const Case& c : cases) {
        const Board gameBoard = c.gameBoardAtThreshold ? GameBoardAtThreshold() : emptyGameBoard;
        const Board spawningBoard = SpawningBoardFromText(c.spawningPicture);
        const std::vector<BlockPtr> lifted = spawningBoard.GetBlocks();
        // The shuffle differs with the seed, but whether the block finds a place must not, so
        // every case is tried with twenty orders.
        for (uint32_t seed = 0; seed < 20; ++seed) {
            GeneratorSource generator(seed);
            const Random::ScopedSource scope(Random::Deal(), generator);
            // Reading an ID also uses it up. If the probe is 40, the new block takes 41 and the
            // check after the call reads 42, even when the block was left out.
            const int32_t probe = Block::GetID();
            const Board result = Top.CreateABlock(gameBoard, spawningBoard, Record(c.type));
            EXPECT_EQ(Block::GetID(), probe + 2) << c.name << ": the block took an ID whether placed or not";

            // This has to stop the test on a mismatch: std::equal below reads as many blocks from
            // the result as `lifted` holds, and back() needs the added block.
            ASSERT_EQ(result.GetBlocks().size(), lifted.size() + (c.placed ? 1 : 0)) << c.name;
            // The blocks already there must come back as the same objects in the same order, with
            // a new one only at the end.
            EXPECT_TRUE(std::equal(lifted.begin(), lifted.end(), result.GetBlocks().begin())) << c.name;
            EXPECT_FALSE(result.HasAComboOnTopSpawning()) << c.name << "\n" << BoardToText(result);
            if (c.placed) {
                const BlockPtr& added = result.GetBlocks().back();
                EXPECT_EQ(added->ID, probe + 1) << c.name;
                EXPECT_EQ(added->Type(), c.type) << c.name;
                EXPECT_EQ(added->lastWorldCoordinate, SquareCoordinate::Default) << c.name;
                // Row 13 holds in both placed cases: at the threshold it is the only row offered,
                // and in the other case the place on row 12 would fill that row.
                EXPECT_EQ(added->worldCoordinate.y, 13) << c.name;
            }
        }
    }
}

// The candidates are first asked for directly and the first legal one is worked out by hand. The
// spawner then gets the same shuffle number and must choose that very place.
TEST_F(BlockCreatorTest, TheFirstLegalShuffledCandidateWinsAndEveryLegalPlaceCanWin) {
    // Row 12 holds five squares: a three-in-a-row on row 12 fits only at column 5, and there it
    // would complete the row; row 13 takes it at columns 0 to 5.
    const Board spawningBoard = SpawningBoardFromText("........\nAAABB...");
    const Board gameBoard;
    const BlockPtr probeBlock =
        BlockFactory::GetBlock(Block::GetID(), Record(BlockType::Three_Square_Horizontal),
                               SquareCoordinate::Default, SquareCoordinate::Default);
    std::set<SquareCoordinate, SquareLess> chosenPlaces;
    int32_t illegalFirst = 0;
    for (int32_t seed = -10000; seed < -9800; ++seed) {
        std::vector<SquareCoordinate> candidates;
        {
            // The inner block ends this script before the next one starts, so each script records
            // only its own draw.
            DrawScript script({{-10000, 10000, seed}});
            candidates = probeBlock->GetSpawnedCoordinatesOnTop(gameBoard, spawningBoard);
        }
        // Six places on row 13 and one on row 12. Places on taken squares are already gone from
        // the list, while the one that would fill row 12 is still in it; the spawner has to refuse
        // that one itself.
        ASSERT_EQ(candidates.size(), 7u);
        // Only one candidate of the seven is illegal, so the search always finds a legal one, at
        // index 0 or 1, and the iterator can be dereferenced below.
        const auto firstLegal =
            std::find_if(candidates.begin(), candidates.end(),
                         [](SquareCoordinate place) { return place != SquareCoordinate(12, 5); });
        illegalFirst += firstLegal == candidates.begin() ? 0 : 1;

        DrawScript script({{-10000, 10000, seed}});
        const Board result =
            Top.CreateABlock(gameBoard, spawningBoard, Record(BlockType::Three_Square_Horizontal));
        EXPECT_EQ(Texts(script.Draws()), Texts(script.Expected())) << "one shuffle, no other draw";
        ASSERT_EQ(result.GetBlocks().size(), 3u);
        EXPECT_EQ(result.GetBlocks().back()->worldCoordinate, *firstLegal) << "seed " << seed;
        chosenPlaces.insert(result.GetBlocks().back()->worldCoordinate);
    }
    EXPECT_GT(illegalFirst, 0) << "some shuffles put the illegal place first";
    EXPECT_EQ(chosenPlaces.size(), 6u) << "each of the six legal places wins for some shuffle";
}

TEST_F(BlockCreatorTest, TheFirstBlocksAreDrawnThenPlacedOnRowsZeroAndOneInDrawnOrder) {
    DrawScript script; // lowest values: two Three_Square_Horizontal blocks of colour 0
    const int32_t probe = Block::GetID();
    const Board spawningBoard = Bottom.CreateBlocks(Board());

    // Each entry is the lowest value, the excluded upper bound and the value given. The whole set
    // is drawn before any block is placed, so the two shuffles come last.
    const std::vector<Draw> expected{
        {2, 4, 2},
        {0, 5, 0},
        {0, 5, 0}, // the set: size and colours
        {1, 101, 1},
        {0, 2, 0},
        {1, 101, 1},
        {0, 2, 0}, // shapes
        {-10000, 10000, -10000},
        {-10000, 10000, -10000}, // one shuffle of candidates per block
    };
    EXPECT_EQ(Texts(script.Draws()), Texts(expected));
    const auto& blocks = spawningBoard.GetBlocks();
    ASSERT_EQ(blocks.size(), 2u) << BoardToText(spawningBoard);
    EXPECT_EQ(blocks[0]->ID, probe + 1);
    EXPECT_EQ(blocks[1]->ID, probe + 2);
    for (const BlockPtr& block : blocks) {
        EXPECT_EQ(block->Type(), BlockType::Three_Square_Horizontal);
        EXPECT_LE(block->worldCoordinate.y, 1);
    }
    // Two blocks of three squares cover at most six of a row's eight columns.
    EXPECT_FALSE(spawningBoard.HasAComboInGame());
}

TEST_F(BlockCreatorTest, TheTopSpawnerAsksForOneRowShapesWhileTheGameBoardReachesRow12) {
    for (const bool atThreshold : {false, true}) {
        DrawScript script;
        const Board spawningBoard = Top.CreateBlocks(atThreshold ? GameBoardAtThreshold() : Board());
        // The bound 101 marks a group draw. With the lowest values each block settles its group on
        // the first one, so two blocks make two; a one-row set has fixed shapes and makes none.
        const auto shapeDraws = std::count_if(script.Draws().begin(), script.Draws().end(),
                                              [](const Draw& draw) { return draw.maxExclusive == 101; });
        EXPECT_EQ(shapeDraws, atThreshold ? 0 : 2) << atThreshold;
        ASSERT_EQ(spawningBoard.GetBlocks().size(), 2u) << BoardToText(spawningBoard);
        for (const BlockPtr& block : spawningBoard.GetBlocks()) {
            EXPECT_GE(block->worldCoordinate.y, atThreshold ? 13 : 12) << BoardToText(spawningBoard);
        }
        if (atThreshold) {
            EXPECT_EQ(spawningBoard.GetBlocks()[0]->Type(), BlockType::One_Square);
            EXPECT_EQ(spawningBoard.GetBlocks()[1]->Type(), BlockType::Two_Square_Horizontal);
        }
    }
}

TEST_F(BlockCreatorTest, SpawningBoardsNeverHoldAFullRowOrLeaveTheirRows) {
    GeneratorSource generator(77);
    const Random::ScopedSource scope(Random::Deal(), generator);
    const Board atThreshold = GameBoardAtThreshold();
    int32_t leftOut = 0;
    int32_t fourBlockSets = 0;
    for (int32_t i = 0; i < 1500; ++i) {
        // Every tenth board comes from the bottom spawner. Of the others, those with i % 4 == 1
        // meet a game board at the threshold, so all three kinds are mixed in one run of the
        // counters.
        const bool bottom = i % 10 == 0;
        const bool threshold = !bottom && i % 4 == 1;
        const int32_t probe = Block::GetID();
        const Board spawningBoard =
            bottom ? Bottom.CreateBlocks(Board()) : Top.CreateBlocks(threshold ? atThreshold : Board());
        // Counts the blocks drawn, including those left out, since they use an ID too. With a
        // probe of 100 and three blocks on 101 to 103, the next ID is 104 and 104 - 100 - 1 gives
        // 3.
        const int32_t drawn = Block::GetID() - probe - 1;
        const auto placed = static_cast<int32_t>(spawningBoard.GetBlocks().size());
        leftOut += drawn - placed;
        fourBlockSets += drawn == 4 ? 1 : 0;

        ASSERT_FALSE(spawningBoard.HasAComboInGame()) << BoardToText(spawningBoard);
        // A square covered by two blocks enters the set once but is counted twice, so an overlap
        // shows as a smaller set.
        std::set<SquareCoordinate, SquareLess> cells;
        size_t cellCount = 0;
        for (const BlockPtr& block : spawningBoard.GetBlocks()) {
            for (const SquareCoordinate& cell : block->WorldCoordinates()) {
                const int32_t lowest = bottom ? 0 : threshold ? 13 : 12;
                ASSERT_GE(cell.y, lowest) << BoardToText(spawningBoard);
                ASSERT_LE(cell.y, bottom ? 1 : 13) << BoardToText(spawningBoard);
                cells.insert(cell);
                ++cellCount;
            }
        }
        ASSERT_EQ(cells.size(), cellCount) << "blocks overlap\n" << BoardToText(spawningBoard);
    }
    // These two make sure the run reached the hard cases; without them the loop could pass on
    // small sets that always fit.
    EXPECT_GT(fourBlockSets, 0);
    EXPECT_GT(leftOut, 0) << "one-row sets on row 13 sometimes leave a block out";
}

TEST_F(BlockCreatorTest, AGameSeedDealsTheSameBoardsWhateverTheOtherStreamsDraw) {
    // The boards one game seed deals, with `extraDraws` draws of the advisor's and the cosmetic
    // stream before set i (as a faster machine's shake takes more of them).
    const auto deal = [](int32_t (*extraDraws)(int32_t), uint64_t gameSeed = 20240611) {
        // Without this the second deal would start from the counters the first one left, and its
        // boards would differ for that reason alone.
        BlockTypeConcrete::Reset();
        Random::SeedGame(gameSeed);
        const Board atThreshold = GameBoardAtThreshold();
        std::vector<std::string> boards;
        // Every fourth set is a one-row set, which leaves 60 shape draws of the 80. That takes the
        // deal past the changes after draws 10, 20 and 50.
        for (int32_t i = 0; i < 80; ++i) {
            for (int32_t extra = 0; extra < extraDraws(i); ++extra) {
                (void)Random::Cosmetic().InsideUnitSphere();
                (void)Random::Cosmetic().Range(0, 360);
                (void)Random::Advisor().Range(0, 4);
            }
            const Board board = i % 10 == 0 ? Bottom.CreateBlocks(Board())
                                            : Top.CreateBlocks(i % 4 == 1 ? atThreshold : Board());
            boards.push_back(BoardToText(board));
        }
        return boards;
    };
    const std::vector<std::string> alone = deal([](int32_t) { return 0; });
    // Between 0 and 6 extra rounds before a set here, and 30 falling to 1 on the next line, so the
    // other streams stand somewhere different at nearly every set.
    EXPECT_EQ(deal([](int32_t i) { return i % 7; }), alone);
    EXPECT_EQ(deal([](int32_t i) { return 30 - i % 30; }), alone);
    // Another game seed deals other boards: the comparison can fail.
    EXPECT_NE(deal([](int32_t) { return 0; }, 20240612), alone);
}

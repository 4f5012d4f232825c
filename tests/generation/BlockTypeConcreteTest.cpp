// The block generator: the draws a set makes, colour limits, the rainbow rhythm, stages and set sizes.
#include "generation/BlockTypeConcrete.h"

#include "generation/BlockColor.h"
#include "generation/DrawScript.h"

#include "random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

using engine::GeneratorSource;
using engine::LowestValueSource;
using engine::Random;

namespace {

using Set = std::vector<BlockColorAndType>;

// Keeps the order of the set, so an index here is the index of the block. The tests rely on that
// when they look for the rainbow in last place.
std::vector<int32_t> ColorsOf(const Set& set) {
    std::vector<int32_t> colors;
    for (const BlockColorAndType& block : set) {
        colors.push_back(block.blockColor);
    }
    return colors;
}

int32_t RainbowsIn(const Set& set) {
    return static_cast<int32_t>(std::count_if(set.begin(), set.end(), [](const BlockColorAndType& block) {
        return BlockColor::IsRainbowColor(block.blockColor);
    }));
}

std::vector<BlockType> TypesOf(const Set& set) {
    std::vector<BlockType> types;
    for (const BlockColorAndType& block : set) {
        types.push_back(block.blockType);
    }
    return types;
}

// Sets drawn with the lowest value of every range, to move the counters on.
void DrawTwoRowSets(int32_t count) {
    // Every set drawn this way has two blocks and moves both counters: the shape draws, which set
    // the stage, and the sets since the last rainbow. The source is in place only until the
    // function returns, so a DrawScript made afterwards records none of these draws.
    LowestValueSource lowest;
    const Random::ScopedSource scope(Random::Deal(), lowest);
    for (int32_t i = 0; i < count; ++i) {
        (void)BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(false);
    }
}

// One-row sets move only the rainbow count and leave the shape draws alone. Mixing them in shows
// which of the two counters a rule follows.
void DrawOneRowSets(int32_t count) {
    LowestValueSource lowest;
    const Random::ScopedSource scope(Random::Deal(), lowest);
    for (int32_t i = 0; i < count; ++i) {
        (void)BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(true);
    }
}

// The rainbow's place is drawn only when the coming set is a fifth one.
bool NextSetHasRainbow() {
    // The counter holds the sets dealt since the last rainbow, and the coming set is added to it.
    // After four sets it is 4, and 4 + 1 reaches five.
    return BlockTypeConcrete::RainbowColorWaitingTurns() + 1 >=
           BlockTypeConcrete::rainbowColorAppearFrequencyTurns;
}

class BlockTypeConcreteTest : public testing::Test {
protected:
    // The counters outlive games, so every test starts from a Reset of its own.
    void SetUp() override { BlockTypeConcrete::Reset(); }
    void TearDown() override { BlockTypeConcrete::Reset(); }
};

} // namespace

TEST_F(BlockTypeConcreteTest, LowestValuesGiveTwoThreeSquareHorizontalsOfColourZero) {
    DrawScript script; // nothing scripted: every draw gives its lowest value
    const Set set = BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesAtBottom();

    // All colours are drawn before the first shape. Each shape then takes a group draw from 1 to
    // 100 and an index within the group.
    const std::vector<Draw> expected{
        {2, 4, 2},              // two blocks
        {0, 5, 0},   {0, 5, 0}, // colour 0 twice
        {1, 101, 1}, {0, 2, 0}, // 1 is within the group-3 weight; its first shape
        {1, 101, 1}, {0, 2, 0},
    };
    EXPECT_EQ(Texts(script.Draws()), Texts(expected));
    const BlockColorAndType threeInARow(0, BlockType::Three_Square_Horizontal,
                                        NormalBlockPoolType::Three_Square_Horizontal);
    EXPECT_EQ(set, (Set{threeInARow, threeInARow}));
}

// A pick is an index into the colours still on offer, not a colour. With picks 1, 1, 1 the colour
// 1 comes twice and is taken out, leaving 0, 2, 3, 4; index 1 of those is colour 2, and the bound
// of that third draw is 4 instead of 5.
TEST_F(BlockTypeConcreteTest, AColourDrawnTwiceIsNoLongerOffered) {
    struct Case {
        std::vector<int32_t> picks;          // the index drawn for each block
        std::vector<int32_t> expectedBounds; // the excluded upper bound of each colour draw
        std::vector<int32_t> expectedColors;
    };
    const std::vector<Case> cases{
        {{1, 1, 1}, {5, 5, 4}, {1, 1, 2}},          {{0, 0, 0}, {5, 5, 4}, {0, 0, 1}},
        {{3, 3, 3}, {5, 5, 4}, {3, 3, 4}},          {{4, 0, 3}, {5, 5, 5}, {4, 0, 3}},
        {{2, 2, 0, 0}, {5, 5, 4, 4}, {2, 2, 0, 0}}, {{1, 1, 1, 1}, {5, 5, 4, 4}, {1, 1, 2, 2}},
        {{0, 3, 0, 2}, {5, 5, 5, 4}, {0, 3, 0, 3}},
    };
    for (const Case& c : cases) {
        BlockTypeConcrete::Reset();
        const auto blocks = static_cast<int32_t>(c.picks.size());
        // A fourth block is on offer only after enough shape draws, so the counters are moved on
        // first. The smaller sets stay right after the Reset.
        if (blocks == 4) {
            DrawTwoRowSets(BlockTypeConcrete::changeNumberOfBlocksTurnsThreshold);
        }
        // A rainbow would take the place of one of the colours and add a draw, which the tables
        // here don't allow for.
        ASSERT_FALSE(NextSetHasRainbow());
        DrawScript script;
        script.Expect(2, blocks == 4 ? 5 : 4, blocks);
        for (size_t i = 0; i < c.picks.size(); ++i) {
            script.Expect(0, c.expectedBounds[i], c.picks[i]);
        }
        const Set set = BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(false);

        // Only the set size and one colour for each block are compared. The shape draws that
        // follow aren't scripted and take their lowest values.
        const std::vector<Draw> colourDraws(script.Draws().begin(),
                                            script.Draws().begin() + static_cast<ptrdiff_t>(blocks) + 1);
        EXPECT_EQ(Texts(colourDraws), Texts(script.Expected()))
            << "picks " << testing::PrintToString(c.picks);
        EXPECT_EQ(ColorsOf(set), c.expectedColors) << "picks " << testing::PrintToString(c.picks);
    }
}

// The set is drawn with normal colours first. One more draw picks the block that gives up its
// colour, the rest close up, and the rainbow goes to the end: colours 0, 1, 2 with block 0 removed
// become 1, 2, 5.
TEST_F(BlockTypeConcreteTest, EveryFifthSetHasOneRainbowInLastPlace) {
    struct Case {
        std::string name;
        bool atBottom = false;
        bool oneRow = false;
        std::vector<int32_t> picks;
        int32_t removed = 0; // the block that gives up its colour
        std::vector<int32_t> expectedColors;
    };
    const std::vector<Case> cases{
        {"bottom set of 2", true, false, {3, 3}, 1, {3, 5}},
        {"top set of 3", false, false, {0, 1, 2}, 0, {1, 2, 5}},
        {"top set of 3, middle one replaced", false, false, {4, 0, 1}, 1, {4, 1, 5}},
        {"one-row set of 2", false, true, {2, 0}, 1, {2, 5}},
        {"one-row set of 3", false, true, {0, 1, 2}, 2, {0, 1, 5}},
    };
    for (const Case& c : cases) {
        BlockTypeConcrete::Reset();
        // Four sets of both kinds, none of them with a rainbow.
        for (int32_t i = 0; i < 4; ++i) {
            // The four sets are two-row, bottom, one-row and bottom, so the test also shows that
            // every kind of set moves the same rainbow count.
            DrawScript lowest;
            const Set set = i % 2 == 0 ? BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(i == 2)
                                       : BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesAtBottom();
            ASSERT_EQ(RainbowsIn(set), 0) << c.name << ", set " << i + 1;
        }

        const auto blocks = static_cast<int32_t>(c.picks.size());
        DrawScript script;
        script.Expect(2, 4, blocks);
        for (const int32_t pick : c.picks) {
            script.Expect(0, 5, pick);
        }
        // This draw is made only in a set with a rainbow, and its bound is the number of blocks,
        // so any of them can be the one replaced.
        script.Expect(0, blocks, c.removed);
        const Set set = c.atBottom ? BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesAtBottom()
                                   : BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(c.oneRow);

        // The set size, a colour for each block and the removed block: two draws more than there
        // are blocks.
        const std::vector<Draw> colourDraws(script.Draws().begin(),
                                            script.Draws().begin() + static_cast<ptrdiff_t>(blocks) + 2);
        EXPECT_EQ(Texts(colourDraws), Texts(script.Expected())) << c.name;
        EXPECT_EQ(ColorsOf(set), c.expectedColors) << c.name;
        const BlockColorAndType& rainbow = set.back();
        // The rainbow's key belongs to the special pools, yet its number is still that of the
        // shape.
        EXPECT_TRUE(rainbow.specificBlockType.Is<SpecialBlockPoolType>()) << c.name;
        EXPECT_EQ(rainbow.specificBlockType.Value(), static_cast<int32_t>(rainbow.blockType)) << c.name;
        if (c.oneRow) {
            // A one-row set's shapes are fixed, so the rainbow is the widest of them.
            EXPECT_EQ(rainbow.blockType, BlockTypeConcrete::OneRowBlockTypes[c.picks.size() - 1]) << c.name;
            EXPECT_EQ(script.Draws().size(), colourDraws.size())
                << c.name << ": a one-row set draws no shape";
        }

        // The count starts again: sets 6 to 9 have no rainbow, set 10 has one.
        DrawScript lowest;
        // No Reset comes before this loop, so it goes on from the rainbow just dealt. Sets 6 to 9
        // bring the count to 4, and set 10 is the next fifth one.
        for (int32_t i = 6; i <= 10; ++i) {
            EXPECT_EQ(RainbowsIn(BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(false)),
                      i == 10 ? 1 : 0)
                << c.name << ", set " << i;
        }
    }
}

TEST_F(BlockTypeConcreteTest, StagesChangeAfterShapeDraws10And20AndResetStartsAgain) {
    // With every group draw at 15: the first stage (weights 10, 10) gives group 1, the second
    // (10, 20) group 2 on the second draw, the final (20, 20) group 3 on the first draw.
    struct Case {
        std::string name;
        int32_t setsBeforeReset = 0;
        int32_t twoRowSets = 0;
        int32_t oneRowSets = 0;
        BlockType expected = BlockType::None;
    };
    // The draw in a name is the one under test, so "draw 10" has nine sets before it. The rows
    // with one-row sets expect the same shape as those without, because such sets don't move the
    // stage.
    const std::vector<Case> cases{
        {"draw 10", 0, 9, 0, BlockType::One_Square},
        {"draw 10 after one-row sets", 0, 9, 6, BlockType::One_Square},
        {"draw 11", 0, 10, 0, BlockType::Three_Square_L_1},
        {"draw 20", 0, 19, 0, BlockType::Three_Square_L_1},
        {"draw 21", 0, 20, 0, BlockType::Three_Square_Horizontal},
        {"draw 21 after one-row sets", 0, 20, 9, BlockType::Three_Square_Horizontal},
        {"draw 1 after a reset", 30, 0, 0, BlockType::One_Square},
        {"draw 11 after a reset", 25, 10, 0, BlockType::Three_Square_L_1},
    };
    for (const Case& c : cases) {
        BlockTypeConcrete::Reset();
        DrawTwoRowSets(c.setsBeforeReset);
        // This Reset is the one under test. If it left the 30 earlier draws standing, "draw 1
        // after a reset" would be in the final stage and give Three_Square_Horizontal.
        BlockTypeConcrete::Reset();
        DrawTwoRowSets(c.twoRowSets);
        DrawOneRowSets(c.oneRowSets);

        DrawScript script;
        script.Expect(2, 4, 2);
        script.Expect(0, 5, 0);
        script.Expect(0, 5, 1);
        // With 9 or 19 sets before it, or 20 and 9 one-row sets, the tested set is a fifth one and
        // draws the rainbow's place as well. The shapes don't depend on it.
        if (NextSetHasRainbow()) {
            script.Expect(0, 2, 0);
        }
        for (int32_t block = 0; block < 2; ++block) {
            script.Expect(1, 101, 15);
            // The first draw decides for or against group 3. Only when it misses is a second one
            // made, between groups 2 and 1.
            if (c.expected != BlockType::Three_Square_Horizontal) {
                script.Expect(1, 101, 15);
            }
            // The bound is the number of shapes in the group: four in group 2, three in group 1
            // and two in group 3. Index 0 takes the first shape, which is the one each case names.
            script.Expect(0,
                          c.expected == BlockType::Three_Square_L_1 ? 4
                          : c.expected == BlockType::One_Square     ? 3
                                                                    : 2,
                          0);
        }
        const Set set = BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(false);
        EXPECT_EQ(Texts(script.Draws()), Texts(script.Expected())) << c.name;
        EXPECT_EQ(TypesOf(set), (std::vector<BlockType>{c.expected, c.expected})) << c.name;
    }
}

TEST_F(BlockTypeConcreteTest, WaitingSetsMayHoldFourBlocksFromShapeDraw51On) {
    struct Case {
        std::string name;
        int32_t twoRowSets = 0;
        bool atBottom = false;
        bool oneRow = false;
        // The bound is excluded: 4 means two or three blocks, 5 lets a fourth in.
        int32_t expectedUpperBound = 0;
    };
    const std::vector<Case> cases{
        {"set after 49 draws", 49, false, false, 4},
        {"set after 50 draws", 50, false, false, 5},
        {"set after 80 draws", 80, false, false, 5},
        {"one-row set after 50 draws", 50, false, true, 4},
        {"first blocks after 50 draws", 50, true, false, 4},
    };
    for (const Case& c : cases) {
        BlockTypeConcrete::Reset();
        DrawTwoRowSets(c.twoRowSets);
        // Read before the set is drawn, so the last check sees what this one set adds.
        const int32_t shapeDraws = BlockTypeConcrete::BlocksSpawningTurns();
        DrawScript script;
        // With nothing scripted the size is always the lowest, 2. Whether four blocks were
        // possible shows only in the bound of the recorded draw.
        const Set set = c.atBottom ? BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesAtBottom()
                                   : BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(c.oneRow);
        // front() needs at least one draw, so an empty record has to end the test here.
        ASSERT_FALSE(script.Draws().empty());
        EXPECT_EQ(Texts({script.Draws().front()}), Texts({Draw{2, c.expectedUpperBound, 2}})) << c.name;
        EXPECT_EQ(set.size(), 2u) << c.name;
        EXPECT_EQ(BlockTypeConcrete::BlocksSpawningTurns(), shapeDraws + (c.oneRow ? 0 : 1))
            << c.name << ": a one-row set is no shape draw";
    }
}

TEST_F(BlockTypeConcreteTest, CountersPutBackDealTheSameSetAgain) {
    DrawTwoRowSets(53);
    const BlockTypeConcrete::Counters saved = BlockTypeConcrete::GetCounters();
    // The first number is the shape draws and the second the sets since the last rainbow: 53 sets
    // hold ten rainbows, the last in set 50, which leaves 3.
    EXPECT_EQ(saved, (BlockTypeConcrete::Counters{53, 3}));
    const auto drawSet = [] {
        // The generator is made anew on every call, so both sets get the same numbers and only the
        // counters can make them differ.
        GeneratorSource generator(77);
        const Random::ScopedSource scope(Random::Deal(), generator);
        return BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(false);
    };
    const Set first = drawSet();
    const BlockTypeConcrete::Counters after = BlockTypeConcrete::GetCounters();
    EXPECT_EQ(after, (BlockTypeConcrete::Counters{54, 4}));

    BlockTypeConcrete::Reset();
    // The Reset before this clears what the first set left, so an equal second set must come from
    // the counters put back.
    BlockTypeConcrete::SetCounters(saved);
    const Set again = drawSet();
    EXPECT_EQ(TypesOf(again), TypesOf(first));
    EXPECT_EQ(ColorsOf(again), ColorsOf(first));
    EXPECT_EQ(BlockTypeConcrete::GetCounters(), after);
    // From the counters of a new run the same draws give a set of the first stage instead.
    BlockTypeConcrete::Reset();
    DrawScript script;
    (void)BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(false);
    ASSERT_FALSE(script.Draws().empty());
    // With the saved 53 shape draws this bound would be 5, so the counters do change what is
    // dealt.
    EXPECT_EQ(script.Draws().front().maxExclusive, 4) << "no four-block set before shape draw 51";
}

// A group draw up to and including the weight hits: 20 gives group 3, while 21 misses and leads to
// the second draw. The first three blocks are all from groups 2 and 3, which uses up the set's
// limit, so the last one goes straight to a group 1 shape.
TEST_F(BlockTypeConcreteTest, AfterThreeBigShapesTheFourthBlockSkipsItsGroupDraw) {
    DrawTwoRowSets(BlockTypeConcrete::changeNumberOfBlocksTurnsThreshold); // final stage: 20, 20
    ASSERT_FALSE(NextSetHasRainbow());
    DrawScript script({
        {2, 5, 4},
        {0, 5, 0},
        {0, 5, 1},
        {0, 5, 2},
        {0, 5, 3},
        {1, 101, 20},
        {0, 2, 1}, // group 3: Four_Square
        {1, 101, 21},
        {1, 101, 20},
        {0, 4, 2}, // group 2: Three_Square_L_3
        {1, 101, 1},
        {0, 2, 0}, // group 3: Three_Square_Horizontal
        {0, 3, 2}, // no group draw: group 1, Two_Square_Vertical
    });
    const Set set = BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(false);
    // Comparing the full record also shows that no draw was made beyond the scripted ones.
    EXPECT_EQ(Texts(script.Draws()), Texts(script.Expected()));
    EXPECT_EQ(TypesOf(set),
              (std::vector<BlockType>{BlockType::Four_Square, BlockType::Three_Square_L_3,
                                      BlockType::Three_Square_Horizontal, BlockType::Two_Square_Vertical}));
    // No colour comes twice, so none is taken off the list and each pick equals its colour.
    EXPECT_EQ(ColorsOf(set), (std::vector<int32_t>{0, 1, 2, 3}));
}

// The test keeps its own two counts beside the generator's and checks every set against the rules
// they give, with bottom, two-row and one-row sets mixed.
TEST_F(BlockTypeConcreteTest, SetsFollowEveryDrawRuleOverALongRun) {
    GeneratorSource generator(20240611);
    const Random::ScopedSource scope(Random::Deal(), generator);
    int32_t colourDraws = 0;
    int32_t shapeDraws = 0;
    std::map<int32_t, int32_t> sizes;
    for (int32_t setIndex = 0; setIndex < 3000; ++setIndex) {
        const bool atBottom = setIndex % 7 == 0;
        const bool oneRow = !atBottom && setIndex % 3 == 0;
        // Worked out before the counts below move on: 50 earlier shape draws make the coming one
        // the 51st, the first that may hold four blocks.
        const bool mayHoldFour = !atBottom && !oneRow && shapeDraws >= 50;
        const Set set = atBottom ? BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesAtBottom()
                                 : BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(oneRow);
        ++colourDraws;
        shapeDraws += oneRow ? 0 : 1;
        ++sizes[static_cast<int32_t>(set.size())];
        const std::string where = "set " + std::to_string(setIndex);

        ASSERT_GE(set.size(), 2u) << where;
        ASSERT_LE(set.size(), mayHoldFour ? 4u : 3u) << where;
        const std::vector<int32_t> colors = ColorsOf(set);
        // The limit on equal colours is checked for the normal colours only; the rainbow has its
        // own rule below.
        for (const int32_t color : BlockColor::IndexNormalBlockColors) {
            ASSERT_LE(std::count(colors.begin(), colors.end(), color), BlockColor::MaxNumberOfSameBlockColor)
                << where;
        }
        const auto rainbows = std::count(colors.begin(), colors.end(), BlockColor::IndexSpecialBlockColor);
        ASSERT_EQ(rainbows, colourDraws % 5 == 0 ? 1 : 0) << where;
        if (rainbows == 1) {
            ASSERT_EQ(colors.back(), BlockColor::IndexSpecialBlockColor) << where;
        }
        // A block is big when its shape isn't in group 1, so shapes of groups 2 and 3 count alike.
        int32_t big = 0;
        for (size_t i = 0; i < set.size(); ++i) {
            const BlockType type = set[i].blockType;
            if (oneRow) {
                ASSERT_EQ(type, BlockTypeConcrete::OneRowBlockTypes[i]) << where;
            }
            const auto& group1 = BlockTypeConcrete::Group1BlockTypes;
            big += std::find(group1.begin(), group1.end(), type) == group1.end() ? 1 : 0;
            ASSERT_EQ(set[i].specificBlockType,
                      BlockTypeConcrete::GetSpecificBlockType(set[i].blockColor, type));
        }
        ASSERT_LE(big, oneRow ? 3 : BlockTypeConcrete::MaxBigBlocksPerSet) << where;
        ASSERT_EQ(BlockTypeConcrete::BlocksSpawningTurns(), shapeDraws) << where;
    }
    // A size that never came up reads as 0 from the map, so a run without it fails here.
    EXPECT_GT(sizes[4], 0) << "four-block sets come in the final stage";
    EXPECT_GT(sizes[2], 0);
    EXPECT_GT(sizes[3], 0);
}

TEST(BlockTypeConcretePoolKey, RainbowShapesUseTheSpecialPoolsAndTheRestTheNormalOnes) {
    // None comes after the real shapes, so its value serves as their number. A shape has the same
    // number in the block types and in both pool types, which is why a key's value can be compared
    // with it directly.
    for (int32_t shape = 0; shape < static_cast<int32_t>(BlockType::None); ++shape) {
        for (int32_t color = 0; color < BlockColor::ColorCount; ++color) {
            const PoolKey key = BlockTypeConcrete::GetSpecificBlockType(color, static_cast<BlockType>(shape));
            EXPECT_EQ(key.Is<SpecialBlockPoolType>(), color == 5) << key.ToString();
            EXPECT_EQ(key.Is<NormalBlockPoolType>(), color != 5) << key.ToString();
            EXPECT_EQ(key.Value(), shape) << key.ToString();
        }
    }
    EXPECT_EQ(BlockTypeConcrete::GetSpecificBlockType(5, BlockType::Four_Square),
              PoolKey(SpecialBlockPoolType::Four_Square));
    // Both keys carry the same shape number, so they can differ only by the kind of pool. If keys
    // were compared by number alone, normal and rainbow blocks would share a pool.
    EXPECT_NE(BlockTypeConcrete::GetSpecificBlockType(0, BlockType::Four_Square),
              PoolKey(SpecialBlockPoolType::Four_Square));
}

// The block generator's draws.
#include "generation/BlockTypeConcrete.h"

#include "board/types/Check.h"
#include "board/types/RandomHelpers.h"
#include "generation/BlockColor.h"
#include "random/Random.h"

#include <algorithm>
#include <span>

// Deals a set of blocks in fixed steps: the size, then the colours, then the shapes, then one
// record per block that pairs colour and shape by position. The steps hand their results on
// through the thread-local lists, so colours and shapes must both be filled before the records are
// built. The two counters carry over from set to set and decide when a rainbow is due, which group
// weights apply and when four blocks are possible.
thread_local int32_t BlockTypeConcrete::blocksSpawningTurns = 0;
thread_local int32_t BlockTypeConcrete::rainbowColorWaitingTurns = 0;
thread_local std::vector<int32_t> BlockTypeConcrete::selectableBlockColors;
thread_local std::vector<int32_t> BlockTypeConcrete::randomBlockColors;
thread_local std::vector<BlockType> BlockTypeConcrete::randomBlockTypes;

namespace {

constexpr int32_t MinBlocksPerSet = 2;
// Excluded upper bounds of the size draw.
constexpr int32_t UpToThreeBlocks = 4;
constexpr int32_t UpToFourBlocks = 5;

struct GroupWeights {
    int32_t group3 = 0;
    int32_t group2 = 0;
};

// Both bounds are inclusive: draws 1 to 10 give group 3 and group 2 weights of 10 and 10, draws 11
// to 20 give 10 and 20, and draw 21 onwards gives 20 and 20.
GroupWeights WeightsOfStage(int32_t shapeDraw) {
    if (shapeDraw <= BlockTypeConcrete::FirstStageLastTurn) {
        return {BlockTypeConcrete::shapeGroup3FirstRate, BlockTypeConcrete::shapeGroup2FirstRate};
    }
    if (shapeDraw <= BlockTypeConcrete::SecondStageLastTurn) {
        return {BlockTypeConcrete::shapeGroup3SecondRate, BlockTypeConcrete::shapeGroup2SecondRate};
    }
    return {BlockTypeConcrete::shapeGroup3FinalRate, BlockTypeConcrete::shapeGroup2FinalRate};
}

// A percentage draw, 1 to 100.
int32_t DrawPercent() { return engine::Random::Deal().Range(1, 101); }

} // namespace

std::vector<BlockColorAndType> BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesAtBottom() {
    const int32_t numberOfBlocks = engine::Random::Deal().Range(MinBlocksPerSet, UpToThreeBlocks);
    RandomizeBlockColors(numberOfBlocks);
    RandomizeBlockTypes(numberOfBlocks, false);
    return GetBlocksWithColorsAndTypes(numberOfBlocks);
}

std::vector<BlockColorAndType>
BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(bool isOneRowBlockTypes) {
    // The counter is read before this set's own shape draw counts itself.
    const int32_t upperBound =
        !isOneRowBlockTypes && blocksSpawningTurns >= changeNumberOfBlocksTurnsThreshold ? UpToFourBlocks
                                                                                         : UpToThreeBlocks;
    // After 50 counted shape draws the counter reads 50 here, so the 51st is the first that may
    // hold four blocks.
    const int32_t numberOfBlocks = engine::Random::Deal().Range(MinBlocksPerSet, upperBound);
    RandomizeBlockColors(numberOfBlocks);
    RandomizeBlockTypes(numberOfBlocks, isOneRowBlockTypes);
    return GetBlocksWithColorsAndTypes(numberOfBlocks);
}

void BlockTypeConcrete::Reset() {
    blocksSpawningTurns = 0;
    rainbowColorWaitingTurns = 0;
}

void BlockTypeConcrete::RandomizeBlockColors(int32_t numberOfBlocks) {
    ++rainbowColorWaitingTurns;
    selectableBlockColors.assign(BlockColor::IndexNormalBlockColors.begin(),
                                 BlockColor::IndexNormalBlockColors.end());
    randomBlockColors.clear();
    for (int32_t i = 0; i < numberOfBlocks; ++i) {
        const int32_t k = engine::Random::Deal().Range(0, static_cast<int32_t>(selectableBlockColors.size()));
        const int32_t color = selectableBlockColors[static_cast<size_t>(k)];
        randomBlockColors.push_back(color);
        // The count includes the colour just added, so its second appearance takes it out of the
        // choice. Position k is still right because the list has not changed since the draw. After
        // the colours 3 and 3 the list is 0, 1, 2, 4, and the next k is 0 to 3.
        if (std::count(randomBlockColors.begin(), randomBlockColors.end(), color) ==
            BlockColor::MaxNumberOfSameBlockColor) {
            selectableBlockColors.erase(selectableBlockColors.begin() + k);
        }
    }
    // Every fifth set: one block, drawn among all of them, gives up its colour, and the
    // rainbow goes last, where it takes the shape drawn last.
    if (rainbowColorWaitingTurns >= rainbowColorAppearFrequencyTurns) {
        const int32_t removed = engine::Random::Deal().Range(0, numberOfBlocks);
        // One colour out and one in keeps the list as long as the set: colours 2, 0, 4 with
        // position 1 removed become 2, 4, rainbow.
        randomBlockColors.erase(randomBlockColors.begin() + removed);
        randomBlockColors.push_back(BlockColor::IndexSpecialBlockColor);
        rainbowColorWaitingTurns = 0;
    }
}

// The one-row list holds three shapes even for a set of two; the records then use only its first
// two, the single square and the horizontal pair.
void BlockTypeConcrete::RandomizeBlockTypes(int32_t numberOfBlocks, bool isOneRowBlockTypes) {
    if (isOneRowBlockTypes) {
        // Not random and not a shape draw: the stage stays where it is.
        randomBlockTypes.assign(OneRowBlockTypes.begin(), OneRowBlockTypes.end());
    } else {
        randomBlockTypes = GetRandomBlockTypes(numberOfBlocks);
    }
}

std::vector<BlockType> BlockTypeConcrete::GetRandomBlockTypes(int32_t numberOfBlocks) {
    // Goes up once per set, not per block, and before the weights are looked up, so the first set
    // after Reset is draw 1.
    ++blocksSpawningTurns;
    const GroupWeights weights = WeightsOfStage(blocksSpawningTurns);
    int32_t big = 0;
    std::vector<BlockType> types;
    types.reserve(static_cast<size_t>(numberOfBlocks));
    for (int32_t i = 0; i < numberOfBlocks; ++i) {
        std::span<const BlockType> group = Group1BlockTypes;
        // Once the set holds three big shapes, the rest come from group 1 without a group draw.
        if (big < MaxBigBlocksPerSet) {
            // The second percentage is drawn only when the first misses. With the final weights
            // group 3 has 20 %, group 2 has 20 % of the remaining 80 %, which is 16 %, and group 1
            // has 64 %.
            if (DrawPercent() <= weights.group3) {
                group = Group3BlockTypes;
                ++big;
            } else if (DrawPercent() <= weights.group2) {
                group = Group2BlockTypes;
                ++big;
            }
        }
        types.push_back(GetRandomFromArray(engine::Random::Deal(), group));
    }
    return types;
}

std::vector<BlockColorAndType> BlockTypeConcrete::GetBlocksWithColorsAndTypes(int32_t numberOfBlocks) {
    // Longer lists are accepted, shorter ones are not, since the loop reads both by the same
    // index.
    GT_CHECK(randomBlockColors.size() >= static_cast<size_t>(numberOfBlocks) &&
                 randomBlockTypes.size() >= static_cast<size_t>(numberOfBlocks),
             "a colour and a shape for every block of the set");
    std::vector<BlockColorAndType> blocks;
    blocks.reserve(static_cast<size_t>(numberOfBlocks));
    for (size_t i = 0; i < static_cast<size_t>(numberOfBlocks); ++i) {
        const int32_t color = randomBlockColors[i];
        const BlockType type = randomBlockTypes[i];
        blocks.emplace_back(color, type, GetSpecificBlockType(color, type));
    }
    return blocks;
}

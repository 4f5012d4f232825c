// The block generator: how many blocks a new set has, their colours, their shapes, and the rainbow rhythm.
#pragma once

#include "board/types/BlockColorAndType.h"
#include "board/types/BlockPoolKeys.h"
#include "board/types/BlockPoolType.h"
#include "board/types/BlockType.h"
#include "board/types/PoolKey.h"

#include <array>
#include <cstdint>
#include <vector>

// Every draw comes from the global generator, and the number and order of the draws are part
// of the game: a set draws its size, then one colour per block (and the rainbow's place every
// fifth set), then per block a group (one or two draws, none once three big shapes are in)
// and a shape of the group.
//
// Two counters are the generator's only state. They outlive games and scenes: a new game
// started from the home scene carries on with the stage and the rainbow count of the last
// one; only Reset (playing again from the game-over pop-up) sets them back to 0.
class BlockTypeConcrete {
public:
    BlockTypeConcrete() = delete;

    static constexpr std::array<BlockType, 3> Group1BlockTypes{
        BlockType::One_Square, BlockType::Two_Square_Horizontal, BlockType::Two_Square_Vertical};
    static constexpr std::array<BlockType, 4> Group2BlockTypes{
        BlockType::Three_Square_L_1, BlockType::Three_Square_L_2, BlockType::Three_Square_L_3,
        BlockType::Three_Square_L_4};
    static constexpr std::array<BlockType, 2> Group3BlockTypes{BlockType::Three_Square_Horizontal,
                                                               BlockType::Four_Square};
    // The shapes of a set that only the top row can take, in this order.
    static constexpr std::array<BlockType, 3> OneRowBlockTypes{
        BlockType::One_Square, BlockType::Two_Square_Horizontal, BlockType::Three_Square_Horizontal};

    // The graphic pools by shape number: normal colours, and the rainbow colour.
    static constexpr const auto& NormalBlockTypes = BlockPoolKeys::NormalBlockTypes;
    static constexpr const auto& SpecialBlockTypes = BlockPoolKeys::SpecialBlockTypes;

    static constexpr int32_t rainbowColorAppearFrequencyTurns = 5;
    // From this many shape draws on, a set of waiting blocks may hold four blocks.
    static constexpr int32_t changeNumberOfBlocksTurnsThreshold = 50;

    // Group weights in percent by stage. The group-3 weight is the chance of group 3; the
    // group-2 weight is the chance of group 2 among the draws that missed group 3.
    static constexpr int32_t shapeGroup3FirstRate = 10;
    static constexpr int32_t shapeGroup2FirstRate = 10;
    static constexpr int32_t shapeGroup3SecondRate = 10;
    static constexpr int32_t shapeGroup2SecondRate = 20;
    static constexpr int32_t shapeGroup3FinalRate = 20;
    static constexpr int32_t shapeGroup2FinalRate = 20;
    // The last shape draw of the first stage and of the second.
    static constexpr int32_t FirstStageLastTurn = 10;
    static constexpr int32_t SecondStageLastTurn = 20;
    // At most this many blocks of groups 2 and 3 together in one set.
    static constexpr int32_t MaxBigBlocksPerSet = 3;

    // The first blocks of a game: 2 or 3 blocks.
    [[nodiscard]] static std::vector<BlockColorAndType> GetRandomBlocksWithColorsAndTypesAtBottom();
    // A new set of waiting blocks: 2 or 3, or 2 to 4 after 50 shape draws. With
    // isOneRowBlockTypes (only the top row is free) the shapes are the one-row shapes in
    // order, the set never holds 4, and no shape is drawn.
    [[nodiscard]] static std::vector<BlockColorAndType>
    GetRandomBlocksWithColorsAndTypesOnTop(bool isOneRowBlockTypes);

    // The graphic pool of a block view of that colour and shape: the special pool for the
    // rainbow colour, the normal pool otherwise, with the shape's number. The shape must be one
    // of the nine (not None).
    [[nodiscard]] static PoolKey GetSpecificBlockType(int32_t blockColor, BlockType blockType) {
        return BlockPoolKeys::Of(blockColor, blockType);
    }

    // Puts both counters back to 0: the next set is shape draw 1 and colour draw 1.
    static void Reset();

    // The counters, for diagnostics: shape draws from the groups, colour draws since the last rainbow.
    [[nodiscard]] static int32_t BlocksSpawningTurns() { return blocksSpawningTurns; }
    [[nodiscard]] static int32_t RainbowColorWaitingTurns() { return rainbowColorWaitingTurns; }

    // Both counters at once, so that a game's state can carry them from one deal to the next
    // and put them back before it deals again.
    struct Counters {
        int32_t blocksSpawningTurns = 0;
        int32_t rainbowColorWaitingTurns = 0;

        bool operator==(const Counters&) const = default;
    };
    [[nodiscard]] static Counters GetCounters() { return {blocksSpawningTurns, rainbowColorWaitingTurns}; }
    static void SetCounters(Counters counters) {
        blocksSpawningTurns = counters.blocksSpawningTurns;
        rainbowColorWaitingTurns = counters.rainbowColorWaitingTurns;
    }

private:
    // The generator's state is a thread's own, so that games dealt on several threads at once
    // (the leaderboard server's replays) never share a draw; the game deals on one thread only.
    static thread_local int32_t blocksSpawningTurns;
    static thread_local int32_t rainbowColorWaitingTurns;
    // The working lists of the set being drawn; they hold the last set until the next draw.
    static thread_local std::vector<int32_t> selectableBlockColors;
    static thread_local std::vector<int32_t> randomBlockColors;
    static thread_local std::vector<BlockType> randomBlockTypes;

    static void RandomizeBlockColors(int32_t numberOfBlocks);
    static void RandomizeBlockTypes(int32_t numberOfBlocks, bool isOneRowBlockTypes);
    [[nodiscard]] static std::vector<BlockType> GetRandomBlockTypes(int32_t numberOfBlocks);
    [[nodiscard]] static std::vector<BlockColorAndType> GetBlocksWithColorsAndTypes(int32_t numberOfBlocks);
};

// Which graphic pool a block of a colour and shape is drawn from, and which colour is the rainbow.
#pragma once

#include "board/types/BlockPoolType.h"
#include "board/types/BlockType.h"
#include "board/types/PoolKey.h"

#include <array>
#include <cstdint>

// The model needs these to cut and rebuild blocks during combos, so they live with the board;
// the generator's colour and shape tables refer to them.
class BlockPoolKeys {
public:
    BlockPoolKeys() = delete;

    // The colour index of rainbow blocks.
    static constexpr int32_t RainbowColor = 5;

    // The graphic pools by shape number: normal colours, and the rainbow colour.
    static constexpr std::array<NormalBlockPoolType, 9> NormalBlockTypes{
        NormalBlockPoolType::One_Square,          NormalBlockPoolType::Two_Square_Horizontal,
        NormalBlockPoolType::Two_Square_Vertical, NormalBlockPoolType::Three_Square_Horizontal,
        NormalBlockPoolType::Three_Square_L_1,    NormalBlockPoolType::Three_Square_L_2,
        NormalBlockPoolType::Three_Square_L_3,    NormalBlockPoolType::Three_Square_L_4,
        NormalBlockPoolType::Four_Square};
    static constexpr std::array<SpecialBlockPoolType, 9> SpecialBlockTypes{
        SpecialBlockPoolType::One_Square,          SpecialBlockPoolType::Two_Square_Horizontal,
        SpecialBlockPoolType::Two_Square_Vertical, SpecialBlockPoolType::Three_Square_Horizontal,
        SpecialBlockPoolType::Three_Square_L_1,    SpecialBlockPoolType::Three_Square_L_2,
        SpecialBlockPoolType::Three_Square_L_3,    SpecialBlockPoolType::Three_Square_L_4,
        SpecialBlockPoolType::Four_Square};

    [[nodiscard]] static constexpr bool IsRainbowColor(int32_t blockColor) {
        return blockColor == RainbowColor;
    }

    // The special pool for the rainbow colour, the normal pool otherwise, with the shape's
    // number. The shape must be one of the nine (not None); any other stops the program.
    [[nodiscard]] static PoolKey Of(int32_t blockColor, BlockType blockType);
};

// The six block colours: their indexes, display colours and explosion effects.
#pragma once

#include "board/types/BlockDefinition.h"
#include "board/types/BlockExplosionPoolType.h"
#include "board/types/BlockPoolKeys.h"

#include <array>
#include <cstdint>

// An RGBA display colour, four floats from 0 to 1. The model knows no engine; a view turns it
// into its own colour type with the same four floats.
struct BlockRGBA {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr bool operator==(const BlockRGBA&) const = default;
};

class BlockColor {
public:
    BlockColor() = delete;

    static constexpr int32_t ColorCount = 6;
    // At most this many blocks of one colour in one new set.
    static constexpr int32_t MaxNumberOfSameBlockColor = 2;
    // The colour index of rainbow blocks.
    static constexpr int32_t IndexSpecialBlockColor = BlockPoolKeys::RainbowColor;
    // The colour indexes a draw chooses from, in this order.
    static constexpr std::array<int32_t, 5> IndexNormalBlockColors{0, 1, 2, 3, 4};

    // Full-strength display colours by colour index. The rainbow is black: rainbow blocks have
    // sprites of their own, and these colours only tint the suggested block's hint arrow.
    static constexpr std::array<BlockRGBA, ColorCount> ColorBlockColors{{
        {0.8509804f, 0.0f, 0.02352941f, 1.0f},
        {0.0f, 0.7843137f, 1.0f, 1.0f},
        {0.0f, 0.5647059f, 0.01154211f, 1.0f},
        {1.0f, 0.5137255f, 0.8784314f, 1.0f},
        {0.7019608f, 0.4196078f, 0.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 1.0f},
    }};

    // The same colours at the faded alpha of waiting blocks (0.6).
    static constexpr std::array<BlockRGBA, ColorCount> ColorBlockColorsWithAlpha = [] {
        std::array<BlockRGBA, ColorCount> colors = ColorBlockColors;
        for (BlockRGBA& color : colors) {
            color.a = BlockDefinition::BlurredColorAlpha;
        }
        return colors;
    }();

    // The explosion effect of each colour index.
    static constexpr std::array<BlockExplosionPoolType, ColorCount> BlockExplosionType{
        BlockExplosionPoolType::OrangeBlockExplosion, BlockExplosionPoolType::BlueBlockExplosion,
        BlockExplosionPoolType::GreenBlockExplosion,  BlockExplosionPoolType::PinkBlockExplosion,
        BlockExplosionPoolType::YellowBlockExplosion, BlockExplosionPoolType::RainbowBlockExplosion,
    };

    [[nodiscard]] static constexpr bool IsRainbowColor(int32_t blockColor) {
        return BlockPoolKeys::IsRainbowColor(blockColor);
    }

    // The colour index must be 0 to 5; any other stops the program.
    [[nodiscard]] static BlockRGBA GetColorBlockColor(int32_t blockColor);
    [[nodiscard]] static BlockRGBA GetColorBlockColorWithAlpha(int32_t blockColor);
    [[nodiscard]] static BlockExplosionPoolType GetBlockExplosionType(int32_t blockColor);
};

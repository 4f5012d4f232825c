// The pools of explosion effects, one per block colour.
#pragma once

#include "board/types/PoolKey.h"

#include <cstdint>

enum class BlockExplosionPoolType : int32_t {
    BlueBlockExplosion = 0,
    GreenBlockExplosion = 1,
    OrangeBlockExplosion = 2,
    PinkBlockExplosion = 3,
    YellowBlockExplosion = 4,
    RainbowBlockExplosion = 5,
};

template <>
struct PoolKeyEnumeration<BlockExplosionPoolType> {
    static constexpr std::string_view Name = "BlockExplosionPoolType";
};

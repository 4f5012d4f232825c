// The graphic pools of blocks: one enumeration for normal colours, one for the rainbow colour.
#pragma once

#include "board/types/PoolKey.h"

#include <cstdint>

// Same members and values as BlockType 0 to 8; the pool for a normal-coloured block of that shape.
enum class NormalBlockPoolType : int32_t {
    One_Square = 0,
    Two_Square_Horizontal = 1,
    Two_Square_Vertical = 2,
    Three_Square_Horizontal = 3,
    Three_Square_L_1 = 4,
    Three_Square_L_2 = 5,
    Three_Square_L_3 = 6,
    Three_Square_L_4 = 7,
    Four_Square = 8,
};

// The pool for a rainbow block of that shape.
enum class SpecialBlockPoolType : int32_t {
    One_Square = 0,
    Two_Square_Horizontal = 1,
    Two_Square_Vertical = 2,
    Three_Square_Horizontal = 3,
    Three_Square_L_1 = 4,
    Three_Square_L_2 = 5,
    Three_Square_L_3 = 6,
    Three_Square_L_4 = 7,
    Four_Square = 8,
};

template <>
struct PoolKeyEnumeration<NormalBlockPoolType> {
    static constexpr std::string_view Name = "NormalBlockPoolType";
};

template <>
struct PoolKeyEnumeration<SpecialBlockPoolType> {
    static constexpr std::string_view Name = "SpecialBlockPoolType";
};

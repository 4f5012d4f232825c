// The nine block shapes, and None for a shape that leaves nothing behind.
#pragma once

#include <cstdint>
#include <string_view>

enum class BlockType : int32_t {
    One_Square = 0,
    Two_Square_Horizontal = 1,
    Two_Square_Vertical = 2,
    Three_Square_Horizontal = 3,
    Three_Square_L_1 = 4,
    Three_Square_L_2 = 5,
    Three_Square_L_3 = 6,
    Three_Square_L_4 = 7,
    Four_Square = 8,
    None = 9,
};

// The member's name, for messages and test output; "?" for a value outside the enumeration.
[[nodiscard]] constexpr std::string_view BlockTypeName(BlockType type) {
    switch (type) {
    case BlockType::One_Square:
        return "One_Square";
    case BlockType::Two_Square_Horizontal:
        return "Two_Square_Horizontal";
    case BlockType::Two_Square_Vertical:
        return "Two_Square_Vertical";
    case BlockType::Three_Square_Horizontal:
        return "Three_Square_Horizontal";
    case BlockType::Three_Square_L_1:
        return "Three_Square_L_1";
    case BlockType::Three_Square_L_2:
        return "Three_Square_L_2";
    case BlockType::Three_Square_L_3:
        return "Three_Square_L_3";
    case BlockType::Three_Square_L_4:
        return "Three_Square_L_4";
    case BlockType::Four_Square:
        return "Four_Square";
    case BlockType::None:
        return "None";
    }
    return "?";
}

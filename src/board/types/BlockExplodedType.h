// What a cleared row does to one block.
#pragma once

#include <cstdint>

enum class BlockExplodedType : int32_t {
    None = 0,  // untouched
    Part = 1,  // some cells cleared; a leftover block remains
    Whole = 2, // every cell cleared
};

// The kind of a move: placing a new block on a spawning board (tested for full rows) or any other.
#pragma once

#include <cstdint>

enum class MoveType : int32_t {
    OnSpawning = 0,
    Normal = 1,
};

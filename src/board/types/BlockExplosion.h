// What the board view needs to show one block's explosion.
#pragma once

#include "board/types/PoolKey.h"
#include "board/types/SquareCoordinate.h"
#include "board/types/WorldVector.h"

#include <vector>

// One explosion effect goes at the square position of each coordinate plus the offset.
struct BlockExplosion {
    // A BlockExplosionPoolType chosen from the block's colour.
    PoolKey explosionType{};
    // The block's cleared cells (its ComboCoordinates).
    std::vector<SquareCoordinate> explosionCoordinates;
    // The block's OffsetWorldPosition.
    WorldVector explosionOffset{};

    BlockExplosion(PoolKey type, std::vector<SquareCoordinate> coordinates, WorldVector offset)
        : explosionType(type), explosionCoordinates(std::move(coordinates)), explosionOffset(offset) {}
};

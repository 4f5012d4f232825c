// The index mapping of the deterministic second generator behind Shuffle.
#include "board/types/RandomHelpers.h"

size_t ShuffleGenerator::Between(size_t minInclusive, size_t maxInclusive) {
    const uint64_t span = static_cast<uint64_t>(maxInclusive - minInclusive) + 1u;
    // Rejection keeps every index equally likely: draws at or above the largest multiple of
    // the span that fits in 32 bits are thrown away.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw = _generator();
    while (draw >= limit) {
        draw = _generator();
    }
    return minInclusive + static_cast<size_t>(draw % span);
}

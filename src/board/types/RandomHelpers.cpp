// The index mapping of the deterministic second generator behind Shuffle.
#include "board/types/RandomHelpers.h"

#include "random/RandomMappings.h"

size_t ShuffleGenerator::Between(size_t minInclusive, size_t maxInclusive) {
    // A list never holds 2^32 elements, so the span fits the streams' 32-bit mapping.
    const auto span = static_cast<uint32_t>(maxInclusive - minInclusive + 1u);
    return minInclusive + static_cast<size_t>(engine::UniformBelow(_generator, span));
}

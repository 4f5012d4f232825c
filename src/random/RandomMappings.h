// The game's own mappings from a generator's 64-bit outputs to integers and floats. They use
// nothing of <random>, whose distributions map the same outputs differently in each standard
// library, so a seed deals the same blocks wherever the game is built.
//
// `Generator` is anything with `uint64_t Next()`: Xoshiro256 in the game, a scripted one in tests.
#pragma once

#include <cstdint>

namespace engine {

// A uniform integer in [0, span), span >= 1, by Lemire's multiply-shift ("Fast random integer
// generation in an interval", 2019): the top 32 bits of an output times the span, whose high
// word is the value. The products whose low word falls below 2^32 mod span are thrown away and
// drawn again, which leaves every value exactly floor(2^32 / span) ways to come up. The
// remainder is computed only when the low word is below the span, so most draws take one
// multiplication and no division.
template <class Generator>
[[nodiscard]] uint32_t UniformBelow(Generator& generator, uint32_t span) {
    uint64_t product = (generator.Next() >> 32) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span; // 2^32 mod span
        while (low < threshold) {
            product = (generator.Next() >> 32) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

// A uniform integer in [minInclusive, maxExclusive); requires minInclusive < maxExclusive. The
// span of any two int32 values fits in 32 bits.
template <class Generator>
[[nodiscard]] int32_t UniformInt(Generator& generator, int32_t minInclusive, int32_t maxExclusive) {
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(UniformBelow(generator, span)));
}

// A float in [0, 1): the top 24 bits of an output (a float's whole significand) times 2^-24, so
// every value is exact and equally likely, 0 is reachable and 1 is not.
template <class Generator>
[[nodiscard]] float UnitFloat(Generator& generator) {
    return static_cast<float>(generator.Next() >> 40) * 0x1.0p-24f;
}

// A float in [minInclusive, maxExclusive) scaled from UnitFloat; the rounding of the last step
// may reach the upper bound of a range whose ends differ greatly in size.
template <class Generator>
[[nodiscard]] float UniformFloat(Generator& generator, float minInclusive, float maxExclusive) {
    return minInclusive + (maxExclusive - minInclusive) * UnitFloat(generator);
}

} // namespace engine

// The shared random helpers: list shuffle and random pick, all driven by the global generator.
#pragma once

#include "random/Random.h"

#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

// The second generator of Shuffle: a 32-bit Mersenne Twister (its output is fixed by the
// language standard) seeded by the drawn seed, with its own mapping to index ranges, so one
// seed gives the same order with every standard library (their distributions differ).
class ShuffleGenerator {
public:
    explicit ShuffleGenerator(int32_t seed) : _generator(static_cast<uint32_t>(seed)) {}

    // A uniformly drawn index in [minInclusive, maxInclusive]; requires minInclusive <= maxInclusive.
    [[nodiscard]] size_t Between(size_t minInclusive, size_t maxInclusive);

private:
    std::mt19937 _generator;
};

// Shuffles `list` in place. The seed comes from the global generator, Range(-10000, 10000),
// and is drawn even for lists too short to change, so every call takes exactly one draw;
// then element i (0 to count - 2) swaps with an element j in i to count - 1, both included.
template <typename T>
void Shuffle(std::vector<T>& list) {
    const int32_t seed = engine::Random::Range(-10000, 10000);
    ShuffleGenerator generator(seed);
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const size_t j = generator.Between(i, list.size() - 1);
        std::swap(list[i], list[j]);
    }
}

template <typename T>
std::vector<T>& ShuffleAndReturn(std::vector<T>& list) {
    Shuffle(list);
    return list;
}

// The element at Range(0, length); the type's default value for an empty array, without a draw.
template <typename T>
[[nodiscard]] T GetRandomFromArray(std::span<const T> array) {
    if (array.empty()) {
        return T{};
    }
    return array[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(array.size())))];
}

// The element at Range(0, count); the type's default value for an empty list, without a draw.
template <typename T>
[[nodiscard]] T GetRandomFromList(const std::vector<T>& list) {
    return GetRandomFromArray(std::span<const T>(list));
}

// The shared random helpers: list shuffle and random pick, each drawing from the stream it is given.
#pragma once

#include "random/RandomStream.h"
#include "random/Xoshiro256.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// The second generator of Shuffle: a Xoshiro256 started from the drawn seed, with the streams'
// own integer mapping, so one seed gives the same order with every standard library.
class ShuffleGenerator {
public:
    explicit ShuffleGenerator(int32_t seed)
        : _generator(static_cast<uint64_t>(static_cast<uint32_t>(seed))) {}

    // A uniformly drawn index in [minInclusive, maxInclusive]; requires minInclusive <= maxInclusive.
    [[nodiscard]] size_t Between(size_t minInclusive, size_t maxInclusive);

private:
    engine::Xoshiro256 _generator;
};

// Shuffles `list` in place. The seed comes from `stream`, Range(-10000, 10000), and is drawn even
// for lists too short to change, so every call takes exactly one draw; then element i (0 to
// count - 2) swaps with an element j in i to count - 1, both included.
template <typename T>
void Shuffle(engine::RandomStream& stream, std::vector<T>& list) {
    const int32_t seed = stream.Range(-10000, 10000);
    ShuffleGenerator generator(seed);
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const size_t j = generator.Between(i, list.size() - 1);
        std::swap(list[i], list[j]);
    }
}

template <typename T>
std::vector<T>& ShuffleAndReturn(engine::RandomStream& stream, std::vector<T>& list) {
    Shuffle(stream, list);
    return list;
}

// The element at Range(0, length) of `stream`; the type's default value for an empty array,
// without a draw.
template <typename T>
[[nodiscard]] T GetRandomFromArray(engine::RandomStream& stream, std::span<const T> array) {
    if (array.empty()) {
        return T{};
    }
    return array[static_cast<size_t>(stream.Range(0, static_cast<int32_t>(array.size())))];
}

// The element at Range(0, count) of `stream`; the type's default value for an empty list,
// without a draw.
template <typename T>
[[nodiscard]] T GetRandomFromList(engine::RandomStream& stream, const std::vector<T>& list) {
    return GetRandomFromArray(stream, std::span<const T>(list));
}

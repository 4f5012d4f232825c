// One stream of draws: its own seeded generator, the draws the game makes of it, its saved state,
// and the scoped override through which tests script it.
#pragma once

#include "random/RandomSource.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Vector3;

class RandomStream {
public:
    explicit RandomStream(uint64_t seed) : _own(seed) {}
    // Sources hold on to a stream's address.
    RandomStream(const RandomStream&) = delete;
    RandomStream& operator=(const RandomStream&) = delete;

    // Integer in [min, max): the upper bound is excluded. An empty range (max <= min) returns
    // min without drawing.
    [[nodiscard]] int32_t Range(int32_t min, int32_t max);
    // Float in [min, max) (see UniformFloat for the rounding at the top).
    [[nodiscard]] float Range(float min, float max);
    // Float in [0, 1).
    [[nodiscard]] float Value();
    // A point inside the unit sphere: three Range(-1, 1) draws, drawn again until the point lies
    // within distance 1 of the centre (about half the tries do).
    [[nodiscard]] Vector3 InsideUnitSphere();

    // Starts the stream's own generator afresh from the seed; an installed source stays in place.
    void Reseed(uint64_t seed) { _own.Generator() = Xoshiro256(seed); }
    // The own generator's state in Xoshiro256's text, whatever source is installed.
    [[nodiscard]] std::string SaveState() const { return _own.Generator().ToText(); }
    // Puts back a state SaveState() gave; a text that is no such state changes nothing and
    // returns false.
    [[nodiscard]] bool RestoreState(std::string_view text);

    // Replaces the stream's source while alive; nests, restoring the previous one on destruction.
    // The other streams keep theirs.
    class ScopedSource {
    public:
        ScopedSource(RandomStream& stream, RandomSource& source);
        ~ScopedSource();
        ScopedSource(const ScopedSource&) = delete;
        ScopedSource& operator=(const ScopedSource&) = delete;

    private:
        RandomStream& _stream;
        RandomSource* _previous = nullptr;
    };

private:
    GeneratorSource _own;
    RandomSource* _current = &_own;
};

} // namespace engine

// Where a stream's draws come from: the seeded generator through our own mappings, or a source a
// test installs (always the lowest value, a script).
#pragma once

#include "random/Xoshiro256.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniformly drawn integer in [minInclusive, maxExclusive); called only when min < max.
    virtual int32_t NextInt(int32_t minInclusive, int32_t maxExclusive) = 0;
    // A uniformly drawn float in [minInclusive, maxExclusive).
    virtual float NextFloat(float minInclusive, float maxExclusive) = 0;
};

// Every stream's own source: a Xoshiro256 through UniformInt and UniformFloat.
class GeneratorSource final : public RandomSource {
public:
    explicit GeneratorSource(uint64_t seed) : _generator(seed) {}
    int32_t NextInt(int32_t minInclusive, int32_t maxExclusive) override;
    float NextFloat(float minInclusive, float maxExclusive) override;

    [[nodiscard]] Xoshiro256& Generator() { return _generator; }
    [[nodiscard]] const Xoshiro256& Generator() const { return _generator; }

private:
    Xoshiro256 _generator;
};

// Always the lowest value of every range.
class LowestValueSource final : public RandomSource {
public:
    int32_t NextInt(int32_t minInclusive, int32_t /*maxExclusive*/) override { return minInclusive; }
    float NextFloat(float minInclusive, float /*maxExclusive*/) override { return minInclusive; }
};

// Hands out scripted integers and floats in order and records every integer draw with its
// bounds. A scripted value outside its draw's range stops the program (a broken test), and
// an exhausted script falls back to the lowest value.
class ScriptedSource final : public RandomSource {
public:
    struct IntDraw {
        int32_t minInclusive = 0;
        int32_t maxExclusive = 0;
        int32_t value = 0;
        bool operator==(const IntDraw&) const = default;
    };

    ScriptedSource() = default;
    explicit ScriptedSource(std::vector<int32_t> ints, std::vector<float> floats = {});

    void PushInt(int32_t value) { _ints.push_back(value); }
    void PushFloat(float value) { _floats.push_back(value); }

    int32_t NextInt(int32_t minInclusive, int32_t maxExclusive) override;
    float NextFloat(float minInclusive, float maxExclusive) override;

    [[nodiscard]] const std::vector<IntDraw>& IntDraws() const { return _intDraws; }
    [[nodiscard]] size_t FloatDrawCount() const { return _floatDrawCount; }
    [[nodiscard]] size_t RemainingInts() const { return _ints.size(); }

private:
    std::deque<int32_t> _ints;
    std::deque<float> _floats;
    std::vector<IntDraw> _intDraws;
    size_t _floatDrawCount = 0;
};

} // namespace engine

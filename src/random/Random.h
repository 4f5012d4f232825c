// The one global pseudo-random generator, with a scoped override so tests can script every draw.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace engine {

struct Vector3;

// Where draws come from. The default source is a seeded Mersenne Twister; tests install
// their own through Random::ScopedSource.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniformly drawn integer in [minInclusive, maxExclusive); called only when min < max.
    virtual int32_t NextInt(int32_t minInclusive, int32_t maxExclusive) = 0;
    // A uniformly drawn float in [minInclusive, maxInclusive].
    virtual float NextFloat(float minInclusive, float maxInclusive) = 0;
};

class MersenneSource final : public RandomSource {
public:
    explicit MersenneSource(uint32_t seed) : _generator(seed) {}
    int32_t NextInt(int32_t minInclusive, int32_t maxExclusive) override;
    float NextFloat(float minInclusive, float maxInclusive) override;

private:
    std::mt19937 _generator;
};

// Always the lowest value of every range.
class LowestValueSource final : public RandomSource {
public:
    int32_t NextInt(int32_t minInclusive, int32_t /*maxExclusive*/) override { return minInclusive; }
    float NextFloat(float minInclusive, float /*maxInclusive*/) override { return minInclusive; }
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
    float NextFloat(float minInclusive, float maxInclusive) override;

    [[nodiscard]] const std::vector<IntDraw>& IntDraws() const { return _intDraws; }
    [[nodiscard]] size_t FloatDrawCount() const { return _floatDrawCount; }
    [[nodiscard]] size_t RemainingInts() const { return _ints.size(); }

private:
    std::deque<int32_t> _ints;
    std::deque<float> _floats;
    std::vector<IntDraw> _intDraws;
    size_t _floatDrawCount = 0;
};

class Random {
public:
    // Integer in [min, max): the upper bound is excluded. An empty range (max <= min)
    // returns min without drawing.
    [[nodiscard]] static int32_t Range(int32_t min, int32_t max);
    // Float in [min, max], both included.
    [[nodiscard]] static float Range(float min, float max);
    // Float in [0, 1].
    [[nodiscard]] static float Value();
    // A point inside the unit sphere (rejection sampling on Value()).
    [[nodiscard]] static Vector3 InsideUnitSphere();

    // Reseeds the default source (start-up, or --seed).
    static void InitState(uint32_t seed);
    [[nodiscard]] static uint32_t Seed();

    // Replaces the source while alive; nests, restoring the previous one on destruction.
    class ScopedSource {
    public:
        explicit ScopedSource(RandomSource& source);
        ~ScopedSource();
        ScopedSource(const ScopedSource&) = delete;
        ScopedSource& operator=(const ScopedSource&) = delete;

    private:
        RandomSource* _previous = nullptr;
    };

private:
    [[nodiscard]] static RandomSource& Current();
};

} // namespace engine

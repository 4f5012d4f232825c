// The global generator: a seeded default source and the scoped test override.
#include "random/Random.h"

#include "engine/base/Vector.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

uint32_t ClockSeed() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

struct GlobalState {
    uint32_t seed = ClockSeed();
    MersenneSource defaultSource{seed};
    RandomSource* current = &defaultSource;
};

GlobalState& State() {
    static GlobalState state;
    return state;
}

} // namespace

int32_t MersenneSource::NextInt(int32_t minInclusive, int32_t maxExclusive) {
    std::uniform_int_distribution<int32_t> distribution(minInclusive, maxExclusive - 1);
    return distribution(_generator);
}

float MersenneSource::NextFloat(float minInclusive, float maxInclusive) {
    // 24 random bits give every float step of [0, 1] with both ends reachable.
    const uint32_t bits = _generator() >> 8;
    const float unit = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

ScriptedSource::ScriptedSource(std::vector<int32_t> ints, std::vector<float> floats)
    : _ints(ints.begin(), ints.end()), _floats(floats.begin(), floats.end()) {}

int32_t ScriptedSource::NextInt(int32_t minInclusive, int32_t maxExclusive) {
    int32_t value = minInclusive;
    if (!_ints.empty()) {
        value = _ints.front();
        _ints.pop_front();
        if (value < minInclusive || value >= maxExclusive) {
            std::fprintf(stderr, "ScriptedSource: scripted value %d is outside the draw Range(%d, %d)\n",
                         value, minInclusive, maxExclusive);
            std::abort();
        }
    }
    _intDraws.push_back({minInclusive, maxExclusive, value});
    return value;
}

float ScriptedSource::NextFloat(float minInclusive, float /*maxInclusive*/) {
    ++_floatDrawCount;
    if (_floats.empty()) {
        return minInclusive;
    }
    const float value = _floats.front();
    _floats.pop_front();
    return value;
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) {
        return min;
    }
    return Current().NextInt(min, max);
}

float Random::Range(float min, float max) { return Current().NextFloat(min, max); }

float Random::Value() { return Current().NextFloat(0.0f, 1.0f); }

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (point.x * point.x + point.y * point.y + point.z * point.z <= 1.0f) {
            return point;
        }
    }
}

void Random::InitState(uint32_t seed) {
    GlobalState& state = State();
    state.seed = seed;
    state.defaultSource = MersenneSource(seed);
}

uint32_t Random::Seed() { return State().seed; }

RandomSource& Random::Current() { return *State().current; }

Random::ScopedSource::ScopedSource(RandomSource& source) : _previous(State().current) {
    State().current = &source;
}

Random::ScopedSource::~ScopedSource() { State().current = _previous; }

} // namespace engine

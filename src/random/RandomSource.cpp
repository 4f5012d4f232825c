// The generator's source and the test sources.
#include "random/RandomSource.h"

#include "random/RandomMappings.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

// Draws come either from the seeded generator through the shared mapping templates, or from a
// script that a test fills. The scripted source takes values from the front of its queues, and
// gives the range's minimum once the queue in question is empty.
int32_t GeneratorSource::NextInt(int32_t minInclusive, int32_t maxExclusive) {
    return UniformInt(_generator, minInclusive, maxExclusive);
}

float GeneratorSource::NextFloat(float minInclusive, float maxExclusive) {
    return UniformFloat(_generator, minInclusive, maxExclusive);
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
    // Recorded after the range check, so the log holds scripted values and fallbacks alike, in the
    // order of the calls.
    _intDraws.push_back({minInclusive, maxExclusive, value});
    return value;
}

float ScriptedSource::NextFloat(float minInclusive, float /*maxExclusive*/) {
    // Counted before the script is looked at, so a fallback draw counts too.
    ++_floatDrawCount;
    if (_floats.empty()) {
        return minInclusive;
    }
    const float value = _floats.front();
    _floats.pop_front();
    return value;
}

} // namespace engine

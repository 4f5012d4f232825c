// A stream's draws, its state text and its scoped override.
#include "random/RandomStream.h"

#include "engine/base/Vector.h"

#include <optional>

namespace engine {

// Draws go through the current source, which is the stream's own generator until a scope installs
// another; restoring a state touches the own generator alone.
int32_t RandomStream::Range(int32_t min, int32_t max) {
    if (max <= min) {
        return min;
    }
    return _current->NextInt(min, max);
}

float RandomStream::Range(float min, float max) { return _current->NextFloat(min, max); }

float RandomStream::Value() { return _current->NextFloat(0.0f, 1.0f); }

Vector3 RandomStream::InsideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, so the draws fill x, y and z in that order with every
        // compiler.
        const Vector3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (point.x * point.x + point.y * point.y + point.z * point.z <= 1.0f) {
            return point;
        }
    }
}

bool RandomStream::RestoreState(std::string_view text) {
    const std::optional<Xoshiro256> restored = Xoshiro256::FromText(text);
    if (!restored) {
        return false;
    }
    _own.Generator() = *restored;
    return true;
}

RandomStream::ScopedSource::ScopedSource(RandomStream& stream, RandomSource& source)
    : _stream(stream), _previous(stream._current) {
    // The initializers have already kept the old pointer. Nested scopes must end in reverse order,
    // and the source must outlive its scope.
    _stream._current = &source;
}

RandomStream::ScopedSource::~ScopedSource() { _stream._current = _previous; }

} // namespace engine

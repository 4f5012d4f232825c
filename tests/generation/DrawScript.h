// Scripted generator draws for tests: each expected draw gives its bounds and the value it returns.
#pragma once

#include "engine/Random.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace engine {
// Prints a draw as "Range(1, 101) = 15" in failure messages.
inline void PrintTo(const ScriptedSource::IntDraw& draw, std::ostream* stream) {
    *stream << "Range(" << draw.minInclusive << ", " << draw.maxExclusive << ") = " << draw.value;
}
} // namespace engine

using Draw = engine::ScriptedSource::IntDraw;

// Installs a scripted source for its lifetime. Expect() both scripts the value a draw returns
// and notes the bounds the draw must have; Draws() is what the code really drew, for comparing
// with Expected(). Once the script runs out every draw gives its lowest value.
class DrawScript {
public:
    DrawScript() = default;
    explicit DrawScript(const std::vector<Draw>& draws) {
        for (const Draw& draw : draws) {
            Expect(draw.minInclusive, draw.maxExclusive, draw.value);
        }
    }

    void Expect(int32_t minInclusive, int32_t maxExclusive, int32_t value) {
        _source.PushInt(value);
        _expected.push_back({minInclusive, maxExclusive, value});
    }

    [[nodiscard]] const std::vector<Draw>& Expected() const { return _expected; }
    [[nodiscard]] const std::vector<Draw>& Draws() const { return _source.IntDraws(); }

private:
    engine::ScriptedSource _source;
    engine::Random::ScopedSource _scope{_source};
    std::vector<Draw> _expected;
};

// Scripted generator draws for tests: each expected draw gives its bounds and the value it returns.
#pragma once

#include "random/Random.h"

#include <cstdint>
#include <string>
#include <vector>

using Draw = engine::ScriptedSource::IntDraw;

// "Range(1, 101) = 15", one per draw: draws are compared as texts so a failure shows them.
inline std::vector<std::string> Texts(const std::vector<Draw>& draws) {
    std::vector<std::string> texts;
    for (const Draw& draw : draws) {
        texts.push_back("Range(" + std::to_string(draw.minInclusive) + ", " +
                        std::to_string(draw.maxExclusive) + ") = " + std::to_string(draw.value));
    }
    return texts;
}

// Installs a scripted source on the deal stream for its lifetime. Expect() both scripts the value
// a draw returns and notes the bounds the draw must have; Draws() is what the code really drew,
// for comparing with Expected() through Texts(). Once the script runs out every draw gives its
// lowest value.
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
    engine::Random::ScopedSource _scope{engine::Random::Deal(), _source};
    std::vector<Draw> _expected;
};

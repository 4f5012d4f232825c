// A clock that moves only when told to: the headless back end's real time.
#pragma once

#include "engine/base/Clock.h"

#include <cstdint>

namespace engine {

class ManualClock final : public engine::Clock {
public:
    [[nodiscard]] int64_t NowNanoseconds() const override { return _now; }
    // Never backwards: an earlier time is ignored.
    void Set(int64_t nanoseconds) {
        if (nanoseconds > _now) {
            _now = nanoseconds;
        }
    }
    void Advance(int64_t nanoseconds) { Set(_now + nanoseconds); }

private:
    int64_t _now = 0;
};

} // namespace engine

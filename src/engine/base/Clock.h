// Source of real time for the frame loop: the steady system clock, or a manual one in tests.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Nanoseconds since an arbitrary fixed origin; never goes backwards.
    [[nodiscard]] virtual int64_t NowNanoseconds() const = 0;
};

class SteadyClock final : public Clock {
public:
    [[nodiscard]] int64_t NowNanoseconds() const override;
};

} // namespace engine

// The steady system clock.
#include "engine/base/Clock.h"

#include <chrono>

namespace engine {

int64_t SteadyClock::NowNanoseconds() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace engine

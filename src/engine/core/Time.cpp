// Static frame-time accessors over the current engine.
#include "engine/core/Time.h"

#include "engine/core/World.h"

#include <cmath>

namespace engine {

namespace {
double Seconds(int64_t nanoseconds) { return static_cast<double>(nanoseconds) / NanosecondsPerSecond; }
} // namespace

// Turns a length in seconds into nanoseconds by way of whole microseconds, so anything under half
// a microsecond becomes 0.
int64_t DurationNanoseconds(double seconds) {
    // Written as a negated comparison because NaN fails every comparison; a plain seconds <= 0.0
    // test would let NaN through to the rounding.
    if (!(seconds > 0.0)) {
        return 0;
    }
    return std::llround(seconds * 1'000'000.0) * 1000;
}

float Time::deltaTime() { return static_cast<float>(Seconds(World::Current().GetTime().deltaNanoseconds)); }
float Time::unscaledDeltaTime() {
    return static_cast<float>(Seconds(World::Current().GetTime().unscaledDeltaNanoseconds));
}
float Time::timeScale() { return World::Current().GetTime().timeScale; }
// World::AdvanceTime applies the scale when it next runs, so deltaTime keeps its value for the
// rest of the current frame.
void Time::SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
int64_t Time::frameCount() { return World::Current().GetTime().frameCount; }
double Time::time() { return Seconds(World::Current().GetTime().timeNanoseconds); }
double Time::unscaledTime() { return Seconds(World::Current().GetTime().unscaledTimeNanoseconds); }
double Time::realtimeSinceStartup() { return Seconds(World::Current().RealtimeNanoseconds()); }

} // namespace engine

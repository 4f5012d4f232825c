// Frame time: sampled once per frame by World::Step and read through the static Time accessors.
#pragma once

#include <cstdint>

namespace engine {

// Time is kept in integer nanoseconds so that sums of frame times never drift: at 60 frames per
// second the headless clock reads exactly 0.5 s after 30 frames.
inline constexpr int64_t NanosecondsPerSecond = 1'000'000'000;
// The longest real frame time the game sees: a stall does not make animations jump.
inline constexpr int64_t MaximumDeltaNanoseconds = NanosecondsPerSecond / 10;

// A wait or tween length in nanoseconds. Lengths are rounded to whole microseconds so that
// single-precision constants such as 0.2f (0.2000000030 s) mean 0.2 s: a 0.2 s wait at 60 frames
// per second ends in frame 12, not 13. Negative and NaN lengths count as zero.
[[nodiscard]] int64_t DurationNanoseconds(double seconds);

// The per-engine clock state; World::Step writes it, everything else reads it.
struct TimeState {
    int64_t frameCount = 0;
    int64_t timeNanoseconds = 0;          // sum of scaled frame times
    int64_t unscaledTimeNanoseconds = 0;  // sum of unscaled (clamped) frame times
    int64_t realtimeNanoseconds = 0;      // real time since the engine was made, not clamped
    int64_t deltaNanoseconds = 0;         // scaled frame time of this frame
    int64_t unscaledDeltaNanoseconds = 0; // clamped, unscaled frame time of this frame
    float timeScale = 1.0f;
};

// Static view of the current engine's clock, in seconds.
class Time {
public:
    // Real elapsed time of this frame, clamped to 0.1 s, times timeScale.
    [[nodiscard]] static float deltaTime();
    // The same clamped elapsed time, not scaled.
    [[nodiscard]] static float unscaledDeltaTime();
    [[nodiscard]] static float timeScale();
    // Negative scales are taken as 0 (time stands still).
    static void SetTimeScale(float scale);
    // Frames begun since the engine was made; 0 before the first Step.
    [[nodiscard]] static int64_t frameCount();
    // Scaled time at the start of this frame.
    [[nodiscard]] static double time();
    [[nodiscard]] static double unscaledTime();
    // Real time since the engine was made, read from the clock now (not clamped, not per frame).
    [[nodiscard]] static double realtimeSinceStartup();
};

} // namespace engine

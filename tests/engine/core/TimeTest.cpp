// Frame time: clamping, scaling, counters, and the headless fixed-rate clock.
#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessEngine.h"
#include "support/BrowserBuild.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using engine::HeadlessEngine;
using engine::Time;

// Every row gets its own engine, so the clock restarts at zero and real time equals the single
// step taken.
TEST(Time, DeltaIsClampedThenScaledAndUnscaledIsOnlyClamped) {
    struct Case {
        double elapsed;
        float scale;
        float delta;
        float unscaled;
    };
    // The rows pin a ceiling of 0.1 s and the order of the two operations. With 0.5 s at scale 0.5
    // the step is first cut to 0.1 and then halved to 0.05; scaling first would give 0.25 and then
    // 0.1. Scale 2 leaves the unscaled value at 0.05, and a negative scale stops time, just as
    // zero does, instead of running it backwards.
    const Case cases[] = {{1.0 / 60, 1.0f, 1.0f / 60, 1.0f / 60},
                          {0.5, 1.0f, 0.1f, 0.1f},
                          {0.05, 2.0f, 0.1f, 0.05f},
                          {0.5, 0.5f, 0.05f, 0.1f},
                          {0.05, 0.0f, 0.0f, 0.05f},
                          {0.05, -3.0f, 0.0f, 0.05f}};
    for (const Case& c : cases) {
        HeadlessEngine headless;
        Time::SetTimeScale(c.scale);
        headless.StepFrameBy(c.elapsed);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.delta) << c.elapsed << " x " << c.scale;
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.unscaled) << c.elapsed << " x " << c.scale;
        EXPECT_NEAR(Time::realtimeSinceStartup(), c.elapsed, 1e-9) << "real time is not clamped";
    }
}

TEST(Time, FixedRateFramesAddUpExactly) {
    HeadlessEngine headless;
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(headless.StepSeconds(0.5), 30);
    EXPECT_EQ(Time::frameCount(), 30);
    EXPECT_EQ(Time::time(), 0.5) << "frame time is computed, not summed in floating point";
    // Together with the 30 frames above this makes 108000 frames, and 108000 / 60 is exactly 1800
    // s. The comparison that follows is exact, so adding up a rounded 1/60 each frame would show
    // here.
    headless.StepFrames(30 * 3600 - 30);
    EXPECT_EQ(Time::time(), 1800.0);
    // Changing the scale must affect only later frames: 60 frames at half speed add 0.5 s to
    // scaled time and a full second to unscaled time.
    Time::SetTimeScale(0.5f);
    headless.StepFrames(60);
    EXPECT_NEAR(Time::time(), 1800.5, 1e-9) << "scaled time does not drift from rounding";
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1801.0);
}

TEST(Time, StepSecondsRoundsUpToWholeFrames) {
    struct Case {
        int fps;
        double seconds;
        int64_t frames;
    };
    // At 60 fps, 0.51 s is 30.6 frames and becomes 31, while 1/60 s must stay one frame and not be
    // pushed to two by rounding. Zero seconds runs no frame at all.
    const Case cases[] = {{60, 0.5, 30}, {60, 0.51, 31}, {60, 1.0 / 60, 1}, {30, 0.2, 6}, {60, 0.0, 0}};
    for (const Case& c : cases) {
        HeadlessEngine headless(c.fps);
        EXPECT_EQ(headless.StepSeconds(c.seconds), c.frames) << c.fps << " fps, " << c.seconds << " s";
        EXPECT_EQ(Time::frameCount(), c.frames);
    }
}

TEST(MainThreadQueue, WorkFromOtherThreadsRunsInPostingOrderOnTheNextFrame) {
    GLOWTILE_SKIP_WITHOUT_THREADS();
    HeadlessEngine headless;
    std::vector<int> ran;
    const auto queue = headless.GetEngine().GetMainThreadQueue();
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            queue->Post([&ran, i] { ran.push_back(i); });
        }
    });
    // Joining first fixes the order: all 100 numbers are queued before the main thread posts -1,
    // so -1 must come last.
    worker.join();
    queue->Post([&] {
        ran.push_back(-1);
        queue->Post([&] { ran.push_back(-2); }); // posted while draining: next frame
    });
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame";
    headless.StepFrame();
    // Exactly 101 entries, the 100 numbers and -1, show that the nested post did not run in the
    // same drain.
    ASSERT_EQ(ran.size(), 101u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    }
    EXPECT_EQ(ran.back(), -1);
    headless.StepFrame();
    EXPECT_EQ(ran.back(), -2);
    EXPECT_EQ(queue->PendingCount(), 0u);
}

TEST(Application, UrlsAreRecordedQuitAndFrameRateAreKept) {
    HeadlessEngine headless;
    EXPECT_EQ(engine::Application::targetFrameRate(), -1);
    engine::Application::SetTargetFrameRate(60);
    EXPECT_EQ(headless.GetEngine().GetTargetFrameRate(), 60);
    engine::Application::OpenURL("https://example.org/store");
    // An empty address is dropped, so the list below still holds one entry.
    engine::Application::OpenURL("");
    EXPECT_EQ(headless.GetUrls().GetOpened(), (std::vector<std::string>{"https://example.org/store"}));
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    engine::Application::Quit();
    EXPECT_TRUE(headless.GetEngine().IsQuitRequested());
}

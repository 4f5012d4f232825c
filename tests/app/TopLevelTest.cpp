// The top-level handler around the real frame loop: whatever a frame throws ends the run with one
// "glowtile: ..." line and exit code 1, after the platform and the engine are released, and the
// saved data written before stays.
#include "app/TopLevel.h"
#include "app/FrameLoop.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/ManualClock.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// More than the latest failing frame below, which is 5, so a run cut short by a failure can be
// told from one that ran to its end.
constexpr int64_t FramesAsked = 10;

// Everything written to the file so far, which stays open.
std::string Written(std::FILE* file) {
    // The handler has just written to this stream, and C requires a flush or a reposition between
    // writing and reading. The rewind then starts the reading at the first byte instead of at the
    // end.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // The character stays an int until it has been compared with EOF; as a char, a 0xFF byte could
    // be taken for the end.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    return text;
}

// Has no behaviour of its own; it is there because a routine needs a component to be started on.
struct Runner : engine::Behaviour<Runner> {};

// The first step runs up to the first wait, frame 1 resumes it to the second, and frame 2 resumes
// it into the throw. That is why its case below expects one ended frame.
engine::Routine FailsOnItsThirdStep() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    throw std::out_of_range("no sprite named Block/9");
}

// Sets the failure up on the engine and the loop of the run, before its frames.
using Failure = std::function<void(engine::Engine&, const app::FrameLoop&)>;

struct Outcome {
    int code = 0;
    std::string err;
    int64_t framesEnded = 0;
};

// The frame loop as the game runs it, offscreen, under the handler: FramesAsked frames unless
// the failure ends them, and `code` if they all run.
Outcome RunFrames(const Failure& failure, int code = 0) {
    std::FILE* err = std::tmpfile();
    EXPECT_NE(err, nullptr);
    Outcome outcome;
    outcome.code = app::TopLevel::Run(
        [&] {
            // All of the run's objects are locals of this lambda, so an exception unwinds them in
            // reverse order: loop, platform, engine. The platform is built on the engine's mixer
            // and the loop on both, so the order of declaration matters.
            const auto clock = std::make_shared<engine::ManualClock>();
            engine::Engine engine(clock);
            platform::HeadlessPlatform platform({540, 960}, {}, &engine.GetAudioMixer());
            app::FrameLoop loop(engine, platform);
            loop.UseFixedSteps(*clock);
            (void)engine.AddFrameHook(engine::FramePhase::FrameEnd, [&outcome] { ++outcome.framesEnded; });
            // An empty function means a run without a failure; calling it would throw
            // std::bad_function_call.
            if (failure) {
                failure(engine, loop);
            }
            (void)loop.Run(FramesAsked);
            return code;
        },
        err);
    outcome.err = Written(err);
    std::fclose(err);
    return outcome;
}

TEST(TopLevel, AnExceptionOutOfAFrameIsOneLineAndExitCodeOne) {
    struct Case {
        std::string name;
        Failure failure;
        std::string line;
        // Frames whose FrameEnd hooks began to run. RunFrames adds its counting hook before the
        // failure's own, so a throw from a FrameEnd hook in frame 1 still counts 1, while a throw
        // at PumpEvents in frame 3 counts only 2.
        int64_t framesEnded;
    };
    const std::vector<Case> cases = {
        {"a hook as the frame starts",
         [](engine::Engine& engine, const app::FrameLoop& loop) {
             (void)engine.AddFrameHook(engine::FramePhase::PumpEvents, [&loop] {
                 if (loop.Frame() == 3) {
                     throw std::runtime_error("the font went away");
                 }
             });
         },
         "glowtile: the font went away\n", 2},
        {"a routine",
         [](engine::Engine&, const app::FrameLoop&) {
             (void)engine::SceneObject::Create("Runner")->AddComponent<Runner>()->StartRoutine(
                 FailsOnItsThirdStep());
         },
         "glowtile: no sprite named Block/9\n", 1},
        {"a line break in the message",
         [](engine::Engine& engine, const app::FrameLoop&) {
             (void)engine.AddFrameHook(engine::FramePhase::FrameEnd,
                                       [] { throw std::runtime_error("first\nsecond"); });
         },
         "glowtile: first second\n", 1},
        {"an escape in the message",
         [](engine::Engine& engine, const app::FrameLoop&) {
             (void)engine.AddFrameHook(engine::FramePhase::FrameEnd,
                                       [] { throw std::runtime_error("cannot read \x1b[2Jsheet\x7f.png"); });
         },
         "glowtile: cannot read \\x1b[2Jsheet\\x7f.png\n", 1},
        {"no std::exception",
         [](engine::Engine& engine, const app::FrameLoop& loop) {
             (void)engine.AddFrameHook(engine::FramePhase::Draw, [&loop] {
                 // An int does not derive from std::exception, so there is no message to print and
                 // the handler falls back to its fixed text. Frame 5 stops at Draw, before its
                 // end, which leaves 4.
                 if (loop.Frame() == 5) {
                     throw 42;
                 }
             });
         },
         "glowtile: unknown error\n", 4},
    };
    for (const Case& one : cases) {
        const Outcome outcome = RunFrames(one.failure);
        EXPECT_EQ(outcome.code, app::TopLevel::FailureExitCode) << one.name;
        EXPECT_EQ(outcome.err, one.line) << one.name;
        EXPECT_EQ(outcome.framesEnded, one.framesEnded) << one.name << ": the failed frame is the last";
        EXPECT_EQ(engine::Engine::CurrentOrNull(), nullptr) << one.name << ": the engine is gone";
    }
}

TEST(TopLevel, ARunThatThrowsNothingKeepsItsExitCodeAndSaysNothing) {
    // Code 1 is also what a failure returns, so the empty error text and the full ten frames are
    // what show that this run ended normally.
    for (const int code : {0, 1, 2}) {
        const Outcome outcome = RunFrames({}, code);
        EXPECT_EQ(outcome.code, code);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.framesEnded, FramesAsked);
    }
}

// Writes to the run's error stream when the engine destroys its object.
struct ReleaseNote : engine::Behaviour<ReleaseNote> {
    // Borrowed, not owned: the stream must stay open until the engine has destroyed the object. It
    // is set right after AddComponent, before any frame runs.
    std::FILE* out = nullptr;
    void OnDestroy() override { std::fputs("the engine's objects released\n", out); }
};

// The back end, noting on the run's error stream when it goes.
struct NotedPlatform {
    NotedPlatform(engine::Engine& engine, std::FILE* out)
        : platform({540, 960}, {}, &engine.GetAudioMixer()), out(out) {}
    // A destructor's body runs before the members are destroyed, so the line is written just
    // before the headless platform itself goes.
    ~NotedPlatform() { std::fputs("platform released\n", out); }
    // A copy would write the release line a second time when it went.
    NotedPlatform(const NotedPlatform&) = delete;
    NotedPlatform& operator=(const NotedPlatform&) = delete;

    platform::HeadlessPlatform platform;
    std::FILE* out;
};

// Both release notes and the handler's line go to the same stream, so a single string comparison
// proves their order. The folder is declared outside the run and outlives it, which lets the saved
// value be read back afterwards.
TEST(TopLevel, AFailedFrameReleasesThePlatformThenTheEngineBeforeTheLineAndKeepsTheSavedData) {
    const TemporaryDirectory folder;
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    const int code = app::TopLevel::Run(
        [&] {
            // Made in the game's order: the engine, its saved data, the scene, the platform.
            const auto clock = std::make_shared<engine::ManualClock>();
            engine::Engine engine(clock);
            engine::Settings::SetStore(std::make_shared<engine::SqliteSettingsStore>(folder.Path()));
            engine::SceneObject::Create("Note")->AddComponent<ReleaseNote>()->out = err;
            NotedPlatform noted(engine, err);
            app::FrameLoop loop(engine, noted.platform);
            loop.UseFixedSteps(*clock);
            (void)engine.AddFrameHook(engine::FramePhase::FrameEnd, [&loop] {
                if (loop.Frame() == 2) {
                    engine::Settings::Store().SetString("best", "4200");
                }
            });
            (void)engine.AddFrameHook(engine::FramePhase::Draw, [&loop] {
                if (loop.Frame() == 3) {
                    throw std::runtime_error("the board lost a block");
                }
            });
            (void)loop.Run(FramesAsked);
            return 0;
        },
        err);
    EXPECT_EQ(code, app::TopLevel::FailureExitCode);
    EXPECT_EQ(Written(err),
              "platform released\nthe engine's objects released\nglowtile: the board lost a block\n");
    std::fclose(err);
    EXPECT_EQ(engine::Engine::CurrentOrNull(), nullptr);
    // A new store on the same folder has nothing of the old one in memory, so the value must come
    // from the disk.
    EXPECT_EQ(engine::SqliteSettingsStore(folder.Path()).GetString("best"), "4200");
}

} // namespace

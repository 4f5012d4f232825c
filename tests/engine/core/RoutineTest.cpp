// Timed routines: exact wait timing at 60 frames per second, nesting, and safe stopping.
#include "engine/core/Behaviour.h"
#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::HeadlessEngine;
using engine::Routine;
using engine::RoutineHandle;
using engine::SceneObject;
using engine::Time;

namespace {

using Log = std::vector<std::string>;

// Starts coroutines on components in a headless engine, steps a known number of frames and
// compares a log of "what@frame" entries with the exact list expected. The routines write through
// a pointer to the test's log, which is declared before the engine so that it outlives the
// routines the engine holds. A flag set by a guard inside a coroutine frame shows when that frame
// has been freed. The expected numbers rest on a routine's first step running inside StartRoutine,
// at the current frame, and its later steps running inside StepFrame.
struct Runner : engine::Behaviour<Runner> {};

// The frame number is read when the entry is written, so an entry made before the first StepFrame
// ends in "@0".
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

Routine WaitSeconds(float seconds, Log* log) {
    log->push_back(At("begin"));
    co_await engine::WaitForSeconds{seconds};
    log->push_back(At("end"));
}

// The tag is taken by value so that it lives in the coroutine frame across waits; a reference
// could dangle after the first one. The closing entry comes one resume after the last tag: 3
// frames started at 0 give tags at 0, 1 and 2, and "done" at 3.
Routine FrameLoop(int frames, Log* log, std::string tag) {
    for (int i = 0; i < frames; ++i) {
        log->push_back(At(tag));
        co_await engine::NextFrame{};
    }
    log->push_back(At(tag + " done"));
}

// Sets *freed when the routine's frame is destroyed, however the routine ends.
struct FrameGuard {
    // Shared with the test, which still has to read the flag after the coroutine frame holding
    // this copy is gone.
    std::shared_ptr<bool> freed;
    ~FrameGuard() { *freed = true; }
};

Routine Child(Log* log) {
    log->push_back(At("child begin"));
    co_await engine::WaitForSeconds{0.1f};
    log->push_back(At("child end"));
}

// The guard is a local of the outer routine, so the flag turns true when this body ends or when
// its suspended frame is destroyed, even while it is still waiting for Child.
Routine Parent(Log* log, std::shared_ptr<bool> freed) {
    const FrameGuard guard{std::move(freed)};
    log->push_back(At("parent begin"));
    co_await Child(log);
    log->push_back(At("parent after child"));
    co_await engine::NextFrame{};
    log->push_back(At("parent end"));
}

} // namespace

TEST(Routine, WaitForSecondsResumesInTheFirstFrameThatReachesItsEnd) {
    // At 60 frames per second frame n is at n/60 s; a wait of d started at time t resumes in the
    // first later frame whose time is at least t + d.
    struct Case {
        float seconds;
        int frames;
    };
    // The count is the wait times 60, rounded up: 0.08 s is 4.8 frames, so 5, and 0.12 s is 7.2,
    // so 8. Zero and negative waits still take one frame, because a resume needs a later frame.
    // 0.2f is stored slightly above 0.2, yet must take 12 frames and not 13.
    const Case cases[] = {{0.5f, 30}, {0.2f, 12}, {0.08f, 5}, {0.12f, 8}, {0.8f, 48},
                          {1.2f, 72}, {0.15f, 9}, {0.0f, 1},  {-1.0f, 1}};
    // The same counts must hold from a later start: frame 3000 is at 50 s, where rounding in the
    // sum of start time and wait could shift the result by a frame.
    for (const int startFrame : {0, 7, 3000}) {
        for (const Case& c : cases) {
            Log log;
            HeadlessEngine headless;
            headless.StepFrames(startFrame);
            SceneObject::Create("R")->AddComponent<Runner>()->StartRoutine(WaitSeconds(c.seconds, &log));
            // The five spare frames let a late resume show up with its wrong frame number instead
            // of as a missing entry.
            headless.StepFrames(c.frames + 5);
            const Log expected{"begin@" + std::to_string(startFrame),
                               "end@" + std::to_string(startFrame + c.frames)};
            EXPECT_EQ(log, expected) << c.seconds << " s from frame " << startFrame;
        }
    }
}

TEST(Routine, TimeWaitsFollowTheTimeScaleAndRealtimeWaitsDoNot) {
    Log log;
    HeadlessEngine headless;
    headless.GetEngine().SetTimeScale(0.5f);
    Runner* runner = SceneObject::Create("R")->AddComponent<Runner>();
    runner->StartRoutine(WaitSeconds(0.5f, &log));
    // The lambda captures nothing and takes the log as a parameter. Captures would live in the
    // closure, a temporary that is gone after this statement, while parameters are copied into the
    // coroutine frame.
    runner->StartRoutine([](Log* out) -> Routine {
        co_await engine::WaitForSecondsRealtime{0.5f};
        out->push_back(At("realtime"));
    }(&log));
    headless.StepFrames(70);
    // At half speed 0.5 s of scaled time needs 1 s of real time, which is 60 frames; the realtime
    // wait takes its 30 frames regardless.
    EXPECT_EQ(log, (Log{"begin@0", "realtime@30", "end@60"}));
}

TEST(Routine, FirstStepRunsAtOnceAndNextFrameResumesOncePerFrame) {
    Log log;
    HeadlessEngine headless;
    Runner* runner = SceneObject::Create("R")->AddComponent<Runner>();
    const RoutineHandle handle = runner->StartRoutine(FrameLoop(3, &log, "tick"));
    // Checked before any frame is stepped: the routine has already run up to its first wait inside
    // StartRoutine.
    EXPECT_EQ(log, (Log{"tick@0"}));
    EXPECT_TRUE(handle.IsRunning());
    headless.StepFrames(5);
    EXPECT_EQ(log, (Log{"tick@0", "tick@1", "tick@2", "tick done@3"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(headless.GetEngine().GetRoutines().ActiveCount(), 0u);
}

TEST(Routine, EndOfFrameWaitsResumeAfterDrawing) {
    Log log;
    HeadlessEngine headless;
    headless.GetEngine().AddFrameHook(engine::FramePhase::Draw, [&] { log.push_back(At("draw")); });
    Runner* runner = SceneObject::Create("R")->AddComponent<Runner>();
    // This puts the start between frames 1 and 2, so the first end-of-frame wait is met in frame
    // 2, after that frame's draw.
    headless.StepFrame();
    runner->StartRoutine([](Log* out) -> Routine {
        co_await engine::EndOfFrame{};
        out->push_back(At("end of frame"));
        co_await engine::EndOfFrame{}; // from the end-of-frame pass: the next frame's end
        out->push_back(At("end of next frame"));
        co_await engine::NextFrame{};
        out->push_back(At("next frame"));
    }(&log));
    headless.StepFrames(3);
    // "next frame@4" stands before "draw@4": a NextFrame wait set during the end-of-frame pass
    // resumes in the ordinary pass of the following frame, which comes before drawing.
    EXPECT_EQ(log, (Log{"draw@1", "draw@2", "end of frame@2", "draw@3", "end of next frame@3", "next frame@4",
                        "draw@4"}));
}

TEST(Routine, AwaitingANestedRoutineRunsItInlineAndGoesOnWhenItEnds) {
    Log log;
    HeadlessEngine headless;
    auto freed = std::make_shared<bool>(false);
    Runner* runner = SceneObject::Create("R")->AddComponent<Runner>();
    runner->StartRoutine(Parent(&log, freed));
    EXPECT_EQ(log, (Log{"parent begin@0", "child begin@0"})) << "the nested first step runs at once";
    headless.StepFrames(10);
    // The child's 0.1 s wait ends at frame 6, and the parent goes on within that same frame
    // instead of losing one; its own NextFrame then takes it to frame 7.
    EXPECT_EQ(
        log, (Log{"parent begin@0", "child begin@0", "child end@6", "parent after child@6", "parent end@7"}));
    EXPECT_TRUE(*freed);
}

TEST(Routine, StoppedRoutinesNeverResumeAndTheirFramesAreFreed) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each gets the object, the component and the handle and uses the one it needs.
        void (*stop)(SceneObject& object, Runner& runner, const RoutineHandle& handle);
    };
    const Case cases[] = {
        {"StopAllRoutines", [](SceneObject&, Runner& r, const RoutineHandle&) { r.StopAllRoutines(); }},
        {"StopRoutine", [](SceneObject&, Runner& r, const RoutineHandle& h) { r.StopRoutine(h); }},
        {"deactivate object", [](SceneObject& o, Runner&, const RoutineHandle&) { o.SetActive(false); }},
        {"deactivate parent",
         [](SceneObject& o, Runner&, const RoutineHandle&) { o.GetParent()->SetActive(false); }},
        {"disable component", [](SceneObject&, Runner& r, const RoutineHandle&) { r.SetEnabled(false); }},
        {"destroy object", [](SceneObject& o, Runner&, const RoutineHandle&) { o.Destroy(); }},
        {"destroy parent", [](SceneObject& o, Runner&, const RoutineHandle&) { o.GetParent()->Destroy(); }},
        {"destroy component", [](SceneObject&, Runner& r, const RoutineHandle&) { engine::Destroy(&r); }},
    };
    for (const Case& c : cases) {
        Log log;
        HeadlessEngine headless;
        SceneObject* parent = SceneObject::Create("Parent");
        SceneObject* object = SceneObject::Create("R", parent);
        Runner* runner = object->AddComponent<Runner>();
        auto freed = std::make_shared<bool>(false);
        const RoutineHandle handle = runner->StartRoutine(Parent(&log, freed));
        // Frame 2 is well before frame 6, where the child's wait would end, so both the outer and
        // the nested routine are suspended here.
        headless.StepFrames(2); // inside the nested wait
        c.stop(*object, *runner, handle);
        // No frame is stepped between the stop and this check. Even for the destroy cases, whose
        // hooks wait for the end of the frame, the routine frames must be freed during the call
        // itself.
        EXPECT_TRUE(*freed) << c.how << ": frames are freed when the routine is stopped";
        EXPECT_FALSE(handle.IsRunning()) << c.how;
        // Goes far past frames 6 and 7, where a routine that was left behind would have written
        // its remaining entries.
        headless.StepFrames(20);
        EXPECT_EQ(log, (Log{"parent begin@0", "child begin@0"})) << c.how;
    }
}

TEST(Routine, ARoutineMayEndItsOwnComponentsRoutinesOrObject) {
    struct Case {
        const char* how;
        void (*act)(Runner& runner);
    };
    const Case cases[] = {
        {"StopAllRoutines", [](Runner& r) { r.StopAllRoutines(); }},
        {"deactivate own object", [](Runner& r) { r.GetSceneObject()->SetActive(false); }},
        {"destroy own object", [](Runner& r) { r.GetSceneObject()->Destroy(); }},
    };
    for (const Case& c : cases) {
        Log log;
        HeadlessEngine headless;
        Runner* runner = SceneObject::Create("R")->AddComponent<Runner>();
        auto freed = std::make_shared<bool>(false);
        // Started first, so in frame 1 it is resumed before the routine that acts and still logs
        // there. Its 50 frames exceed the 20 stepped, so its silence from frame 2 on comes from
        // being stopped.
        runner->StartRoutine(FrameLoop(50, &log, "sibling"));
        runner->StartRoutine(
            [](Runner* self, void (*act)(Runner&), Log* out, std::shared_ptr<bool> flag) -> Routine {
                const FrameGuard guard{std::move(flag)};
                co_await engine::NextFrame{};
                // This ends the very routine that is running. Its frame can't be freed under its
                // own feet, so the step runs on to the next co_await, and the frame is freed
                // without the wait ever resuming.
                act(*self);
                out->push_back(At("goes on to its next wait"));
                co_await engine::WaitForSeconds{0.1f};
                out->push_back(At("resumed after stopping"));
            }(runner, c.act, &log, freed));
        headless.StepFrames(20);
        EXPECT_EQ(log, (Log{"sibling@0", "sibling@1", "goes on to its next wait@1"})) << c.how;
        EXPECT_TRUE(*freed) << c.how;
    }
}

TEST(Routine, RoutinesStartedDuringTheResumePassJoinInStartOrder) {
    Log log;
    HeadlessEngine headless;
    Runner* first = SceneObject::Create("First")->AddComponent<Runner>();
    Runner* second = SceneObject::Create("Second")->AddComponent<Runner>();
    first->StartRoutine([](Runner* other, Log* out) -> Routine {
        co_await engine::NextFrame{};
        out->push_back(At("first starts another"));
        // Its first step runs inside this call, so "late@1" lands between the caller's entry and
        // "early@1". The new routine is not resumed a second time in the same pass.
        other->StartRoutine(FrameLoop(2, out, "late"));
        co_await engine::NextFrame{};
        out->push_back(At("first"));
    }(second, &log));
    second->StartRoutine(FrameLoop(3, &log, "early"));
    headless.StepFrames(4);
    // From frame 2 on the order is that of starting: first, early, late. The late routine comes
    // last although it belongs to the same component as the early one.
    EXPECT_EQ(log, (Log{"early@0", "first starts another@1", "late@1", "early@1", "first@2", "early@2",
                        "late@2", "early done@3", "late done@3"}));
}

TEST(Routine, NothingStartsOnAnInactiveObject) {
    Log log;
    HeadlessEngine headless;
    SceneObject* object = SceneObject::Create("R");
    Runner* runner = object->AddComponent<Runner>();
    object->SetActive(false);
    // Calling FrameLoop only creates the routine; its body would write "tick@0" as soon as it was
    // started, so the empty log proves that not even the first step ran. Activating the object
    // afterwards does not make up for the refused start.
    const RoutineHandle handle = runner->StartRoutine(FrameLoop(3, &log, "tick"));
    object->SetActive(true);
    headless.StepFrames(5);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(handle.IsRunning());
}

namespace {
// Throws after a wait, so the exception comes out of a resume during StepFrame and not out of
// StartRoutine.
Routine ThrowsOnSecondStep(Log* log) {
    log->push_back(At("throws begin"));
    co_await engine::NextFrame{};
    throw std::runtime_error("a routine step failed");
}
} // namespace

// A routine step that throws ends that routine; the exception leaves Engine::Step to its caller,
// and the engine goes on as before: finished routines are still removed, others keep running.
TEST(Routine, ExceptionFromAStepReachesTheCallerOfStepAndTheEngineGoesOn) {
    Log log;
    HeadlessEngine headless;
    Runner* runner = SceneObject::Create("R")->AddComponent<Runner>();
    int draws = 0;
    headless.GetEngine().AddFrameHook(engine::FramePhase::Draw, [&] { ++draws; });
    runner->StartRoutine(FrameLoop(1, &log, "quick")); // finishes in the failing pass
    const RoutineHandle failing = runner->StartRoutine(ThrowsOnSecondStep(&log));
    // Started after the failing routine, so the exception cuts the pass off before its turn in
    // frame 1. It loses that frame but not its place: its entries go from 0 to 2, and it is done
    // at 4 instead of 3.
    const RoutineHandle survivor = runner->StartRoutine(FrameLoop(3, &log, "survivor"));
    EXPECT_THROW(headless.StepFrame(), std::runtime_error);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_EQ(draws, 0) << "the rest of the failed frame is skipped";

    headless.StepFrames(3);
    runner->StartRoutine(WaitSeconds(0.05f, &log)); // 3 frames at 60 fps
    headless.StepFrames(4);
    EXPECT_EQ(log, (Log{"quick@0", "throws begin@0", "survivor@0", "quick done@1", "survivor@2", "survivor@3",
                        "survivor done@4", "begin@4", "end@7"}));
    // Frames 2 to 4 and 5 to 8 draw, 3 + 4 = 7; failed frame 1 adds none.
    EXPECT_EQ(draws, 7);
    EXPECT_FALSE(survivor.IsRunning());
    EXPECT_EQ(headless.GetEngine().GetRoutines().ActiveCount(), 0u);
    EXPECT_EQ(headless.GetEngine().GetRoutines().RecordCount(), 0u) << "finished routines are removed";
}

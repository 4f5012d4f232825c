// One Engine::Step runs its parts in the defined order, with hooks for the back ends.
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::HeadlessEngine;
using engine::SceneObject;

namespace {

using Log = std::vector<std::string>;

// Records the order of work inside one frame in a string log and compares it with a fixed list.
// The hooks, a posted job, a delayed call, a scene builder and this component's callbacks and
// routine all append to the same vector, which the component reaches through a raw pointer. A
// first step gets Start out of the way and the log is cleared, so the second step shows one
// ordinary frame.
class Recorder : public engine::Behaviour<Recorder> {
public:
    Log* log = nullptr;

protected:
    void Start() override {
        log->push_back("Start");
        StartRoutine(NextFrameThenEnd(log));
    }
    void Update() override { log->push_back("Update"); }
    void OnDestroy() override { log->push_back("OnDestroy"); }

private:
    // Static, with the pointer as a parameter: the coroutine frame keeps its own copy and does not
    // touch the component when it resumes.
    static engine::Routine NextFrameThenEnd(Log* log) {
        co_await engine::NextFrame{};
        log->push_back("routine");
        co_await engine::EndOfFrame{};
        log->push_back("end-of-frame routine");
    }
};

} // namespace

TEST(FrameOrder, EveryStepRunsInTheDefinedOrder) {
    HeadlessEngine headless;
    engine::Engine& engine = headless.GetEngine();
    Log log;
    engine.AddFrameHook(engine::FramePhase::PumpEvents,
                        [&] { log.push_back("pump frame=" + std::to_string(engine.GetTime().frameCount)); });
    engine.AddFrameHook(engine::FramePhase::Draw, [&] { log.push_back("draw"); });
    engine.AddFrameHook(engine::FramePhase::FrameEnd, [&] { log.push_back("frame end"); });
    engine::SceneManager::RegisterScene("Next", [&] { log.push_back("build Next"); });

    SceneObject* object = SceneObject::Create("Recorder");
    // Must be set before the first step, because Start writes through the pointer, which is null
    // until then.
    object->AddComponent<Recorder>()->log = &log;
    headless.StepFrame();
    log.clear();

    engine.GetMainThreadQueue()->Post(
        [&] { log.push_back("queue frame=" + std::to_string(engine.GetTime().frameCount)); });
    engine::Tween::DelayedCall(0.0f, [&] { log.push_back("delayed call"); });
    // Only a request at this point: the old object's OnDestroy and the new scene's builder are
    // expected after the end-of-frame routine.
    engine::SceneManager::LoadScene("Next");
    headless.StepFrame();
    EXPECT_EQ(log, (Log{"pump frame=1", "queue frame=2", "Update", "routine", "delayed call", "draw",
                        "end-of-frame routine", "OnDestroy", "build Next", "frame end"}))
        << "the queue already sees the new frame's time";
}

TEST(FrameOrder, RemovedHookNoLongerRuns) {
    HeadlessEngine headless;
    int calls = 0;
    const auto id = headless.GetEngine().AddFrameHook(engine::FramePhase::Draw, [&] { ++calls; });
    headless.StepFrames(2);
    // Had the hook stayed, the last two steps would bring the count to 4.
    headless.GetEngine().RemoveFrameHook(id);
    headless.StepFrames(2);
    EXPECT_EQ(calls, 2);
}

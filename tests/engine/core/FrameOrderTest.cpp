// One Engine::Step runs its parts in the defined order, with hooks for the back ends.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tween.h"
#include "engine/input/PointerClickHandler.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::HeadlessEngine;
using engine::SceneObject;

namespace {

using Log = std::vector<std::string>;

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
    static engine::Routine NextFrameThenEnd(Log* log) {
        co_await engine::NextFrame{};
        log->push_back("routine");
        co_await engine::EndOfFrame{};
        log->push_back("end-of-frame routine");
    }
};

// A full-screen button that logs its click with the frame it sees, then starts a one-frame
// routine and a zero-second delayed call, which log the frame they run in.
class ClickLogger : public engine::Behaviour<ClickLogger>, public engine::IPointerClickHandler {
public:
    Log* log = nullptr;
    void OnPointerClick(const engine::PointerEventData&) override {
        log->push_back("click frame=" + FrameNow());
        StartRoutine(AfterOneFrame(log));
        engine::Tween::DelayedCall(*this, 0.0f,
                                   [log = log] { log->push_back("delayed call frame=" + FrameNow()); });
    }

private:
    static std::string FrameNow() { return std::to_string(engine::Engine::Current().GetTime().frameCount); }
    static engine::Routine AfterOneFrame(Log* log) {
        co_await engine::NextFrame{};
        log->push_back("routine frame=" + FrameNow());
    }
};

ClickLogger* FullScreenButton(Log& log) {
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {540.0f, 960.0f};
    SceneObject* button = SceneObject::Create("Button", canvas->GetSceneObject());
    auto* layout = button->AddComponent<engine::RectTransform>();
    layout->sizeDelta = {540.0f, 960.0f};
    button->AddComponent<engine::UIImage>();
    auto* logger = button->AddComponent<ClickLogger>();
    logger->log = &log;
    return logger;
}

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
    object->AddComponent<Recorder>()->log = &log;
    FullScreenButton(log);
    headless.PressAt({270.0f, 480.0f});
    log.clear();

    engine.GetMainThreadQueue()->Post(
        [&] { log.push_back("queue frame=" + std::to_string(engine.GetTime().frameCount)); });
    engine::Tween::DelayedCall(*object, 0.0f, [&] { log.push_back("delayed call"); });
    engine::SceneManager::LoadScene("Next");
    headless.ReleaseAt({270.0f, 480.0f});
    EXPECT_EQ(log, (Log{"pump frame=1", "queue frame=2", "click frame=2", "Update", "routine", "delayed call",
                        "draw", "end-of-frame routine", "OnDestroy", "build Next", "frame end"}))
        << "the queue and the click already see the new frame's time";
}

TEST(FrameOrder, WaitsStartedFromAClickEndInALaterFrame) {
    HeadlessEngine headless;
    Log log;
    FullScreenButton(log);
    headless.StepFrame();
    headless.Tap({270.0f, 480.0f}); // frames 2 and 3
    EXPECT_EQ(log, (Log{"click frame=3"})) << "a click handler sees the clock of the frame it runs in";
    headless.StepFrame();
    EXPECT_EQ(log, (Log{"click frame=3", "routine frame=4", "delayed call frame=4"}));
}

TEST(FrameOrder, RemovedHookNoLongerRuns) {
    HeadlessEngine headless;
    int calls = 0;
    const auto id = headless.GetEngine().AddFrameHook(engine::FramePhase::Draw, [&] { ++calls; });
    headless.StepFrames(2);
    headless.GetEngine().RemoveFrameHook(id);
    headless.StepFrames(2);
    EXPECT_EQ(calls, 2);
}

// A pass runs the hooks of its phase as they were when it began: one removed by an earlier hook
// of the pass still runs in it (its callable alive until the pass ends), a hook that removes
// itself runs to its end, and one added during the pass runs from the next frame.
TEST(FrameOrder, HooksAddedOrRemovedDuringAPassTakeEffectFromTheNextFrame) {
    HeadlessEngine headless;
    engine::Engine& engine = headless.GetEngine();
    Log log;
    uint64_t second = 0;
    uint64_t self = 0;
    const auto first = engine.AddFrameHook(engine::FramePhase::FrameEnd, [&] {
        log.push_back("first");
        engine.RemoveFrameHook(second);
        engine.AddFrameHook(engine::FramePhase::FrameEnd, [&log] { log.push_back("added"); });
    });
    // Captures a string by value, so a callable freed too early shows under the sanitizer.
    second = engine.AddFrameHook(
        engine::FramePhase::FrameEnd,
        [&log, text = std::string("second, removed in this pass")] { log.push_back(text); });
    self = engine.AddFrameHook(engine::FramePhase::FrameEnd, [&, text = std::string("self")] {
        engine.RemoveFrameHook(self);
        log.push_back(text);
    });
    headless.StepFrame();
    EXPECT_EQ(log, (Log{"first", "second, removed in this pass", "self"}));
    engine.RemoveFrameHook(first);
    log.clear();
    headless.StepFrame();
    EXPECT_EQ(log, (Log{"added"}));
}

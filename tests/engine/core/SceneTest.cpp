// Scenes: loading at the end of the frame, surviving objects, the scene-loaded notice.
#include "Probe.h"

#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::Handle;
using engine::HeadlessEngine;
using engine::Routine;
using engine::SceneManager;
using engine::SceneObject;

namespace {

// Registers scenes as builder functions, loads them through SceneManager, and checks which objects
// are left and in what order hooks, drawing and notices ran. LoadSceneNow swaps the scene within
// the call and is meant for use between frames, while LoadScene leaves the swap to the end of the
// next stepped frame. Each test makes its own engine before it registers or loads anything. Probes
// write to a shared log, and handles show whether an object outlived a load.
struct Runner : engine::Behaviour<Runner> {};

// Never ends by itself, so the count tells how long the routine was kept alive: one for the start
// and one for each later frame.
Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await engine::NextFrame{};
    }
}

} // namespace

TEST(Scene, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
    Log log;
    HeadlessEngine headless;
    SceneManager::RegisterScene("Home", [&] {
        SceneObject* home = SceneObject::Create("HomeRoot");
        home->AddComponent<Probe>(log, "home");
        SceneObject::Create("Child", home);
    });
    SceneManager::RegisterScene("Game",
                                [&] { SceneObject::Create("GameRoot")->AddComponent<Probe>(log, "game"); });
    SceneManager::LoadSceneNow("Home");
    const Handle<SceneObject> home(engine::FindObjectOfType<Probe>()->GetSceneObject());
    // Lets the first frame's Start pass by before the log is cleared, so the next frame shows a
    // plain Update for the old scene.
    headless.StepFrame();
    log.clear();

    engine::Engine::Current().AddFrameHook(engine::FramePhase::Draw, [&] { log.push_back("draw"); });
    SceneManager::LoadScene("Game");
    EXPECT_TRUE(home) << "nothing changes before the end of the frame";
    headless.StepFrame();
    // The old scene still gets a full frame with Update and drawing. Its teardown hooks then come
    // before the new scene's first hook, so the two scenes' components are not alive side by side.
    EXPECT_EQ(
        log, (Log{"home.Update", "draw", "home.OnDisable", "home.OnDestroy", "game.Awake", "game.OnEnable"}));
    EXPECT_FALSE(home);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    std::vector<std::string> roots;
    // Walks the roots as well as the log, because an object without a probe would leave no trace
    // in the log.
    for (const SceneObject* root : headless.GetEngine().GetRootObjects()) {
        roots.push_back(root->GetName());
    }
    EXPECT_EQ(roots, (std::vector<std::string>{"GameRoot"}));
}

TEST(Scene, MarkedHierarchiesSurviveWithTheirRoutines) {
    HeadlessEngine headless;
    SceneManager::RegisterScene("A", [] {});
    SceneObject* canvas = SceneObject::Create("TransitionCanvas");
    canvas->DontDestroyOnLoad();
    SceneObject* transition = SceneObject::Create("Transition");
    // Parented after the canvas was marked, so survival has to be decided from the root at load
    // time and not copied to the children present when the mark was set.
    transition->SetParent(canvas); // placed under the surviving root: survives with it
    int frames = 0;
    transition->AddComponent<Runner>()->StartRoutine(CountFrames(&frames));
    SceneObject* markedChild = SceneObject::Create("MarkedChild", SceneObject::Create("SceneRoot"));
    markedChild->DontDestroyOnLoad(); // marks its root
    const Handle<SceneObject> doomed(SceneObject::Create("Doomed"));
    SceneManager::LoadSceneNow("A");
    headless.StepFrames(3);
    EXPECT_FALSE(doomed);
    EXPECT_EQ(transition->GetParent(), canvas);
    // One count at the start plus three stepped frames; a routine restarted or stopped by the load
    // would give another number.
    EXPECT_EQ(frames, 4) << "the surviving routine went on through the load";
    EXPECT_EQ(markedChild->GetRoot().GetName(), "SceneRoot");
    EXPECT_TRUE(markedChild->SurvivesSceneLoads());
}

TEST(Scene, LoadedNoticeFollowsTheBuildAndDropsDeadOwners) {
    Log log;
    HeadlessEngine headless;
    int loads = 0;
    SceneManager::RegisterScene("Game", [&] {
        // Raised before the name is made, so the first build's probe is "scene1" and the second's
        // "scene2".
        ++loads;
        SceneObject::Create("Root")->AddComponent<Probe>(log, "scene" + std::to_string(loads));
    });
    SceneObject* manager = SceneObject::Create("SoundManager");
    manager->DontDestroyOnLoad();
    Probe* persistent = manager->AddComponent<Probe>(log, "persistent");
    SceneObject* local = SceneObject::Create("Local");
    Probe* dying = local->AddComponent<Probe>(log, "dying");
    std::vector<engine::Scene> seen;
    // The component passed as the second argument owns the subscription. This one sits on a
    // surviving object, so it must hear of both loads.
    SceneManager::SubscribeSceneLoaded(
        [&](const engine::Scene& scene, engine::LoadSceneMode) {
            seen.push_back(scene);
            log.push_back("notice");
        },
        persistent);
    // This owner is in the scene being replaced. The notice is sent after the old scene's
    // teardown, so the callback must already have been dropped by then.
    int dyingCalls = 0;
    SceneManager::SubscribeSceneLoaded([&](const engine::Scene&, engine::LoadSceneMode) { ++dyingCalls; },
                                       dying);
    // Has no owner to end it, so the returned value is kept for unsubscribing by hand.
    const auto plain =
        SceneManager::SubscribeSceneLoaded([&](const engine::Scene&, engine::LoadSceneMode) {});
    log.clear();
    SceneManager::LoadSceneNow("Game");
    // No entry from "persistent" appears: a surviving component is not disabled and enabled again
    // by a load. The notice comes last, when the new scene's objects are already awake.
    EXPECT_EQ(log, (Log{"dying.OnDisable", "dying.OnDestroy", "scene1.Awake", "scene1.OnEnable", "notice"}));
    EXPECT_EQ(dyingCalls, 0) << "the owner died with the old scene";
    SceneManager::LoadScene("Game");
    headless.StepFrame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "Game");
    EXPECT_NE(seen[0], seen[1]) << "each load is a new scene";
    SceneManager::UnsubscribeSceneLoaded(plain);
}

TEST(Scene, UnknownScenesAndLoadsInsideAFrameAreRefused) {
    HeadlessEngine headless;
    // An unknown name fails in the call itself, not later at the end of the frame, where the
    // caller could no longer catch it.
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), std::invalid_argument);
    // Registered so that the refusal below can only be about timing: std::invalid_argument derives
    // from std::logic_error, so an unknown name would land in the same catch.
    SceneManager::RegisterScene("Here", [] {});
    bool threw = false;
    headless.GetEngine().AddFrameHook(engine::FramePhase::Draw, [&] {
        try {
            SceneManager::LoadSceneNow("Here");
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    headless.StepFrame();
    EXPECT_TRUE(threw);
}

TEST(Scene, ObjectsMadeWhileTheOldSceneDiesDieWithIt) {
    HeadlessEngine headless;
    struct MakesOnDestroy : engine::Behaviour<MakesOnDestroy> {
        // Creates an object halfway through the unload. The old scene must be emptied until such
        // newcomers are gone too, before the builder runs, or this one would turn up among the new
        // roots.
        void OnDestroy() override { SceneObject::Create("MadeDuringUnload"); }
    };
    SceneManager::RegisterScene("Next", [] { SceneObject::Create("NextRoot"); });
    SceneObject::Create("Old")->AddComponent<MakesOnDestroy>();
    SceneManager::LoadSceneNow("Next");
    const auto roots = headless.GetEngine().GetRootObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->GetName(), "NextRoot");
}

namespace {
// Tries to replace the scene from inside engine work that is still running on it (a routine's
// step, a scene's builder, a lifecycle hook), then goes on using its own fields.
class LoadsTooEarly : public engine::Behaviour<LoadsTooEarly> {
public:
    enum class From { RoutineStep, Awake };
    From from = From::RoutineStep;
    std::vector<std::string>* outcomes = nullptr;

protected:
    void Awake() override {
        if (from == From::Awake) {
            TryLoad();
        } else {
            // The routine's first step runs inside this call, so the load is tried from within a
            // routine step that is itself nested in Awake.
            StartRoutine(TryLoadFromRoutine(this));
        }
    }

private:
    static Routine TryLoadFromRoutine(LoadsTooEarly* self) {
        self->TryLoad();
        // The wait makes this function a coroutine and leaves the routine alive, suspended until
        // the next frame.
        co_await engine::NextFrame{};
    }
    void TryLoad() {
        std::string outcome = "loaded";
        try {
            SceneManager::LoadSceneNow("Elsewhere");
        } catch (const std::logic_error&) {
            outcome = "refused";
        }
        // Uses the component's own fields and object after the attempt. Had the load gone through,
        // both would belong to the scene just replaced. The pointer is not checked, so outcomes
        // must be set before this runs.
        outcomes->push_back(outcome + " from " + GetSceneObject()->GetName());
    }
};
} // namespace

TEST(Scene, LoadSceneNowIsRefusedWhileARoutineABuildOrAHookIsRunning) {
    struct Case {
        const char* name;
        LoadsTooEarly::From from;
        bool inBuilder; // called by the builder itself instead of a component
    };
    const Case cases[] = {{"Routine", LoadsTooEarly::From::RoutineStep, false},
                          {"Awake", LoadsTooEarly::From::Awake, false},
                          {"Builder", LoadsTooEarly::From::RoutineStep, true}};
    for (const Case& c : cases) {
        HeadlessEngine headless;
        std::vector<std::string> outcomes;
        SceneManager::RegisterScene("Elsewhere", [] { SceneObject::Create("ElsewhereRoot"); });
        SceneManager::RegisterScene("Start", [&] {
            if (c.inBuilder) {
                try {
                    SceneManager::LoadSceneNow("Elsewhere");
                    outcomes.push_back("loaded from builder");
                } catch (const std::logic_error&) {
                    outcomes.push_back("refused from builder");
                }
                return;
            }
            // Both fields are filled in after AddComponent returns, so the test depends on Awake
            // waiting until the builder is done; run any earlier, it would see the default case
            // and a null outcomes.
            auto* loader = SceneObject::Create(c.name)->AddComponent<LoadsTooEarly>();
            loader->from = c.from;
            loader->outcomes = &outcomes;
        });
        SceneManager::LoadSceneNow("Start");
        // Compares the whole list, so each case must make exactly one attempt and have it refused.
        EXPECT_EQ(outcomes, std::vector<std::string>{std::string("refused from ") +
                                                     (c.inBuilder ? "builder" : c.name)});
        // A refusal must leave the load in progress untouched: "Start" still becomes the active
        // scene.
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Start") << c.name;
        // Gives the routine case its next frame, so that its routine finishes before the scene is
        // replaced.
        headless.StepFrame();
        // The same call that was refused above now succeeds, which shows that the refusal depended
        // on the moment and left no lasting block.
        SceneManager::LoadSceneNow("Elsewhere");
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Elsewhere") << "between frames it loads: " << c.name;
    }
}

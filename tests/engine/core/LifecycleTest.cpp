// Component hooks: order, activation flags, destruction at the end of the frame, weak handles.
#include "Probe.h"

#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

using engine::Handle;
using engine::HeadlessEngine;
using engine::SceneObject;

namespace {
// The engine's own lifecycle entry points are out of game code's reach: calling them out of
// turn would run hooks, free objects or resume routines in the middle of someone else's work.
template <class E>
concept ReachesEngineInternals = requires(E& engine, engine::Component& component, SceneObject& object) {
    engine.ProcessDestroyQueue();
}
|| requires(E& engine, engine::Component& component) { engine.OnComponentAttached(component); }
|| requires(E& engine, SceneObject& object) { engine.OnActivationChanged(object); }
|| requires(E& engine, engine::Component& component) { engine.OnEnabledChanged(component); }
|| requires(E& engine) { engine.GetScenes().Load(engine, "Scene"); }
|| requires(E& engine) { engine.GetScenes().ProcessPendingLoad(engine); }
|| requires(E& engine) { engine.GetRoutines().ResumeDue(); }
|| requires(E& engine) { engine.GetRoutines().ResumeEndOfFrame(); }
|| requires(E& engine) { engine.GetTweens().Advance(); };
static_assert(!ReachesEngineInternals<engine::Engine>);
// And the check itself can see a public member: the frame step is callable.
template <class E>
concept CanStep = requires(E& engine) {
    engine.Step();
};
static_assert(CanStep<engine::Engine>);
} // namespace

TEST(Lifecycle, HooksRunInOrderAcrossFrames) {
    Log log; // before the engine: teardown hooks still write to it
    HeadlessEngine headless;
    SceneObject* object = SceneObject::Create("A");
    object->AddComponent<Probe>(log, "a");
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"})) << "Awake and OnEnable run when added to an active object";
    headless.StepFrame();
    headless.StepFrame();
    object->SetActive(false);
    object->SetActive(true);
    object->Destroy();
    EXPECT_EQ(log.back(), "a.OnEnable") << "destruction hooks wait for the end of the frame";
    headless.StepFrame();
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update", "a.OnDisable",
                        "a.OnEnable", "a.OnDisable", "a.OnDestroy"}))
        << "no Update in the frame the object was destroyed in";
}

TEST(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
    Log log; // before the engine: teardown hooks still write to it
    HeadlessEngine headless;
    SceneObject* parent = SceneObject::Create("Parent");
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("Child", parent);
    child->AddComponent<Probe>(log, "c");
    headless.StepFrame();
    EXPECT_TRUE(log.empty()) << "a component under an inactive parent is not awoken or started";
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    headless.StepFrame();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.OnDisable", "c.OnEnable"}));
}

TEST(Lifecycle, ActiveInHierarchyFollowsEveryAncestor) {
    HeadlessEngine headless;
    struct Case {
        bool root, middle, leaf;
    };
    const Case cases[] = {{true, true, true},  {false, true, true},  {true, false, true},
                          {true, true, false}, {false, false, true}, {true, false, false}};
    for (const Case& c : cases) {
        SceneObject* root = SceneObject::Create("Root");
        SceneObject* middle = SceneObject::Create("Middle", root);
        SceneObject* leaf = SceneObject::Create("Leaf", middle);
        root->SetActive(c.root);
        middle->SetActive(c.middle);
        leaf->SetActive(c.leaf);
        EXPECT_EQ(leaf->ActiveInHierarchy(), c.root && c.middle && c.leaf) << c.root << c.middle << c.leaf;
        EXPECT_EQ(middle->ActiveInHierarchy(), c.root && c.middle);
        EXPECT_EQ(leaf->ActiveSelf(), c.leaf);
        root->Destroy();
    }
}

TEST(Lifecycle, DeactivatingParentDisablesOnlyChildrenThatWereActive) {
    Log log; // before the engine: teardown hooks still write to it
    HeadlessEngine headless;
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* on = SceneObject::Create("On", parent);
    SceneObject* off = SceneObject::Create("Off", parent);
    on->AddComponent<Probe>(log, "on");
    off->AddComponent<Probe>(log, "off");
    off->SetActive(false);
    log.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"on.OnDisable", "on.OnEnable"}));
}

TEST(Lifecycle, UpdatesRunInCreationOrderAndLateComersStartNextFrame) {
    Log log; // before the engine: teardown hooks still write to it
    HeadlessEngine headless;
    struct Spawner : engine::Behaviour<Spawner> {
        Log* log = nullptr;
        void Update() override {
            if (!spawned) {
                spawned = true;
                SceneObject::Create("Late")->AddComponent<Probe>(*log, "late");
            }
        }
        bool spawned = false;
    };
    SceneObject* second = SceneObject::Create("Second");
    SceneObject* first = SceneObject::Create("First");
    second->AddComponent<Probe>(log, "b");
    first->AddComponent<Spawner>()->log = &log;
    first->AddComponent<Probe>(log, "a");
    log.clear();
    headless.StepFrame();
    EXPECT_EQ(log, (Log{"b.Start", "a.Start", "b.Update", "late.Awake", "late.OnEnable", "a.Update"}));
    log.clear();
    headless.StepFrame();
    EXPECT_EQ(log, (Log{"late.Start", "b.Update", "a.Update", "late.Update"}));
}

// The frame walks only enabled components, but in creation order as if it walked them all: one
// enabled during an Update runs later in the same pass only if it comes after the one running,
// one disabled there does not run, and one enabled for the first time starts in this frame's
// next Start pass only if the pass has not gone by it.
TEST(Lifecycle, UpdateThatEnablesAndDisablesOthersKeepsTheCreationOrder) {
    Log log;
    HeadlessEngine headless;
    struct Toggler : engine::Behaviour<Toggler> {
        std::vector<engine::Component*> enable;
        std::vector<engine::Component*> disable;
        void Update() override {
            for (engine::Component* component : disable) {
                component->SetEnabled(false);
            }
            for (engine::Component* component : enable) {
                component->SetEnabled(true);
            }
            enable.clear();
            disable.clear();
        }
    };
    SceneObject* object = SceneObject::Create("Object");
    Probe* before = object->AddComponent<Probe>(log, "before");
    auto* toggler = object->AddComponent<Toggler>();
    Probe* after = object->AddComponent<Probe>(log, "after");
    Probe* leaving = object->AddComponent<Probe>(log, "leaving");
    Probe* fresh = object->AddComponent<Probe>(log, "fresh");
    fresh->SetEnabled(false); // awake, but never enabled yet, so never started
    headless.StepFrame();
    before->SetEnabled(false);
    after->SetEnabled(false);
    log.clear();
    toggler->enable = {before, after, fresh};
    toggler->disable = {leaving};
    headless.StepFrame();
    EXPECT_EQ(log, (Log{"leaving.OnDisable", "before.OnEnable", "after.OnEnable", "fresh.OnEnable",
                        "after.Update"}));
    log.clear();
    headless.StepFrame();
    EXPECT_EQ(log, (Log{"fresh.Start", "before.Update", "after.Update", "fresh.Update"}));
}

TEST(Lifecycle, HandlesReadNullOnceDestructionIsCarriedOut) {
    Log log; // before the engine: teardown hooks still write to it
    HeadlessEngine headless;
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* child = SceneObject::Create("Child", parent);
    Probe* probe = child->AddComponent<Probe>(log, "c");
    const Handle<SceneObject> parentHandle(parent);
    const Handle<SceneObject> childHandle(child);
    const Handle<Probe> probeHandle(probe);
    const Handle<engine::Component> baseHandle(probeHandle);
    parent->Destroy();
    EXPECT_TRUE(childHandle) << "still there until the end of the frame";
    EXPECT_TRUE(child->IsDestroyRequested());
    headless.StepFrame();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(baseHandle.Get(), nullptr);
    EXPECT_EQ(log.back(), "c.OnDestroy");
    EXPECT_EQ(headless.GetEngine().GetObjectCount(), 0u);
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    Log log; // before the engine: teardown hooks still write to it
    HeadlessEngine headless;
    SceneObject* object = SceneObject::Create("A");
    Probe* first = object->AddComponent<Probe>(log, "first");
    object->AddComponent<Probe>(log, "second");
    headless.StepFrame();
    log.clear();
    engine::Destroy(first);
    headless.StepFrame();
    EXPECT_EQ(log, (Log{"second.Update", "first.OnDisable", "first.OnDestroy"}));
    EXPECT_EQ(object->GetComponent<Probe>()->tag, "second");
    EXPECT_EQ(object->GetAllComponents().size(), 1u);
}

TEST(Lifecycle, DisabledComponentGetsNoUpdateAndItsOwnHooks) {
    Log log; // before the engine: teardown hooks still write to it
    HeadlessEngine headless;
    SceneObject* object = SceneObject::Create("A");
    Probe* probe = object->AddComponent<Probe>(log, "p");
    probe->SetEnabled(false);
    headless.StepFrame();
    probe->SetEnabled(true);
    headless.StepFrame();
    EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST(Lifecycle, FindObjectOfTypeSkipsInactiveTemplatesAndDestroyed) {
    Log log; // before the engine: teardown hooks still write to it
    HeadlessEngine headless;
    struct Marker : engine::Behaviour<Marker> {
        int id = 0;
    };
    SceneObject::CreateTemplate("Template")->AddComponent<Marker>()->id = 1;
    SceneObject* inactive = SceneObject::Create("Inactive");
    inactive->AddComponent<Marker>()->id = 2;
    inactive->SetActive(false);
    SceneObject* dying = SceneObject::Create("Dying");
    dying->AddComponent<Marker>()->id = 3;
    dying->Destroy();
    SceneObject::Create("Live")->AddComponent<Marker>()->id = 4;
    ASSERT_NE(engine::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Marker>()->id, 4);
    EXPECT_EQ(engine::FindObjectOfType<Marker>(true)->id, 2);
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), nullptr);
}

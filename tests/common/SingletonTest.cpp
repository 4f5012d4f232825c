// Single-instance managers: registration, find-or-create, scene death, persistent duplicates.
#include "common/Singleton.h"
#include "common/PersistentSingleton.h"
#include "engine/core/SceneManager.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

using engine::Handle;
using engine::HeadlessEngine;
using engine::SceneManager;
using engine::SceneObject;

namespace game_test {

// Follows the registered instance of two managers through creation, scene loads and duplicates.
// PoolManager carries a number set by one scene's builder, so 24 means that scene's own instance
// and 0 a freshly made one, while SoundManager counts the Awake calls it runs as the registered
// instance. Instance() makes a manager when none exists, so HasInstance() has to be asked first
// wherever absence or survival is being checked.
class PoolManager : public Singleton<PoolManager> {
public:
    int pools = 0;
};

class SoundManager : public PersistentSingleton<SoundManager> {
public:
    int awakeAfterRegistration = 0;

protected:
    void Awake() override {
        PersistentSingleton<SoundManager>::Awake();
        // Asked only after the base Awake, which has to settle first whether this instance is the
        // registered one; a duplicate then leaves its count alone.
        if (IsRegisteredInstance()) {
            ++awakeAfterRegistration;
        }
    }
};

} // namespace game_test

using game_test::PoolManager;
using game_test::SoundManager;

TEST(Singleton, InstanceIsRegisteredThenFoundThenCreated) {
    HeadlessEngine headless;
    EXPECT_FALSE(PoolManager::HasInstance());
    PoolManager& created = PoolManager::Instance();
    EXPECT_EQ(created.GetSceneObject()->GetName(), "PoolManager")
        << "named after the type, without namespace";
    EXPECT_TRUE(PoolManager::HasInstance());
    EXPECT_EQ(&PoolManager::Instance(), &created);

    // Adding the component is enough to take over the registration, although the first PoolManager
    // is still there. The persistent kind does the opposite and keeps the first.
    PoolManager* later = SceneObject::Create("ScenePools")->AddComponent<PoolManager>();
    EXPECT_EQ(&PoolManager::Instance(), later) << "a newly created one replaces the registration";
}

TEST(Singleton, DiesWithItsSceneAndTheNextSceneFindsItsOwn) {
    HeadlessEngine headless;
    SceneManager::RegisterScene(
        "Game", [] { SceneObject::Create("Pools")->AddComponent<PoolManager>()->pools = 24; });
    SceneManager::RegisterScene("Empty", [] {});
    SceneManager::LoadSceneNow("Game");
    EXPECT_EQ(PoolManager::Instance().pools, 24);
    // The handle turns false once its manager is gone, which a plain pointer could not show.
    const Handle<PoolManager> first(&PoolManager::Instance());
    SceneManager::LoadSceneNow("Empty");
    EXPECT_FALSE(first);
    EXPECT_FALSE(PoolManager::HasInstance());
    EXPECT_EQ(PoolManager::Instance().pools, 0) << "a fresh one is made in the new scene";
    SceneManager::LoadSceneNow("Game");
    EXPECT_EQ(PoolManager::Instance().pools, 24) << "found in the loaded scene";
}

TEST(PersistentSingleton, FirstInstanceSurvivesAndLaterDuplicatesDestroyTheirObjects) {
    HeadlessEngine headless;
    // The builder runs on each load, so the four loads of this test make four managers: one to
    // keep and three that must go, each with its child.
    SceneManager::RegisterScene("Scene", [] {
        SceneObject* duplicate = SceneObject::Create("SoundManagerInScene");
        SceneObject::Create("Child", duplicate);
        duplicate->AddComponent<SoundManager>();
    });
    SceneManager::LoadSceneNow("Scene");
    SoundManager& first = SoundManager::Instance();
    EXPECT_EQ(first.GetSceneObject()->GetName(), "SoundManagerInScene");
    EXPECT_TRUE(first.GetSceneObject()->SurvivesSceneLoads());
    const Handle<SoundManager> firstHandle(&first);
    for (int load = 0; load < 3; ++load) {
        SceneManager::LoadSceneNow("Scene");
        // Lets a frame pass after each load, so that destruction put off until then is done before
        // the roots are counted.
        headless.StepFrame();
    }
    EXPECT_TRUE(firstHandle);
    EXPECT_EQ(&SoundManager::Instance(), firstHandle.Get());
    EXPECT_EQ(first.awakeAfterRegistration, 1);
    int managers = 0;
    for (const SceneObject* root : headless.GetEngine().GetRootObjects()) {
        managers += root->GetComponent<SoundManager>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(managers, 1) << "every duplicate took its object with it";
}

TEST(PersistentSingleton, CreatedOnFirstUseAndSurvives) {
    HeadlessEngine headless;
    SceneManager::RegisterScene("Scene", [] {});
    SoundManager& created = SoundManager::Instance();
    SceneManager::LoadSceneNow("Scene");
    ASSERT_TRUE(SoundManager::HasInstance());
    EXPECT_EQ(&SoundManager::Instance(), &created);
}

TEST(PersistentSingleton, AnInstanceFoundBeforeItsAwakeStillSurvives) {
    HeadlessEngine headless;
    SceneManager::RegisterScene("Scene", [] {
        // Scene data makes the manager, and something built in the same scene asks for it
        // before the scene's Awake calls run.
        SceneObject::Create("SoundManagerInScene")->AddComponent<SoundManager>();
        SoundManager::Instance();
    });
    SceneManager::RegisterScene("Next", [] {});
    SceneManager::LoadSceneNow("Scene");
    const Handle<SoundManager> found(&SoundManager::Instance());
    // The builder's Instance() call reached this manager before its Awake. Awake must still take
    // it for the registered one, not for a duplicate: a count of 1 shows that it did, and that it
    // ran once.
    EXPECT_EQ(found->awakeAfterRegistration, 1);
    EXPECT_TRUE(found->GetSceneObject()->SurvivesSceneLoads());
    SceneManager::LoadSceneNow("Next");
    EXPECT_TRUE(found) << "it lives on after the next scene load";
    EXPECT_EQ(&SoundManager::Instance(), found.Get());
}

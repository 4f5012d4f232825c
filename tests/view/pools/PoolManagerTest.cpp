// The object pools on the headless engine: batch growth with one object in reserve, first in
// first out, registration by the scene's pool components (the first of a key wins), returns by
// the object's own mark, the timed return of effects, cleaning, and the editor preparation.
#include "view/pools/PoolManager.h"
#include "view/pools/AutoKillObjectPool.h"
#include "view/pools/ObjectPoolBlockExplosion.h"
#include "view/pools/ObjectPoolElement.h"
#include "view/pools/ObjectPoolNormalBlock.h"
#include "view/pools/ObjectPoolSpecialBlock.h"

#include "board/types/BlockExplosionPoolType.h"
#include "board/types/BlockPoolType.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <vector>

using engine::Handle;
using engine::SceneObject;

namespace {

struct Pools {
    Pools() {
        root = SceneObject::Create("PoolManager");
        manager = root->AddComponent<PoolManager>();
        blockTemplate = SceneObject::CreateTemplate("Block");
    }
    [[nodiscard]] PoolElement& Pool(PoolKey key) const {
        PoolElement* pool = manager->FindPool(key);
        if (pool == nullptr) {
            throw std::logic_error("no pool " + key.ToString());
        }
        return *pool;
    }

    engine::HeadlessEngine headless;
    SceneObject* root = nullptr;
    PoolManager* manager = nullptr;
    SceneObject* blockTemplate = nullptr;
};

constexpr PoolKey Single = NormalBlockPoolType::One_Square;

} // namespace

TEST(PoolManager, AFreshPoolHandsOutNineThenGrowsByABatchKeepingOneInReserve) {
    Pools p;
    p.manager->InitPool(p.blockTemplate, Single, p.root->GetTransform(), 10);
    PoolElement& pool = p.Pool(Single);
    EXPECT_EQ(pool.TotalObjectsCount(), 10);
    std::vector<SceneObject*> taken;
    for (int i = 0; i < 9; ++i) {
        taken.push_back(PoolManager::GetObjectFromPool(Single));
        ASSERT_NE(taken.back(), nullptr);
        EXPECT_EQ(pool.TotalObjectsCount(), 10);
    }
    EXPECT_EQ(pool.AvailableCount(), 1u);
    taken.push_back(PoolManager::GetObjectFromPool(Single));
    EXPECT_EQ(pool.TotalObjectsCount(), 20);
    EXPECT_EQ(pool.UsingCount(), 10u);
    for (SceneObject* object : taken) {
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_EQ(object->GetParent(), p.root); // in use, still under the pool's root
        EXPECT_EQ(object->GetTransform().GetPosition(), PoolElement::startPosition);
        EXPECT_EQ(object->GetComponent<ObjectPoolElement>()->poolType, Single);
    }
}

TEST(PoolManager, ObjectsComeOutInTheOrderTheyWentIn) {
    Pools p;
    p.manager->InitPool(p.blockTemplate, Single, p.root->GetTransform(), 4);
    SceneObject* a = PoolManager::GetObjectFromPool(Single);
    SceneObject* b = PoolManager::GetObjectFromPool(Single);
    SceneObject* c = PoolManager::GetObjectFromPool(Single); // one left in reserve
    PoolManager::ReturnObjectToPool(b);
    PoolManager::ReturnObjectToPool(a);
    EXPECT_FALSE(a->ActiveSelf());
    // The free queue holds the first batch's fourth object, then b, then a.
    SceneObject* fourth = PoolManager::GetObjectFromPool(Single, false);
    EXPECT_NE(fourth, a);
    EXPECT_NE(fourth, b);
    EXPECT_NE(fourth, c);
    EXPECT_FALSE(fourth->ActiveSelf()); // not activated on request
    EXPECT_EQ(PoolManager::GetObjectFromPool(Single), b);
    // One free object (a) left: the pool grows first, and a still comes next.
    EXPECT_EQ(PoolManager::GetObjectFromPool(Single), a);
    EXPECT_EQ(p.Pool(Single).TotalObjectsCount(), 8);
}

TEST(PoolManager, PreMadeObjectsAreAdoptedAndTheThirdRequestGrowsTheBatch) {
    Pools p;
    SceneObject* holder = SceneObject::Create("Holder", p.root);
    std::vector<Handle<SceneObject>> made;
    for (int i = 0; i < 3; ++i) {
        made.emplace_back(SceneObject::Create("Made", holder));
    }
    p.manager->InitPool(p.blockTemplate, Single, holder->GetTransform(), made, 10);
    PoolElement& pool = p.Pool(Single);
    EXPECT_EQ(pool.TotalObjectsCount(), 3);
    EXPECT_FALSE(made[0]->ActiveSelf());
    EXPECT_EQ(PoolManager::GetObjectFromPool(Single), made[0].Get());
    EXPECT_EQ(PoolManager::GetObjectFromPool(Single), made[1].Get());
    EXPECT_EQ(pool.TotalObjectsCount(), 3);
    EXPECT_EQ(PoolManager::GetObjectFromPool(Single), made[2].Get());
    EXPECT_EQ(pool.TotalObjectsCount(), 13);
}

TEST(PoolManager, TheFirstRegistrationOfAKeyWinsAndKeysOfTwoEnumerationsDiffer) {
    Pools p;
    SceneObject* other = SceneObject::CreateTemplate("Other");
    p.manager->InitPool(p.blockTemplate, Single, p.root->GetTransform(), 2);
    p.manager->InitPool(other, Single, p.root->GetTransform(), 5);
    p.manager->InitPool(other, Single, 5);
    EXPECT_EQ(p.Pool(Single).PoolTemplate(), p.blockTemplate);
    EXPECT_EQ(p.Pool(Single).TotalObjectsCount(), 2);
    // The rainbow pool of the same number is another key.
    p.manager->InitPool(other, SpecialBlockPoolType::One_Square, 3);
    EXPECT_EQ(p.manager->PoolDictionary().size(), 2u);
    PoolElement& rainbow = p.Pool(SpecialBlockPoolType::One_Square);
    // This form makes its own root under the manager, named like the template.
    ASSERT_NE(rainbow.RootTransform(), nullptr);
    EXPECT_EQ(rainbow.RootTransform()->GetSceneObject().GetName(), "Other");
    EXPECT_EQ(rainbow.RootTransform()->GetSceneObject().GetParent(), p.root);
}

TEST(PoolManager, ReturnsFindThePoolByKeyOrByTheObjectsMark) {
    Pools p;
    p.manager->InitPool(p.blockTemplate, Single, p.root->GetTransform(), 3);
    SceneObject* object = PoolManager::GetObjectFromPool(Single);
    const size_t free = p.Pool(Single).AvailableCount();
    PoolManager::ReturnObjectToPool(object); // no key: read from its ObjectPoolElement
    EXPECT_EQ(p.Pool(Single).AvailableCount(), free + 1);
    EXPECT_FALSE(object->ActiveSelf());
    // A second return of a free object is ignored rather than queued twice.
    PoolManager::ReturnObjectToPool(object);
    EXPECT_EQ(p.Pool(Single).AvailableCount(), free + 1);
    EXPECT_EQ(p.Pool(Single).TotalObjectsCount(), 3);

    SceneObject* stray = SceneObject::Create("Stray");
    PoolManager::ReturnObjectToPool(stray); // no mark: left alone
    EXPECT_TRUE(stray->ActiveSelf());
    PoolManager::ReturnObjectToPool(stray, BlockExplosionPoolType::PinkBlockExplosion); // no such pool
    EXPECT_TRUE(stray->ActiveSelf());
    EXPECT_EQ(PoolManager::GetObjectFromPool(BlockExplosionPoolType::PinkBlockExplosion), nullptr);
    PoolManager::ReturnObjectToPool(nullptr);

    SceneObject* again = PoolManager::GetObjectFromPool(Single);
    again->GetComponent<ObjectPoolElement>()->OnReturnToPool();
    EXPECT_FALSE(again->ActiveSelf());
}

TEST(PoolManager, CleaningEmptiesAPoolThatThenGrowsAgainByItsBatch) {
    Pools p;
    p.manager->InitPool(p.blockTemplate, Single, p.root->GetTransform(), 4);
    Handle<SceneObject> used(PoolManager::GetObjectFromPool(Single));
    p.manager->CreateObjectPools(Single, 50); // holds objects: nothing
    EXPECT_EQ(p.Pool(Single).TotalObjectsCount(), 4);
    p.manager->OnCleanPool(Single);
    EXPECT_EQ(p.Pool(Single).TotalObjectsCount(), 0);
    EXPECT_EQ(p.Pool(Single).AvailableCount(), 0u);
    EXPECT_EQ(p.Pool(Single).UsingCount(), 0u);
    p.headless.StepFrame();
    EXPECT_FALSE(used); // destroyed with the rest
    EXPECT_NE(PoolManager::GetObjectFromPool(Single), nullptr);
    EXPECT_EQ(p.Pool(Single).TotalObjectsCount(), 4);
    p.manager->OnCleanAllPool();
    p.manager->CreateObjectPools(Single, 6); // empty: filled
    EXPECT_EQ(p.Pool(Single).TotalObjectsCount(), 6);
}

TEST(PoolManager, APoolWithoutATemplateHandsOutNothing) {
    Pools p;
    p.manager->InitPool(nullptr, Single, p.root->GetTransform(), 4);
    EXPECT_EQ(PoolManager::GetObjectFromPool(Single), nullptr);
    EXPECT_EQ(p.Pool(Single).TotalObjectsCount(), 0);
    // GetObjectFormPool registers from the given object when the key has no pool.
    SceneObject* made =
        PoolManager::GetObjectFormPool(p.blockTemplate, NormalBlockPoolType::Four_Square, true, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(p.Pool(NormalBlockPoolType::Four_Square).TotalObjectsCount(), 2); // two free: no growth yet
}

TEST(AutoKillObjectPool, AnEffectIsFreeAndInactiveOneSecondAfterItWasPrepared) {
    Pools p;
    SceneObject* effectTemplate = SceneObject::CreateTemplate("Effect");
    effectTemplate->AddComponent<AutoKillObjectPool>();
    p.manager->InitPool(effectTemplate, BlockExplosionPoolType::BlueBlockExplosion, p.root->GetTransform(),
                        3);
    PoolElement& pool = p.Pool(BlockExplosionPoolType::BlueBlockExplosion);
    SceneObject* effect = PoolManager::GetObjectFromPool(BlockExplosionPoolType::BlueBlockExplosion);
    effect->GetComponent<AutoKillObjectPool>()->PrepareToReturn();
    effect->SetActive(false); // the return does not depend on the object staying active
    p.headless.StepSeconds(0.98);
    EXPECT_EQ(pool.UsingCount(), 1u);
    p.headless.StepSeconds(0.04);
    EXPECT_EQ(pool.UsingCount(), 0u);
    EXPECT_FALSE(effect->ActiveSelf());
}

TEST(ObjectPool, PoolComponentsRegisterWithTheirRootsManagerAndRemoveThemselves) {
    Pools p;
    SceneObject* normal = SceneObject::Create("Normal", p.root);
    normal->AddComponent<ObjectPoolNormalBlock>(p.blockTemplate, NormalBlockPoolType::Three_Square_L_2);
    SceneObject* empty = SceneObject::Create("NoTemplate", p.root);
    empty->AddComponent<ObjectPoolSpecialBlock>(nullptr, SpecialBlockPoolType::Four_Square, 3);
    p.headless.StepFrame();
    // _initCount 0 means the default batch of 10; the component's object is the pool's root.
    PoolElement& pool = p.Pool(NormalBlockPoolType::Three_Square_L_2);
    EXPECT_EQ(pool.TotalObjectsCount(), 10);
    EXPECT_EQ(pool.RootTransform(), &normal->GetTransform());
    EXPECT_EQ(normal->GetChildCount(), 10u);
    EXPECT_EQ(normal->GetComponent<ObjectPoolNormalBlock>(), nullptr);
    EXPECT_EQ(p.manager->FindPool(SpecialBlockPoolType::Four_Square), nullptr);
    EXPECT_EQ(empty->GetComponent<ObjectPoolSpecialBlock>(), nullptr);
}

TEST(ObjectPool, TheEditorPreparationMakesTheObjectsThatRegistrationThenAdopts) {
    Pools p;
    p.blockTemplate->SetName("BlockTemplate");
    SceneObject* holder = SceneObject::Create("Explosions", p.root);
    std::ostringstream log;
    std::streambuf* const previous = std::clog.rdbuf(log.rdbuf());
    {
        // As in a scene load: registration waits until the whole build is there.
        const engine::Engine::BuildScope scope(p.headless.GetEngine());
        SceneObject::Create("Old", holder);
        auto* pool = holder->AddComponent<ObjectPoolBlockExplosion>(
            p.blockTemplate, BlockExplosionPoolType::GreenBlockExplosion, 4);
        pool->OnReLoadList();
        ASSERT_EQ(pool->CreatedObjects().size(), 4u);
        for (const auto& made : pool->CreatedObjects()) {
            EXPECT_EQ(made->GetName(), "BlockTemplate");
            EXPECT_FALSE(made->ActiveSelf());
            EXPECT_EQ(made->GetComponent<ObjectPoolElement>()->poolType,
                      PoolKey(BlockExplosionPoolType::GreenBlockExplosion));
        }
    }
    std::clog.rdbuf(previous);
    EXPECT_EQ(log.str(), "BlockTemplate: Load Success\n");
    EXPECT_EQ(holder->GetChildCount(), 4u); // the old child went at once
    PoolElement& pool = p.Pool(BlockExplosionPoolType::GreenBlockExplosion);
    EXPECT_EQ(pool.TotalObjectsCount(), 4); // adopted, none made
    EXPECT_EQ(pool.InitialCount(), 4);
}

// The timed return of an effect to its pool.
#include "view/pools/AutoKillObjectPool.h"

#include "view/pools/PoolManager.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Tween.h"

void AutoKillObjectPool::PrepareToReturn() {
    engine::SceneObject* own = GetSceneObject();
    const engine::Handle<engine::SceneObject> effect(own);
    // Owned by the effect: dropped if the effect dies first, whether or not it is active.
    engine::Tween::DelayedCall(*own, returnPoolDelayTime,
                               [effect] { PoolManager::ReturnObjectToPool(effect.Get()); });
}

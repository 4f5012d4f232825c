// The timed return of an effect to its pool.
#include "view/AutoKillObjectPool.h"

#include "view/PoolManager.h"

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"

void AutoKillObjectPool::PrepareToReturn() {
    engine::SceneObject* own = GetSceneObject();
    const engine::Handle<engine::SceneObject> effect(own);
    engine::Tween::DelayedCall(*own, returnPoolDelayTime,
                               [effect] { PoolManager::ReturnObjectToPool(effect.Get()); });
}

// Registering pools and handing objects out and back by key.
#include "view/pools/PoolManager.h"

#include "view/pools/ObjectPoolElement.h"

#include "engine/core/SceneObject.h"

// Keeps one pool per key and routes requests to it. The InitPool overloads differ in the pool's
// root and in whether objects are made or adopted, and all leave a registered key untouched. The
// static calls work on the scene's Instance, the others on the registry they are called on.
// Objects come out through GetObjectFromPool and go back through ReturnObjectToPool, which finds
// the pool by a given key or by the object's ObjectPoolElement.
void PoolManager::InitPool(engine::SceneObject* objectOrigin, PoolKey key, int32_t size) {
    if (_poolDictionary.contains(key)) {
        return;
    }
    engine::SceneObject* root = engine::SceneObject::Create(
        objectOrigin != nullptr ? objectOrigin->GetName() : std::string("Pool"), GetSceneObject());
    _poolDictionary.emplace(key,
                            std::make_unique<PoolElement>(objectOrigin, &root->GetTransform(), key, size));
}

void PoolManager::InitPool(engine::SceneObject* objectOrigin, PoolKey key, engine::Transform& objPool,
                           const std::vector<engine::Handle<engine::SceneObject>>& objects, int32_t size) {
    if (_poolDictionary.contains(key)) {
        return;
    }
    _poolDictionary.emplace(key, std::make_unique<PoolElement>(objectOrigin, &objPool, key, objects, size));
}

void PoolManager::InitPool(engine::SceneObject* objectOrigin, PoolKey key, engine::Transform& root,
                           int32_t size) {
    if (_poolDictionary.contains(key)) {
        return;
    }
    _poolDictionary.emplace(key, std::make_unique<PoolElement>(objectOrigin, &root, key, size));
}

PoolElement* PoolManager::FindPool(PoolKey key) const {
    const auto found = _poolDictionary.find(key);
    return found != _poolDictionary.end() ? found->second.get() : nullptr;
}

engine::SceneObject* PoolManager::GetObjectFormPool(engine::SceneObject* poolObj, PoolKey key,
                                                    bool autoActive, int32_t initCount) {
    PoolManager& manager = Instance();
    // initCount matters only when this call registers the pool; once the key has one, it is
    // ignored.
    if (manager.FindPool(key) == nullptr) {
        manager.InitPool(poolObj, key, initCount);
    }
    return GetObjectFromPool(key, autoActive, initCount);
}

engine::SceneObject* PoolManager::GetObjectFromPool(PoolKey key, bool autoActive, int32_t /*initCount*/) {
    PoolElement* pool = Instance().FindPool(key);
    return pool != nullptr ? pool->NextObject(autoActive) : nullptr;
}

void PoolManager::ReturnObjectToPool(engine::SceneObject* object, PoolKey key) {
    if (object == nullptr) {
        return;
    }
    // A given key wins over the object's mark, and the pool that takes the object in marks it with
    // its own key.
    if (!key.HasValue()) {
        const auto* element = object->GetComponent<ObjectPoolElement>();
        if (element == nullptr) {
            return;
        }
        key = element->poolType;
    }
    if (PoolElement* pool = Instance().FindPool(key)) {
        pool->AddObjectToPool(object);
    }
}

void PoolManager::ReturnObjectToPool(ObjectPoolElement& element) {
    engine::SceneObject* object = element.GetSceneObject();
    // Stops on a mark without a value, which the overload below would take as a request to look
    // the mark up again.
    if (object == nullptr || !element.poolType.HasValue()) {
        return;
    }
    ReturnObjectToPool(object, element.poolType);
}

void PoolManager::CreateObjectPools(PoolKey key, int32_t initialCount) {
    PoolElement* pool = FindPool(key);
    // The total includes objects in use, so a pool with everything handed out is not filled here.
    if (pool != nullptr && pool->TotalObjectsCount() < 1) {
        pool->CreateObjectPool(initialCount);
    }
}

void PoolManager::OnCleanAllPool() {
    // The pools stay registered, so their keys still work and a later InitPool for them does
    // nothing.
    for (auto& [key, pool] : _poolDictionary) {
        pool->CleanPool();
    }
    // The released objects are freed at the end of the frame, which is when the engine
    // reclaims every destroyed object; there is no collector to force here.
}

void PoolManager::OnCleanPool(PoolKey key) {
    if (PoolElement* pool = FindPool(key)) {
        pool->CleanPool();
    }
}

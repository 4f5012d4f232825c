// The scene's registry of object pools, one pool per key; the first registration of a key wins.
#pragma once

#include "common/Singleton.h"
#include "view/pools/IPoolManager.h"
#include "view/pools/PoolElement.h"

#include "board/types/PoolKey.h"

#include <memory>
#include <unordered_map>

class ObjectPoolElement;

class PoolManager final : public Singleton<PoolManager>, public IPoolManager {
public:
    using PoolDictionaryType = std::unordered_map<PoolKey, std::unique_ptr<PoolElement>>;

    PoolManager() = default;
    // A copy of a registry object is a new, empty registry.
    PoolManager(const PoolManager& other) : Singleton<PoolManager>(other), IPoolManager(other) {}

    void InitPool(engine::SceneObject* objectOrigin, PoolKey key, int32_t size = 10) override;
    void InitPool(engine::SceneObject* objectOrigin, PoolKey key, engine::Transform& objPool,
                  const std::vector<engine::Handle<engine::SceneObject>>& objects,
                  int32_t size = 10) override;
    void InitPool(engine::SceneObject* objectOrigin, PoolKey key, engine::Transform& root,
                  int32_t size = 10) override;

    // [Static front, on the scene's registry]
    // Registers a pool from poolObj first if the key has none.
    static engine::SceneObject* GetObjectFormPool(engine::SceneObject* poolObj, PoolKey key,
                                                  bool autoActive = true, int32_t initCount = 10);
    // The next object of the key's pool; null when the key has no pool. initCount is not used.
    static engine::SceneObject* GetObjectFromPool(PoolKey key, bool autoActive = true,
                                                  int32_t initCount = 10);
    // Without a key the object's ObjectPoolElement names the pool; an object without one, or
    // whose key has no pool, is left alone.
    static void ReturnObjectToPool(engine::SceneObject* object, PoolKey key = {});
    static void ReturnObjectToPool(ObjectPoolElement& element);

    // Fills a registered pool that holds no objects.
    void CreateObjectPools(PoolKey key, int32_t initialCount = 10);
    void OnCleanAllPool();
    void OnCleanPool(PoolKey key);

    [[nodiscard]] const PoolDictionaryType& PoolDictionary() const { return _poolDictionary; }
    // The key's pool, or null.
    [[nodiscard]] PoolElement* FindPool(PoolKey key) const;

private:
    PoolDictionaryType _poolDictionary;
};

// What a pool component registers its pool with.
#pragma once

#include "board/types/PoolKey.h"

#include "engine/base/Handle.h"

#include <cstdint>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

class IPoolManager {
public:
    virtual ~IPoolManager() = default;

    // A pool whose root is a new object named like objectOrigin, under the registry's own object.
    virtual void InitPool(engine::SceneObject* objectOrigin, PoolKey key, int32_t size = 10) = 0;
    // A pool kept under objPool that adopts the given objects and makes none.
    virtual void InitPool(engine::SceneObject* objectOrigin, PoolKey key, engine::Transform& objPool,
                          const std::vector<engine::Handle<engine::SceneObject>>& objects,
                          int32_t size = 10) = 0;
    // A pool kept under root, making size objects.
    virtual void InitPool(engine::SceneObject* objectOrigin, PoolKey key, engine::Transform& root,
                          int32_t size = 10) = 0;

protected:
    IPoolManager() = default;
    IPoolManager(const IPoolManager&) = default;
    IPoolManager& operator=(const IPoolManager&) = default;
};

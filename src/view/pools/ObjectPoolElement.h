// The mark every pooled object carries: the key of the pool it belongs to.
#pragma once

#include "board/types/PoolKey.h"

#include "engine/core/Behaviour.h"

class ObjectPoolElement final : public engine::Behaviour<ObjectPoolElement> {
public:
    PoolKey poolType{};

    ObjectPoolElement() = default;
    explicit ObjectPoolElement(PoolKey key) : poolType(key) {}

    // Gives this object back to the pool named by poolType (nothing when no such pool exists).
    void OnReturnToPool();
};

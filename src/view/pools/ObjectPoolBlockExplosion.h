// The pool component of the explosion effects of one colour.
#pragma once

#include "view/pools/ObjectPool.h"

#include "board/types/BlockExplosionPoolType.h"

class ObjectPoolBlockExplosion final : public ObjectPool<BlockExplosionPoolType, ObjectPoolBlockExplosion> {
public:
    using ObjectPool::ObjectPool;
};

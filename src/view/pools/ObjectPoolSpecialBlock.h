// The pool component of the rainbow block views of one shape.
#pragma once

#include "view/pools/ObjectPool.h"

#include "board/types/BlockPoolType.h"

class ObjectPoolSpecialBlock final : public ObjectPool<SpecialBlockPoolType, ObjectPoolSpecialBlock> {
public:
    using ObjectPool::ObjectPool;
};

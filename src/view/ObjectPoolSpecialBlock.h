// The pool component of the rainbow block views of one shape.
#pragma once

#include "view/ObjectPool.h"

#include "board/BlockPoolType.h"

class ObjectPoolSpecialBlock final : public ObjectPool<SpecialBlockPoolType, ObjectPoolSpecialBlock> {
public:
    using ObjectPool::ObjectPool;
};

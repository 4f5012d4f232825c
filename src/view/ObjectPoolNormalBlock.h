// The pool component of the block views of one shape in the five ordinary colours.
#pragma once

#include "view/ObjectPool.h"

#include "board/BlockPoolType.h"

class ObjectPoolNormalBlock final : public ObjectPool<NormalBlockPoolType, ObjectPoolNormalBlock> {
public:
    using ObjectPool::ObjectPool;
};

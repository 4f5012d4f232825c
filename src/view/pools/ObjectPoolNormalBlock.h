// The pool component of the block views of one shape in the five ordinary colours.
#pragma once

#include "view/pools/ObjectPool.h"

#include "board/types/BlockPoolType.h"

class ObjectPoolNormalBlock final : public ObjectPool<NormalBlockPoolType, ObjectPoolNormalBlock> {
public:
    using ObjectPool::ObjectPool;
};

// Returning a pooled object by its own mark.
#include "view/pools/ObjectPoolElement.h"

#include "view/pools/PoolManager.h"

void ObjectPoolElement::OnReturnToPool() { PoolManager::ReturnObjectToPool(*this); }

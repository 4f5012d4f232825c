// Returning a pooled object by its own mark.
#include "view/ObjectPoolElement.h"

#include "view/PoolManager.h"

void ObjectPoolElement::OnReturnToPool() { PoolManager::ReturnObjectToPool(*this); }

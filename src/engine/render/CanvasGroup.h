// An interface group: fades, disables and lets touches through a whole subtree at once.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// While enabled: alpha multiplies into everything drawn below it (groups below multiply
// further); interactable false means clicks below it are not delivered (the pick still stops
// there, so nothing behind receives them); blocksRaycasts false lets the pointer pass through
// the whole subtree to whatever lies behind.
class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace engine

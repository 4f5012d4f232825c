// Base of interface components that draw (images, text labels): tint and pointer targeting.
#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Component.h"

namespace engine {

// Derive with Behaviour<YourClass, Graphic>. The canvas pick sees an enabled graphic on an
// active object whose rectangle holds the pointer, when raycastTarget is set, whatever its
// alpha.
class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
};

} // namespace engine

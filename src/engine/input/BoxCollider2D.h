// An axis-aligned box in its object's local space, found by ray casts on its object's layer.
#pragma once

#include "engine/base/CreationOrder.h"
#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"

#include <optional>

namespace engine {

// The box is offset +- size / 2 in the object's local space, so it turns and scales with the
// transform. Ray casts see it while it is active and enabled; a zero-scaled one is never hit.
class BoxCollider2D : public Behaviour<BoxCollider2D> {
public:
    Vector2 size{1.0f, 1.0f};
    Vector2 offset{};

    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 boxSize, Vector2 boxOffset = {}) : size(boxSize), offset(boxOffset) {}

    // Whether the world point lies inside or on the edge of the box.
    [[nodiscard]] bool OverlapPoint(Vector2 worldPoint) const;
    // Distance along a unit world direction from origin to where the ray enters the box
    // (0 when it starts inside); nullopt when it misses within maxDistance.
    [[nodiscard]] std::optional<float> IntersectRay(Vector2 origin, Vector2 unitDirection,
                                                    float maxDistance) const;

    [[nodiscard]] uint64_t CreationSerial() const { return _order.Serial(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] bool IsDegenerate() const;

    CreationOrder _order;
};

} // namespace engine

// 2D ray casts against the box colliders of the current engine.
#pragma once

#include "engine/base/Vector.h"
#include "engine/input/LayerMask.h"

#include <limits>
#include <string_view>

namespace engine {

class BoxCollider2D;
class SceneObject;

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vector2 point{};       // where the ray entered the box (the origin when it started inside)
    float distance = 0.0f; // world units from the origin

    [[nodiscard]] explicit operator bool() const { return collider != nullptr; }
    [[nodiscard]] SceneObject* GetSceneObject() const;
};

class Physics2D {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest active, enabled collider on a layer in the mask that the ray from origin
    // meets within distance. With a zero direction: the collider that contains the origin.
    // Equal distances (and every containing collider of a zero-direction cast) go to the one
    // drawn on top: the higher sorting order of an active, enabled SpriteRenderer on the same
    // object (an object without one is below every drawn one), then the later created collider.
    [[nodiscard]] static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                              uint32_t layerMask = LayerMask::Everything);
    [[nodiscard]] static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                                              std::string_view layerName);
};

} // namespace engine

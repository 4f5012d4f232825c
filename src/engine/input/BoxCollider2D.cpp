// Point and ray tests of a box in its object's local space.
#include "engine/input/BoxCollider2D.h"

#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void BoxCollider2D::OnEnable() { InputSystem::Current().Register(*this); }
void BoxCollider2D::OnDisable() { InputSystem::Current().Unregister(*this); }

bool BoxCollider2D::IsDegenerate() const {
    const Vector3 scale = GetTransform().GetLossyScale();
    return scale.x == 0.0f || scale.y == 0.0f || size.x <= 0.0f || size.y <= 0.0f;
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    if (IsDegenerate()) {
        return false;
    }
    const Vector3 local = GetTransform().InverseTransformPoint({worldPoint.x, worldPoint.y, 0.0f});
    return std::abs(local.x - offset.x) <= 0.5f * size.x && std::abs(local.y - offset.y) <= 0.5f * size.y;
}

std::optional<float> BoxCollider2D::IntersectRay(Vector2 origin, Vector2 unitDirection,
                                                 float maxDistance) const {
    if (IsDegenerate()) {
        return std::nullopt;
    }
    // The transform is affine, so a world ray origin + t * direction maps to a local ray with
    // the same t: the entry parameter found locally is the world distance.
    const Transform& transform = GetTransform();
    const Vector3 start = transform.InverseTransformPoint({origin.x, origin.y, 0.0f});
    const Vector3 ahead =
        transform.InverseTransformPoint({origin.x + unitDirection.x, origin.y + unitDirection.y, 0.0f});
    const float startAxis[2] = {start.x - offset.x, start.y - offset.y};
    const float stepAxis[2] = {ahead.x - start.x, ahead.y - start.y};
    const float half[2] = {0.5f * size.x, 0.5f * size.y};
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        if (stepAxis[axis] == 0.0f) {
            if (std::abs(startAxis[axis]) > half[axis]) {
                return std::nullopt; // parallel to this slab and outside it
            }
            continue;
        }
        float near = (-half[axis] - startAxis[axis]) / stepAxis[axis];
        float far = (half[axis] - startAxis[axis]) / stepAxis[axis];
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) {
            return std::nullopt;
        }
    }
    if (enter > maxDistance) {
        return std::nullopt;
    }
    return enter;
}

} // namespace engine

// Ray casts: nearest entry, ties and containing boxes settled by what is drawn on top.
#include "engine/input/Physics2D.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/input/InputSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <climits>
#include <cmath>
#include <tuple>

namespace engine {

SceneObject* RaycastHit2D::GetSceneObject() const {
    return collider != nullptr ? collider->GetSceneObject() : nullptr;
}

namespace {
// Larger is nearer the viewer.
std::tuple<bool, int, uint64_t> DrawRank(const BoxCollider2D& collider) {
    // Tuples compare from left to right: drawn beats not drawn, then the sorting order decides,
    // then the creation serial. Colliders that are not drawn share INT_MIN, so the serial settles
    // ties between them.
    const auto* renderer = collider.GetComponent<SpriteRenderer>();
    if (renderer != nullptr && renderer->IsActiveAndEnabled()) {
        return {true, renderer->sortingOrder, collider.CreationSerial()};
    }
    return {false, INT_MIN, collider.CreationSerial()};
}
} // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D best;
    const InputSystem* input = InputSystem::CurrentOrNull();
    // NaN needs its own test because NaN < 0 is false. Zero and infinity are both accepted
    // distances.
    if (input == nullptr || std::isnan(distance) || distance < 0.0f) {
        return best;
    }
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A zero, infinite or NaN length gives no usable direction, so the cast becomes a point test
    // at the origin and distance plays no part.
    const bool still = length == 0.0f || !std::isfinite(length);
    // Scaled to length 1 so that distances come out in world units: (3, 4) has length 5 and
    // becomes (0.6, 0.8).
    const Vector2 unit = still ? Vector2{} : Vector2{direction.x / length, direction.y / length};
    for (BoxCollider2D* collider : input->Colliders()) {
        if (!LayerMask::Contains(layerMask, collider->GetSceneObject()->GetLayer())) {
            continue;
        }
        float hitDistance = 0.0f;
        if (still) {
            if (!collider->OverlapPoint(origin)) {
                continue;
            }
        } else {
            const std::optional<float> entry = collider->IntersectRay(origin, unit, distance);
            if (!entry) {
                continue;
            }
            hitDistance = *entry;
        }
        // In a point test each hit has distance 0, so after the first one DrawRank alone decides:
        // sorting order 5 beats 2 whichever was registered first.
        const bool better = best.collider == nullptr || hitDistance < best.distance ||
                            (hitDistance == best.distance && DrawRank(*collider) > DrawRank(*best.collider));
        if (better) {
            best.collider = collider;
            best.distance = hitDistance;
            // For a point test unit is zero, which makes this the origin.
            best.point = origin + unit * hitDistance;
        }
    }
    return best;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                std::string_view layerName) {
    const int layer = LayerMask::NameToLayer(layerName);
    // A layer that gets no number yields an empty hit, which also avoids shifting by -1.
    return layer < 0 ? RaycastHit2D{}
                     : Raycast(origin, direction, distance, 1u << static_cast<unsigned>(layer));
}

} // namespace engine

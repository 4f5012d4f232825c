// Transform arithmetic: composing the parent chain and converting between local and world space.
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <cmath>
#include <numbers>

namespace engine {

// The parent is looked up through the owner on each call and never stored here, so reparenting the
// scene object needs no update in its transform.
Transform* Transform::GetParent() const {
    SceneObject* parent = _owner->GetParent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

// Builds the matrix that scales first, then rotates, then moves. With a rotation of 90 degrees and
// a scale of (2, 1), a is about 0 and c is 2, so the point (1, 0) lands at about (0, 2) before the
// position is added.
Transform::Affine Transform::LocalAffine() const {
    const float radians = _localRotationZ * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    Affine local;
    local.a = cosine * _localScale.x;
    local.b = -sine * _localScale.y;
    local.c = sine * _localScale.x;
    local.d = cosine * _localScale.y;
    local.tx = _localPosition.x;
    local.ty = _localPosition.y;
    local.tz = _localPosition.z;
    local.zScale = _localScale.z;
    return local;
}

// The result applies child first and parent second, so the arguments can't be swapped. The z axis
// is kept apart from the 2D matrix: a parent with tz 5 and zScale 2 puts a child at tz 3 at 5 + 2
// * 3 = 11.
Transform::Affine Transform::Compose(const Affine& parent, const Affine& child) {
    Affine result;
    result.a = parent.a * child.a + parent.b * child.c;
    result.b = parent.a * child.b + parent.b * child.d;
    result.c = parent.c * child.a + parent.d * child.c;
    result.d = parent.c * child.b + parent.d * child.d;
    result.tx = parent.a * child.tx + parent.b * child.ty + parent.tx;
    result.ty = parent.c * child.tx + parent.d * child.ty + parent.ty;
    result.tz = parent.tz + parent.zScale * child.tz;
    result.zScale = parent.zScale * child.zScale;
    return result;
}

// Recurses to the root and composes on the way back. Nothing is cached, so the setters have
// nothing to invalidate, but each call costs time in proportion to the depth of the chain.
Transform::Affine Transform::WorldAffine() const {
    const Transform* parent = GetParent();
    return parent != nullptr ? Compose(parent->WorldAffine(), LocalAffine()) : LocalAffine();
}

Vector3 Transform::Apply(const Affine& affine, Vector3 point) {
    return {affine.a * point.x + affine.b * point.y + affine.tx,
            affine.c * point.x + affine.d * point.y + affine.ty, affine.tz + affine.zScale * point.z};
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const { return Apply(WorldAffine(), localPoint); }

void Transform::TransformPoints(std::span<Vector3> points) const {
    const Affine world = WorldAffine();
    for (Vector3& point : points) {
        point = Apply(world, point);
    }
}

// Undoes Apply: takes off the translation, then multiplies by the inverse of the 2x2 matrix. For a
// world scale of (2, 4), no rotation and a position of (10, 0), the world point (14, 8) gives dx
// 4, dy 8 and determinant 8, hence the local point (2, 2).
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    const Affine world = WorldAffine();
    const float determinant = world.a * world.d - world.b * world.c;
    const float dx = worldPoint.x - world.tx;
    const float dy = worldPoint.y - world.ty;
    const float dz = worldPoint.z - world.tz;
    if (determinant == 0.0f) {
        // A zero scale maps every point to one: any local point would do, keep the offset.
        return {dx, dy, world.zScale != 0.0f ? dz / world.zScale : dz};
    }
    return {(world.d * dx - world.b * dy) / determinant, (-world.c * dx + world.a * dy) / determinant,
            world.zScale != 0.0f ? dz / world.zScale : dz};
}

// The local position is expressed in the parent's space, so the parent's matrix converts it; this
// transform's own rotation and scale play no part.
Vector3 Transform::GetPosition() const {
    const Transform* parent = GetParent();
    return parent != nullptr ? parent->TransformPoint(_localPosition) : _localPosition;
}

// Under a parent whose scale is zero on some axis the conversion can't be undone, so GetPosition
// may then return something other than the position set here.
void Transform::SetPosition(Vector3 worldPosition) {
    const Transform* parent = GetParent();
    _localPosition = parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
}

// Adds up the angles along the chain without wrapping them: 270 under a parent at 180 reads as
// 450.
float Transform::GetRotationZ() const {
    const Transform* parent = GetParent();
    return parent != nullptr ? parent->GetRotationZ() + _localRotationZ : _localRotationZ;
}

void Transform::SetRotationZ(float worldDegrees) {
    const Transform* parent = GetParent();
    _localRotationZ = parent != nullptr ? worldDegrees - parent->GetRotationZ() : worldDegrees;
}

Vector3 Transform::GetLossyScale() const {
    const Transform* parent = GetParent();
    if (parent == nullptr) {
        return _localScale;
    }
    const Vector3 parentScale = parent->GetLossyScale();
    return {parentScale.x * _localScale.x, parentScale.y * _localScale.y, parentScale.z * _localScale.z};
}

// The owner is left alone, so the copied values are read against this object's own parent and the
// world position may differ from the source's.
void Transform::CopyLocalFrom(const Transform& other) {
    _localPosition = other._localPosition;
    _localScale = other._localScale;
    _localRotationZ = other._localRotationZ;
}

} // namespace engine

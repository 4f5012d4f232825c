// Position, z rotation and scale of a scene object, local to its parent, with world conversions.
#pragma once

#include "engine/base/Vector.h"

#include <span>

namespace engine {

class SceneObject;

// The parent chain is the scene object's. World values compose parent transforms in 2D
// (x, y rotated and scaled; z offset by the parent's z, scaled by its z scale).
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneObject& GetSceneObject() const { return *_owner; }
    [[nodiscard]] Transform* GetParent() const;

    [[nodiscard]] Vector3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) { _localPosition = position; }
    [[nodiscard]] Vector3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }
    // Degrees about the view axis, counter-clockwise.
    [[nodiscard]] float GetLocalRotationZ() const { return _localRotationZ; }
    void SetLocalRotationZ(float degrees) { _localRotationZ = degrees; }

    [[nodiscard]] Vector3 GetPosition() const;
    void SetPosition(Vector3 worldPosition);
    [[nodiscard]] float GetRotationZ() const;
    void SetRotationZ(float worldDegrees);
    // Product of the local scales up the chain (exact without rotation, as near as a vector
    // can be with it).
    [[nodiscard]] Vector3 GetLossyScale() const;

    [[nodiscard]] Vector3 TransformPoint(Vector3 localPoint) const;
    // TransformPoint of every point, in place; the parent chain is composed once for all.
    void TransformPoints(std::span<Vector3> points) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 worldPoint) const;

    // Copies the local values of another transform (used by Instantiate).
    void CopyLocalFrom(const Transform& other);

private:
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1; // [a b; c d] acting on (x, y)
        float tx = 0, ty = 0;
        float tz = 0, zScale = 1;
    };
    [[nodiscard]] Affine WorldAffine() const;
    [[nodiscard]] Affine LocalAffine() const;
    static Affine Compose(const Affine& parent, const Affine& child);
    [[nodiscard]] static Vector3 Apply(const Affine& affine, Vector3 point);

    SceneObject* _owner;
    Vector3 _localPosition{};
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    float _localRotationZ = 0.0f;
};

} // namespace engine

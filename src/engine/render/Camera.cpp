// Orthographic camera conversions between output pixels (y down) and world units (y up).
#include "engine/render/Camera.h"

#include "engine/render/Graphics.h"

namespace engine {

// Maps points between output pixels and world units for a camera that keeps itself registered with
// the drawing server while enabled. Both directions rest on one factor, world units per pixel,
// taken from orthographicSize and the output height, so pixels are square and the width just sets
// where the centre lies. The renderer passes in a size it has already asked for; the other
// conversions look it up through pixelSize.
void Camera::OnEnable() { Graphics::Current().Register(*this); }
void Camera::OnDisable() { Graphics::Current().Unregister(*this); }

Camera* Camera::main() {
    const Graphics* graphics = Graphics::CurrentOrNull();
    if (graphics == nullptr) {
        return nullptr;
    }
    Camera* first = nullptr;
    for (Camera* camera : graphics->Cameras()) {
        // The registry is in registration order, which changes when a camera is disabled and
        // enabled again; comparing serials keeps the choice stable.
        if (first == nullptr || camera->CreationSerial() < first->CreationSerial()) {
            first = camera;
        }
    }
    return first;
}

PixelSize Camera::pixelSize() const {
    const SceneObject* object = GetSceneObject();
    return object != nullptr ? Graphics::Current().GetScreenSize() : Graphics::DefaultScreenSize;
}

float Camera::aspect() const {
    const PixelSize size = pixelSize();
    return size.height > 0 ? static_cast<float>(size.width) / static_cast<float>(size.height) : 1.0f;
}

float Camera::WorldUnitsPerPixel() const { return UnitsPerPixel(pixelSize()); }

float Camera::UnitsPerPixel(PixelSize size) const {
    return size.height > 0 ? 2.0f * orthographicSize / static_cast<float>(size.height) : 0.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    const PixelSize size = pixelSize();
    const float unit = WorldUnitsPerPixel();
    const Vector3 eye = GetTransform().GetPosition();
    // Offsets are taken from the output's centre. At 540 x 960 with orthographicSize 5 a pixel is
    // 10 / 960 units, so pixel (0, 0) gives eye.x - 2.8125 and eye.y + 5.
    return {eye.x + (screenPoint.x - 0.5f * static_cast<float>(size.width)) * unit,
            eye.y - (screenPoint.y - 0.5f * static_cast<float>(size.height)) * unit, eye.z + screenPoint.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    return WorldToScreenPoint(worldPoint, pixelSize());
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint, PixelSize size) const {
    const float unit = UnitsPerPixel(size);
    const Vector3 eye = GetTransform().GetPosition();
    // A zero orthographicSize or height leaves no factor to divide by; the depth is still
    // returned.
    if (unit <= 0.0f) {
        return {0.0f, 0.0f, worldPoint.z - eye.z};
    }
    return {0.5f * static_cast<float>(size.width) + (worldPoint.x - eye.x) / unit,
            0.5f * static_cast<float>(size.height) - (worldPoint.y - eye.y) / unit, worldPoint.z - eye.z};
}

Vector2 Camera::ScreenToWorld2D(Vector2 screenPoint) const {
    const Vector3 world = ScreenToWorldPoint(Vector3{screenPoint.x, screenPoint.y, 0.0f});
    return {world.x, world.y};
}

Vector2 Camera::WorldToScreen2D(Vector2 worldPoint) const {
    const Vector3 screen = WorldToScreenPoint(Vector3{worldPoint.x, worldPoint.y, 0.0f});
    return {screen.x, screen.y};
}

} // namespace engine

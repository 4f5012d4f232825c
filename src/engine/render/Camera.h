// The orthographic camera: what part of the world the screen shows, and conversions both ways.
#pragma once

#include "engine/base/CreationOrder.h"
#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// Looks along the view axis from its object's world position (x, y; rotation is not used).
// The visible height is 2 x orthographicSize world units; the visible width follows from the
// output's aspect (width over height).
//
// Screen points are output pixels, origin at the TOP LEFT, y growing DOWN (as Input and the
// drawing back end give them); world y grows UP. So the screen's top edge is the world's
// camera y + orthographicSize. A screen point's z is a depth in front of the camera: the world
// z is the camera's z plus it, and back again.
class Camera : public Behaviour<Camera> {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f}; // the clear colour of frames drawn through it

    // The first active and enabled camera, in creation order; nullptr when there is none.
    [[nodiscard]] static Camera* main();

    // Width over height of the output (the back end's, or the default screen's).
    [[nodiscard]] float aspect() const;
    [[nodiscard]] PixelSize pixelSize() const;
    // World units per output pixel.
    [[nodiscard]] float WorldUnitsPerPixel() const;

    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    // The same for an output of the given size (the renderer asks for the size once a frame).
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 worldPoint, PixelSize screen) const;
    // The same in the plane, x and y only.
    [[nodiscard]] Vector2 ScreenToWorld2D(Vector2 screenPoint) const;
    [[nodiscard]] Vector2 WorldToScreen2D(Vector2 worldPoint) const;

    [[nodiscard]] uint64_t CreationSerial() const { return _order.Serial(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] float UnitsPerPixel(PixelSize size) const;

    CreationOrder _order;
};

} // namespace engine

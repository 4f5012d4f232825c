// A screen-space interface canvas: scales a reference resolution to the screen and is the root
// of the layout rectangles, images and labels drawn over the world.
#pragma once

#include "engine/base/CreationOrder.h"
#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"
#include "engine/render/RectTransform.h"

namespace engine {

enum class CanvasScaleMode {
    ConstantPixelSize,   // one canvas unit is scaleFactor output pixels
    ScaleWithScreenSize, // the reference resolution is fitted to the screen
};

// Drawn over the world, covering the whole output. Canvas units are y up from the bottom
// left; screen pixels are y down from the top left (CanvasToScreen / ScreenToCanvas convert).
// With ScaleWithScreenSize the scale is the geometric blend of width and height ratios:
//   scale = (screenW / refW)^(1 - match) x (screenH / refH)^match
// so match 0 fits the reference width, 1 the reference height. Root canvases draw in
// sortingOrder, then creation order; a canvas under another canvas is part of its parent.
class Canvas : public Behaviour<Canvas> {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f; // for ConstantPixelSize
    int sortingOrder = 0;

    // Output pixels per canvas unit now.
    [[nodiscard]] float GetScaleFactor() const;
    // The canvas size in canvas units (the screen divided by the scale).
    [[nodiscard]] Vector2 GetSize() const;
    [[nodiscard]] UIFrame RootFrame() const;
    [[nodiscard]] Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    [[nodiscard]] Vector2 ScreenToCanvas(Vector2 screenPoint) const;
    // No canvas on any ancestor.
    [[nodiscard]] bool IsRootCanvas() const;

    [[nodiscard]] uint64_t CreationSerial() const { return _order.Serial(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] Vector2 ScreenPixels() const;

    CreationOrder _order;
};

} // namespace engine

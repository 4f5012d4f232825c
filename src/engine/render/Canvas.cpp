// Canvas scaling and the conversions between canvas units and output pixels.
#include "engine/render/Canvas.h"

#include "engine/render/Graphics.h"

#include <cmath>

namespace engine {

// Turns the output size into a canvas scale and converts points between canvas units and output
// pixels with it. GetScaleFactor is the base: GetSize, and through it RootFrame, divide the screen
// by it, and the two point conversions apply it and flip y. Nothing is cached, so a resized output
// or a changed field takes effect at the next call.
void Canvas::OnEnable() { Graphics::Current().Register(*this); }
void Canvas::OnDisable() { Graphics::Current().Unregister(*this); }

Vector2 Canvas::ScreenPixels() const {
    const PixelSize size =
        GetSceneObject() != nullptr ? Graphics::Current().GetScreenSize() : Graphics::DefaultScreenSize;
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

float Canvas::GetScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    }
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const Vector2 screen = ScreenPixels();
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log2 makes doubling and halving cancel out. With reference 1080 x 1920, screen
    // 1080 x 960 and match 0.5 the logs are 0 and -1, so the scale is 2^-0.5, about 0.71.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::GetSize() const {
    const Vector2 screen = ScreenPixels();
    const float scale = GetScaleFactor();
    return {screen.x / scale, screen.y / scale};
}

UIFrame Canvas::RootFrame() const {
    const Vector2 size = GetSize();
    UIFrame frame;
    frame.local = {0.0f, 0.0f, size.x, size.y};
    return frame;
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    const float scale = GetScaleFactor();
    return {canvasPoint.x * scale, ScreenPixels().y - canvasPoint.y * scale};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const {
    const float scale = GetScaleFactor();
    return {screenPoint.x / scale, (ScreenPixels().y - screenPoint.y) / scale};
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the object's own canvas does not count.
    for (const SceneObject* above = GetSceneObject()->GetParent(); above != nullptr;
         above = above->GetParent()) {
        if (above->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace engine

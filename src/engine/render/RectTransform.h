// Layout rectangle of an interface element: anchors in its parent's rectangle, pivot, size
// and position; and the frame arithmetic that places elements on their canvas.
#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"

#include <optional>

namespace engine {

class Canvas;

// A rectangle in canvas units, y UP, (x, y) its bottom left.
struct UIRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    constexpr bool operator==(const UIRect&) const = default;
};

// Where an element sits on its canvas: its local rectangle (relative to its pivot) and the
// map from local units to canvas units (origin + scale x local; no rotation).
struct UIFrame {
    Vector2 origin{};
    Vector2 scale{1.0f, 1.0f};
    UIRect local{};

    [[nodiscard]] Vector2 ToCanvas(Vector2 localPoint) const {
        return {origin.x + scale.x * localPoint.x, origin.y + scale.y * localPoint.y};
    }
    // The local rectangle in canvas units (a negative scale mirrors it; the result is upright).
    [[nodiscard]] UIRect CanvasRect() const;
};

// Canvas units are y up with the origin at the canvas's bottom left. An element's rectangle:
//   anchor box = the parent's rectangle's points at anchorMin and anchorMax (0..1 each way)
//   size       = anchor box size + sizeDelta
//   pivot      = anchor box point at `pivot` + anchoredPosition
// The object's Transform local scale applies about the pivot (and to everything below); its
// local position and rotation are not used for interface elements. An object under a canvas
// without a RectTransform fills its parent's rectangle.
class RectTransform : public Behaviour<RectTransform> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition{};

    // Anchors from (0, 0) to (1, 1), no size change: the element covers its parent.
    void StretchToParent();

    // The child's frame given its parent's frame (child may lack a RectTransform).
    [[nodiscard]] static UIFrame ChildFrame(const UIFrame& parent, const SceneObject& child);
    // The frame of any object under a canvas, resolved up to its root canvas; nullopt when no
    // active canvas is above it.
    [[nodiscard]] static std::optional<UIFrame> ResolveFrame(const SceneObject& object);

    // Local rectangle relative to the pivot (the size the layout gives it).
    [[nodiscard]] UIRect GetRect() const;
    // Rectangle in canvas units; an empty rectangle when not under a canvas.
    [[nodiscard]] UIRect GetCanvasRect() const;
};

} // namespace engine

// Layout arithmetic: anchors, pivot, size and position resolved down the canvas tree.
#include "engine/render/RectTransform.h"

#include "engine/render/Canvas.h"

#include <algorithm>

namespace engine {

// Places interface elements on their canvas by turning a parent's frame into a child's.
// ResolveFrame climbs to the root canvas and applies ChildFrame on the way back down; GetRect and
// GetCanvasRect read the result. The renderer calls ChildFrame itself as it walks down the tree,
// so drawing and queries agree on the placement. ResolveFrame caches nothing, and its cost grows
// with the object's depth.
UIRect UIFrame::CanvasRect() const {
    const Vector2 a = ToCanvas({local.x, local.y});
    const Vector2 b = ToCanvas({local.x + local.width, local.y + local.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
}

UIFrame RectTransform::ChildFrame(const UIFrame& parent, const SceneObject& child) {
    const Vector3 scale = child.GetTransform().GetLocalScale();
    UIFrame frame;
    frame.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
    const auto* layout = child.GetComponent<RectTransform>();
    if (layout == nullptr) {
        // Without a layout the child shares the parent's pivot point and rectangle; its own scale
        // still applies, about that point.
        frame.origin = parent.origin;
        frame.local = parent.local;
        return frame;
    }
    const UIRect& box = parent.local;
    const Vector2 low{box.x + box.width * layout->anchorMin.x, box.y + box.height * layout->anchorMin.y};
    const Vector2 high{box.x + box.width * layout->anchorMax.x, box.y + box.height * layout->anchorMax.y};
    const Vector2 size{high.x - low.x + layout->sizeDelta.x, high.y - low.y + layout->sizeDelta.y};
    // With default fields in a 1080 x 1920 root, low and high are both (540, 960), so the origin
    // is (540, 960) and local is (-50, -50, 100, 100).
    const Vector2 pivotPoint{low.x + (high.x - low.x) * layout->pivot.x + layout->anchoredPosition.x,
                             low.y + (high.y - low.y) * layout->pivot.y + layout->anchoredPosition.y};
    // The parent's scale moves this point but the child's own does not, so the child grows about
    // its pivot.
    frame.origin = parent.ToCanvas(pivotPoint);
    frame.local = {-layout->pivot.x * size.x, -layout->pivot.y * size.y, size.x, size.y};
    return frame;
}

std::optional<UIFrame> RectTransform::ResolveFrame(const SceneObject& object) {
    const auto* canvas = object.GetComponent<Canvas>();
    if (canvas != nullptr && canvas->IsRootCanvas()) {
        return canvas->RootFrame();
    }
    const SceneObject* parent = object.GetParent();
    if (parent == nullptr) {
        return std::nullopt;
    }
    const std::optional<UIFrame> parentFrame = ResolveFrame(*parent);
    if (!parentFrame) {
        return std::nullopt;
    }
    return ChildFrame(*parentFrame, object);
}

UIRect RectTransform::GetRect() const {
    const std::optional<UIFrame> frame = ResolveFrame(*GetSceneObject());
    return frame ? frame->local : UIRect{};
}

UIRect RectTransform::GetCanvasRect() const {
    const std::optional<UIFrame> frame = ResolveFrame(*GetSceneObject());
    return frame ? frame->CanvasRect() : UIRect{};
}

} // namespace engine

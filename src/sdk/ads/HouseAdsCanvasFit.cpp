// The house advertisements' canvas fitted inside the screen.
#include "sdk/ads/HouseAdsCanvasFit.h"

#include "engine/render/Canvas.h"

namespace sdk::ads {

void HouseAdsCanvasFit::Fit() {
    auto* canvas = GetComponent<engine::Canvas>();
    if (canvas == nullptr || canvas->referenceResolution.x <= 0.0f || canvas->referenceResolution.y <= 0.0f) {
        return;
    }
    // The canvas size has the screen's shape whatever the scale; a minimised window has none.
    const engine::Vector2 size = canvas->GetSize();
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    const float referenceAspect = canvas->referenceResolution.x / canvas->referenceResolution.y;
    canvas->matchWidthOrHeight = size.x / size.y < referenceAspect ? 0.0f : 1.0f;
}

} // namespace sdk::ads

// The focus ring's bars, placed and scaled around a rectangle.
#include "view/FocusRing.h"

#include "common/Extension.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <string>

// Looks up the four bars by name once, then moves and scales them around each rectangle it is
// given. Showing and hiding switch the whole object on and off, and the last rectangle stays
// stored while hidden.
void FocusRing::Awake() { FindBars(); }

void FocusRing::FindBars() {
    if (_found) {
        return;
    }
    // Set before the search, so a bar not found now stays null and is skipped by Show, not
    // searched for again.
    _found = true;
    for (size_t i = 0; i < BarNames.size(); ++i) {
        _bars[i] = Extension::FindInChildren(*GetSceneObject(), std::string(BarNames[i]));
    }
}

void FocusRing::Show(engine::Vector2 center, engine::Vector2 size) {
    FindBars();
    _center = center;
    _size = size;
    const float width = size.x + 2.0f * (Margin + Thickness);
    const float height = size.y + 2.0f * (Margin + Thickness);
    // Offsets reach the bars' centre lines: for a size of 1, width is 1.3 and dx 0.605, so the
    // inner edge lies at 0.56, Margin beyond the block.
    const float dx = (width - Thickness) / 2.0f;
    const float dy = (height - Thickness) / 2.0f;
    // Top, bottom, left, right: centre offsets and sizes.
    const std::array<engine::Vector2, 4> offsets{{{0.0f, dy}, {0.0f, -dy}, {-dx, 0.0f}, {dx, 0.0f}}};
    const std::array<engine::Vector2, 4> sizes{
        {{width, Thickness}, {width, Thickness}, {Thickness, height}, {Thickness, height}}};
    GetSceneObject()->SetActive(true);
    for (size_t i = 0; i < _bars.size(); ++i) {
        engine::SceneObject* bar = _bars[i].Get();
        if (bar == nullptr) {
            continue;
        }
        const auto* look = bar->GetComponent<engine::SpriteRenderer>();
        const engine::Vector2 unit =
            look != nullptr && look->sprite ? look->sprite->GetWorldSize() : engine::Vector2{1.0f, 1.0f};
        bar->GetTransform().SetPosition({center.x + offsets[i].x, center.y + offsets[i].y, 0.0f});
        // Wanted size over the sprite's own size; the floor prevents a division by zero.
        bar->GetTransform().SetLocalScale(
            {sizes[i].x / std::max(unit.x, 1e-6f), sizes[i].y / std::max(unit.y, 1e-6f), 1.0f});
    }
}

void FocusRing::Hide() { GetSceneObject()->SetActive(false); }

bool FocusRing::IsShown() const { return GetSceneObject()->ActiveSelf(); }

// Draws a sprite in the world at its object's transform, tinted, in sort order.
#pragma once

#include "engine/base/CreationOrder.h"
#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace engine {

// Drawn by the renderer under Camera::main while active and enabled, ordered by sortingOrder
// (higher is drawn later, on top), then by creation (later on top). A renderer without a
// sprite, or with alpha 0, draws nothing.
class SpriteRenderer : public Behaviour<SpriteRenderer> {
public:
    SpritePtr sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // Set by the scene data on what does not move (backdrop, board): the static renderers drawn
    // first are drawn once into the back end's cached layer and that picture is reused until the
    // screen or one of them changes.
    bool isStatic = false;

    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr shown, int order = 0) : sprite(std::move(shown)), sortingOrder(order) {}

    [[nodiscard]] uint64_t CreationSerial() const { return _order.Serial(); }
    // Whether a should be drawn before b.
    [[nodiscard]] static bool DrawsBefore(const SpriteRenderer& a, const SpriteRenderer& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.CreationSerial() < b.CreationSerial();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CreationOrder _order;
};

} // namespace engine

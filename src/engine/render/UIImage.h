// An interface image: a sprite (or a plain colour) stretched over its layout rectangle, with an
// optional horizontal fill for bars. Named UIImage because engine::Image is the pixel buffer.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ImageType {
    Simple, // the whole sprite over the whole rectangle
    Filled, // only fillAmount of it, from the fill origin
};

enum class FillOrigin { Left, Right };

// Without a sprite the rectangle is drawn in the plain colour.
class UIImage : public Behaviour<UIImage, Graphic> {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;

    UIImage() = default;
    explicit UIImage(SpritePtr shown, Color tint = {1.0f, 1.0f, 1.0f, 1.0f}) : sprite(std::move(shown)) {
        color = tint;
    }

    // 0..1 (values outside are clamped); used when type is Filled.
    [[nodiscard]] float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1.0f;
};

} // namespace engine

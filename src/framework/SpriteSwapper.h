// Shows an on or off picture on a button: the music and sound-effect switches.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/render/UIImage.h"

class SpriteSwapper final : public engine::Behaviour<SpriteSwapper> {
public:
    engine::SpritePtr enabledSprite;
    engine::SpritePtr disabledSprite;
    // The image of its own object.
    engine::Handle<engine::UIImage> image;

    SpriteSwapper() = default;
    SpriteSwapper(engine::SpritePtr enabled, engine::SpritePtr disabled)
        : enabledSprite(std::move(enabled)), disabledSprite(std::move(disabled)) {}

    void SetEnabled(bool spriteEnabled);
    // The disabled picture if the enabled one shows; the enabled one in every other case.
    void SwapSprite();

protected:
    void Awake() override { image = GetComponent<engine::UIImage>(); }

private:
    [[nodiscard]] engine::UIImage* Image();
};

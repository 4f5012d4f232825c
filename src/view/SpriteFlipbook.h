// Cycles its object's sprite through a few frames at a fixed rate while active: the flicker
// of a block's electric effect.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

#include <cstddef>
#include <vector>

class SpriteFlipbook final : public engine::Behaviour<SpriteFlipbook> {
public:
    std::vector<engine::SpritePtr> frames;
    float frameSeconds = 0.06f; // scaled time each frame shows

    SpriteFlipbook() = default;
    SpriteFlipbook(std::vector<engine::SpritePtr> shown, float seconds)
        : frames(std::move(shown)), frameSeconds(seconds) {}

    [[nodiscard]] std::size_t CurrentFrame() const { return _current; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show();

    std::size_t _current = 0;
    float _elapsed = 0.0f;
};

// The flipbook's frame stepping.
#include "view/SpriteFlipbook.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

// Steps the sprite through its frames by accumulated time and starts again from the first frame on
// each enable.
void SpriteFlipbook::OnEnable() {
    _current = 0;
    _elapsed = 0.0f;
    Show();
}

void SpriteFlipbook::Update() {
    if (frames.empty() || frameSeconds <= 0.0f) {
        return;
    }
    _elapsed += engine::Time::deltaTime();
    // The remainder is kept: with 0.06 s frames, a 0.15 s update advances two frames and leaves
    // 0.03 s.
    while (_elapsed >= frameSeconds) {
        _elapsed -= frameSeconds;
        _current = (_current + 1) % frames.size();
        Show();
    }
}

void SpriteFlipbook::Show() {
    if (frames.empty()) {
        return;
    }
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
        renderer->sprite = frames[_current];
    }
}

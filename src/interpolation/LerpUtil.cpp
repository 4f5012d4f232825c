// The interpolation routines: one shared stepping rule, the values each applies.
#include "interpolation/LerpUtil.h"

#include "audio/SoundManager.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// NaN passes through, since both comparisons in std::clamp are false for it; CountedValue
// therefore has to deal with it before its cast.
[[nodiscard]] float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Progress is limited here, so a stepping loop may overshoot: at progress 1.2 the result is the
// value for 1. Rounding in from + (to - from) can still miss the target slightly, so the routines
// write the end value themselves after their loops.
[[nodiscard]] float Lerp(float from, float to, float progress) {
    return from + (to - from) * Clamp01(progress);
}

[[nodiscard]] engine::Vector2 Lerp(engine::Vector2 from, engine::Vector2 to, float progress) {
    return {Lerp(from.x, to.x, progress), Lerp(from.y, to.y, progress)};
}

void Place(engine::Transform& transform, engine::Vector2 position) {
    transform.SetPosition({position.x, position.y, 0.0f});
}

// Writes the caller's whole colour, so a change made elsewhere to the sprite's red, green or blue
// during a fade is overwritten at the next step. Without a renderer nothing is written, and the
// fade's timing and callback go on as usual.
void SetAlpha(engine::SpriteRenderer* renderer, engine::Color color, float alpha) {
    if (renderer != nullptr) {
        color.a = alpha;
        renderer->color = color;
    }
}

[[nodiscard]] engine::Color ColorOf(const engine::SpriteRenderer* renderer) {
    return renderer != nullptr ? renderer->color : engine::Color{};
}

void WriteNumber(engine::Text& label, int64_t value, const std::string& suffix) {
    label.text = std::to_string(value);
    label.text += suffix;
}

} // namespace

// Counting from 0 to 1001 at progress 0.5 gives 500.5, returned as 500. Single precision holds
// every integer only up to 2^24, so 16777217 becomes 16777216; a caller that needs the exact end
// value must write it directly.
int32_t LerpUtil::CountedValue(int64_t oldValue, int64_t newValue, float progress) {
    const float value = Lerp(static_cast<float>(oldValue), static_cast<float>(newValue), progress);
    // A float past the 32-bit range has no integer part in it; the label shows the nearest end
    // rather than whatever an out-of-range conversion would make of it.
    constexpr float Largest = 2147483520.0f; // the largest float below 2^31
    // Both tests are negated comparisons so that NaN, which fails every comparison, leaves here
    // with the minimum instead of reaching the cast, where its conversion would be undefined.
    if (!(value > -Largest)) {
        return std::numeric_limits<int32_t>::min();
    }
    if (!(value < Largest)) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

// Progress grows by frame time times speed: with 0.2 s frames and speed 2 it runs 0.4, 0.8, 1.2.
// The third step already lands on the target through the limit in Lerp, and the loop is left one
// frame later, when the final position is set and the callback runs.
engine::Routine LerpUtil::InterpolatePositions(engine::Transform& transform, engine::Vector2 fromPosition,
                                               engine::Vector2 toPosition, float speed, Callback<> callback) {
    // The reference parameter is used only here, before the first wait. Later steps go through the
    // handle, because the object may be destroyed between two frames.
    const engine::Handle<engine::SceneObject> moved(&transform.GetSceneObject());
    float progress = 0.0f;
    while (progress <= 1.0f) {
        if (!moved) {
            co_return;
        }
        progress += engine::Time::deltaTime() * speed;
        Place(moved->GetTransform(), Lerp(fromPosition, toPosition, progress));
        co_await engine::NextFrame{};
    }
    // Tested again because the object may have gone during the last wait. The callback is then
    // skipped, unlike in the text and slider routines, which call it even when their target is
    // gone.
    if (!moved) {
        co_return;
    }
    Place(moved->GetTransform(), toPosition);
    callback();
    co_await engine::NextFrame{};
}

// At time 0.25 the factor is 4 * (0.25 - 0.0625) = 0.75, so the object moves fast near
// fromPosition and slows towards toPosition. There is no callback, as the loop has no end of its
// own while the object lives.
engine::Routine LerpUtil::InterpolatePositionsPingpong(engine::Transform& transform,
                                                       engine::Vector2 fromPosition,
                                                       engine::Vector2 toPosition, float speed) {
    const engine::Handle<engine::SceneObject> moved(&transform.GetSceneObject());
    float time = 0.0f;
    while (moved) {
        time = Clamp01(time + engine::Time::deltaTime() * speed);
        // 4 (t - t^2) rises from 0 to 1 at t = 0.5 and falls back to 0 at t = 1.
        Place(moved->GetTransform(), Lerp(fromPosition, toPosition, 4.0f * (time - time * time)));
        // The exact comparison works because Clamp01 returns 1.0f itself once the sum reaches or
        // passes 1. What the last frame overshot is dropped, so each swing starts from 0.
        if (time == 1.0f) {
            time = 0.0f;
        }
        co_await engine::NextFrame{};
    }
}

// The two sprites are handled independently: if one is missing, SetAlpha passes over it while the
// other goes on, and the callback still runs. Alphas come from progress alone, so at 0.3 they are
// 0.7 and 0.3 whatever the sprites had before.
engine::Routine LerpUtil::TransformColor(engine::SceneObject& transformingObject,
                                         engine::SceneObject& transformedObject, float speed,
                                         Callback<> callback) {
    const engine::Handle<engine::SpriteRenderer> fading(
        transformingObject.GetComponent<engine::SpriteRenderer>());
    const engine::Handle<engine::SpriteRenderer> showing(
        transformedObject.GetComponent<engine::SpriteRenderer>());
    const engine::Color fadingColor = ColorOf(fading.Get());
    const engine::Color showingColor = ColorOf(showing.Get());
    float progress = 0.0f;
    while (progress <= 1.0f) {
        progress += engine::Time::deltaTime() * speed;
        // Not limited: for one frame the alphas may pass 0 and 1 a little before the final values.
        SetAlpha(fading.Get(), fadingColor, 1.0f - progress);
        SetAlpha(showing.Get(), showingColor, progress);
        co_await engine::NextFrame{};
    }
    // The loop leaves with progress above 1, so the alphas must be brought back to exactly 0 and 1
    // before the callback sees them.
    SetAlpha(fading.Get(), fadingColor, 0.0f);
    SetAlpha(showing.Get(), showingColor, 1.0f);
    callback();
    co_await engine::NextFrame{};
}

engine::Routine LerpUtil::FadeToDisappear(engine::SceneObject& disappearedObject, float speed,
                                          Callback<> callback) {
    const engine::Handle<engine::SpriteRenderer> fading(
        disappearedObject.GetComponent<engine::SpriteRenderer>());
    const engine::Color color = ColorOf(fading.Get());
    float progress = 0.0f;
    while (progress <= 1.0f) {
        progress += engine::Time::deltaTime() * speed;
        SetAlpha(fading.Get(), color, 1.0f - progress);
        co_await engine::NextFrame{};
    }
    SetAlpha(fading.Get(), color, 0.0f);
    callback();
    co_await engine::NextFrame{};
}

// The suffix is taken by value so that the coroutine owns its copy across frames; a reference
// could outlive the caller's string.
engine::Routine LerpUtil::TransformText(engine::Text& inputText, int64_t oldValue, int64_t newValue,
                                        std::string suffix, float speed, Callback<> callback) {
    const engine::Handle<engine::Text> label(&inputText);
    float progress = 0.0f;
    while (progress <= 1.0f) {
        progress += engine::Time::deltaTime() * speed;
        if (label) {
            WriteNumber(*label, CountedValue(oldValue, newValue, progress), suffix);
        }
        co_await engine::NextFrame{};
    }
    // Writes the 64-bit value without CountedValue, so the final digits are exact. Counting to
    // 3000000000, the last steps show 2147483647 and this line then shows the full number.
    if (label) {
        WriteNumber(*label, newValue, suffix);
    }
    callback();
    co_await engine::NextFrame{};
}

engine::Routine LerpUtil::TransformSlider(engine::UIImage& inputSlider, float oldValue, float newValue,
                                          float speed, Callback<> callback) {
    const engine::Handle<engine::UIImage> bar(&inputSlider);
    float progress = 0.0f;
    while (progress <= 1.0f) {
        progress += engine::Time::deltaTime() * speed;
        if (bar) {
            bar->SetFillAmount(Lerp(oldValue, newValue, progress));
        }
        co_await engine::NextFrame{};
    }
    if (bar) {
        bar->SetFillAmount(newValue);
    }
    callback();
    co_await engine::NextFrame{};
}

// With duration 1, playDelayTime 0.5 and frames of 0.25 s, the clip plays at once, in the second
// step and in the fourth; the sixth step finds 1.25 elapsed and calls back.
engine::Routine LerpUtil::PlaySFXMusicInDuration(engine::AudioClipPtr sxfClip, float duration,
                                                 float playDelayTime, Callback<> callback) {
    SoundManager::Instance().PlaySound(sxfClip, 1.0f);
    float elapsed = 0.0f;
    float sinceLast = 0.0f;
    while (true) {
        if (elapsed > duration) {
            callback();
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        sinceLast += engine::Time::deltaTime();
        if (sinceLast >= playDelayTime) {
            SoundManager::Instance().PlaySound(sxfClip, 1.0f);
            // Restarting from 0 drops the excess over playDelayTime, so gaps are rounded up to
            // whole frames, and one long frame plays the clip once, not several times.
            sinceLast = 0.0f;
        }
        co_await engine::NextFrame{};
    }
}

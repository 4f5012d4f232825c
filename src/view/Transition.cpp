// The fading scene change.
#include "view/Transition.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void SetAlpha(engine::UIImage* image, float alpha) {
    if (image != nullptr) {
        image->color.a = std::clamp(alpha, 0.0f, 1.0f);
    }
}

} // namespace

void Transition::LoadLevel(const std::string& sceneName, float duration, engine::Color fadeColor) {
    if (IsRunning()) {
        return;
    }
    // Refused here rather than at the end of the fade, where the load would fail with the
    // screen covered.
    if (!engine::World::Current().GetScenes().IsRegistered(sceneName)) {
        std::fprintf(stderr, "Transition: no scene named \"%s\" is registered\n", sceneName.c_str());
        return;
    }
    engine::SceneObject* object = engine::SceneObject::Create("Transition");
    Transition* transition = object->AddComponent<Transition>();
    transition->StartRoutine(transition->RunFading(sceneName, std::max(duration, 0.0f), fadeColor));
    // Under the canvas, so it survives the load too; the overlay stays its first child.
    object->SetParent(transitionCanvas.Get(), false);
}

void Transition::Awake() {
    engine::SceneObject* canvasObject = engine::SceneObject::Create("TransitionCanvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = CanvasSortingOrder;
    canvasObject->DontDestroyOnLoad();
    transitionCanvas = canvasObject;
}

engine::Routine Transition::RunFading(std::string sceneName, float duration, engine::Color fadeColor) {
    // The overlay: a one-pixel texture of the colour, shown at alpha 0 to begin with.
    auto texture = std::make_shared<const engine::Image>(
        1, 1,
        engine::Rgba8{ToByte(fadeColor.r), ToByte(fadeColor.g), ToByte(fadeColor.b), ToByte(fadeColor.a)});
    engine::SceneObject* overlayObject = engine::SceneObject::Create("Overlay", transitionCanvas.Get());
    overlayObject->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Stretched rather than given the canvas's size once, so it still covers the screen when the
    // window changes size during the fade.
    overlayObject->AddComponent<engine::RectTransform>()->StretchToParent();
    _overlay = overlayObject->AddComponent<engine::UIImage>(engine::Sprite::Create(texture, 1.0f, "Overlay"),
                                                            engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    float t = 0.0f;
    const float half = duration * 0.5f;
    co_await engine::EndOfFrame{};

    // Fade in: the old scene goes under the colour.
    while (t < half) {
        t += engine::Time::deltaTime();
        SetAlpha(_overlay.Get(), t / half);
        co_await engine::EndOfFrame{};
    }
    SetAlpha(_overlay.Get(), 1.0f);
    // One frame drawn fully covered before the load, so the switch never shows.
    co_await engine::EndOfFrame{};

    // Carried out at the end of this frame, replacing the current scene.
    engine::SceneManager::LoadScene(sceneName);
    t = 0.0f;

    // Fade out: the new scene comes out from under the colour.
    while (t < half) {
        t += engine::Time::deltaTime();
        SetAlpha(_overlay.Get(), 1.0f - t / half);
        co_await engine::EndOfFrame{};
    }
    SetAlpha(_overlay.Get(), 0.0f);
    // With the overlay and this object under it; the routine ends with its component.
    if (engine::SceneObject* canvas = transitionCanvas.Get()) {
        canvas->Destroy();
    }
}

// The pop-up stacks, the darkening panels and their fades.
#include "framework/BaseScene.h"

#include "engine/core/Time.h"
#include "engine/render/RectTransform.h"

#include <algorithm>

// Finds or makes the pop-up object registered for a class, opens it over an optional darkening
// panel, and takes both away again on closing. An open passes through PopupObject, CanOpen and
// ShowPopup, after which the header's routine pushes the pop-up on currentPopups. Closing pops
// both stacks and leaves the panel to FadeOut, whose completion callback destroys it. Pop-ups and
// panels are held by handles, which are checked again wherever time may have passed.
engine::SceneObject* BaseScene::PopupObject(std::type_index type) {
    const auto entry = _popups.find(type);
    if (entry == _popups.end()) {
        return nullptr;
    }
    PopupEntry& popup = entry->second;
    // Also true once a made pop-up has been destroyed: a template entry then makes a new one,
    // while an entry set by SetPopup has no template and yields null.
    if (!popup.popUp) {
        const engine::SceneObject* popUpTemplate = popup.popUpTemplate.Get();
        engine::SceneObject* parent = popup.parent.Get();
        if (popUpTemplate == nullptr || parent == nullptr) {
            return nullptr;
        }
        engine::SceneObject* made = engine::Instantiate(*popUpTemplate, parent);
        made->SetActive(false); // closed until opened
        popup.popUp = made;
    }
    return popup.popUp.Get();
}

bool BaseScene::CanOpen(const engine::SceneObject* popUp) const {
    // Opening is itself a routine, so a controller that cannot run routines refuses here, before
    // anything is shown.
    if (popUp == nullptr || popUp->GetComponent<PopUp>() == nullptr || !CanRunRoutines()) {
        return false;
    }
    return std::none_of(currentPopups.begin(), currentPopups.end(),
                        [popUp](const engine::Handle<engine::SceneObject>& open) { return open == popUp; });
}

void BaseScene::ShowPopup(bool fadeBackground, engine::SceneObject& popUp) {
    if (fadeBackground) {
        engine::SceneObject* panel = engine::SceneObject::Create("FaderPanel");
        auto* image = panel->AddComponent<engine::UIImage>();
        // FadeIn starts from the image's own alpha, so the panel has to begin fully clear.
        image->color = {0.0f, 0.0f, 0.0f, 0.0f};
        auto* layout = panel->AddComponent<engine::RectTransform>();
        layout->StretchToParent();
        layout->pivot = {0.5f, 0.5f};
        // Local layout kept: it covers the pop-up's parent, drawn above what is already there.
        panel->SetParent(popUp.GetParent(), false);
        // On the stack before its fade has ended, so a pop-up closed early still finds its panel.
        currentPanels.emplace_back(panel);
        StartRoutine(FadeIn(image, PanelFadeTime));
    }
    auto* component = popUp.GetComponent<PopUp>();
    component->Init(*this);
    component->Open();
}

void BaseScene::ClosePopup() {
    if (!currentPopups.empty()) {
        currentPopups.pop_back();
    }
    if (!currentPanels.empty()) {
        // A copy, since pop_back ends the stored handle and the callback below runs after this
        // call has returned.
        const engine::Handle<engine::SceneObject> panel = currentPanels.back();
        currentPanels.pop_back();
        engine::UIImage* image = panel ? panel->GetComponent<engine::UIImage>() : nullptr;
        StartRoutine(FadeOut(image, PanelFadeTime, [panel] {
            if (engine::SceneObject* object = panel.Get()) {
                object->Destroy();
            }
        }));
    }
}

void BaseScene::CloseTopmostPopup() {
    if (currentPopups.empty()) {
        return;
    }
    engine::SceneObject* top = currentPopups.back().Get();
    PopUp* popUp = top != nullptr ? top->GetComponent<PopUp>() : nullptr;
    if (popUp != nullptr && popUp->IsOpen()) {
        popUp->Close();
        return;
    }
    // A pop-up destroyed (or closed) behind the stacks' back: drop it, or its panel would darken
    // the screen and take every tap for the rest of the scene.
    ClosePopup();
}

engine::Routine BaseScene::FadeIn(engine::Handle<engine::UIImage> image, float time) {
    if (!image) {
        co_return;
    }
    const engine::Color color = image->color;
    const float start = color.a;
    float t = 0.0f;
    image->color = {color.r, color.g, color.b, start + (PanelAlpha - start) * t};
    co_await engine::NextFrame{};
    // The panel may be destroyed while the routine waits, so the handle is tested after every
    // frame.
    while (image) {
        // A time of 0 (or less) ends at once instead of dividing by it.
        t = time > 0.0f ? t + engine::Time::deltaTime() / time : 1.0f;
        // From alpha 0 over 0.2 s, a frame of 0.1 s gives t = 0.5 and alpha 0.41; the next reaches
        // 1 and sets PanelAlpha itself, so a long frame cannot overshoot.
        if (t >= 1.0f) {
            image->color = {color.r, color.g, color.b, PanelAlpha};
            co_return;
        }
        image->color = {color.r, color.g, color.b, start + (PanelAlpha - start) * t};
        co_await engine::NextFrame{};
    }
}

engine::Routine BaseScene::FadeOut(engine::Handle<engine::UIImage> image, float time,
                                   std::function<void()> onComplete) {
    // Without an image the routine still runs its full time and calls onComplete, so the caller's
    // clean-up does not depend on the image.
    const float start = image ? image->color.a : 0.0f;
    float t = 0.0f;
    if (image) {
        image->color.a = start;
    }
    co_await engine::NextFrame{};
    for (;;) {
        t = time > 0.0f ? t + engine::Time::deltaTime() / time : 1.0f;
        if (t >= 1.0f) {
            if (onComplete) {
                onComplete();
            }
            co_return;
        }
        // The current colour each frame: only the alpha is the fade's.
        if (image) {
            image->color.a = start * (1.0f - t);
        }
        co_await engine::NextFrame{};
    }
}

// The keys' way through a screen's buttons.
#include "framework/ButtonFocus.h"

#include "framework/BaseScene.h"

#include "engine/input/Input.h"
#include "engine/input/InputField.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"

#include <algorithm>
#include <array>

namespace {

// Lets the keys walk through the active buttons and usable sliders of the topmost open pop-up, or
// of the screen when none is open. Each Update picks that scope, collects its targets parent
// first, checks that the last focus is still among them, and then moves the ring, steps a slider
// or presses a button. A single ring object is moved from target to target, and its active flag
// also tells Focused and FocusedSlider whether there is a focus to report. A pointer press ends
// key use until the next key.
engine::Slider* UsableSlider(const engine::SceneObject& object) {
    auto* slider = object.GetComponent<engine::Slider>();
    return slider != nullptr && slider->IsActiveAndEnabled() && slider->interactable ? slider : nullptr;
}

void CollectTargets(engine::SceneObject& object, std::vector<engine::SceneObject*>& found) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // One test for both kinds, so an object with a button and a slider is listed once and takes
    // one step to pass.
    if (auto* button = object.GetComponent<NormalButton>();
        (button != nullptr && button->IsActiveAndEnabled()) || UsableSlider(object) != nullptr) {
        found.push_back(&object);
    }
    for (engine::SceneObject* child : object.GetChildren()) {
        CollectTargets(*child, found);
    }
}

bool IsEditingText(const engine::SceneObject& scope) {
    const auto* field = scope.GetComponentInChildren<engine::InputField>();
    return field != nullptr && field->IsFocused();
}

[[nodiscard]] bool Pressed(engine::Key key) { return engine::Input::GetKeyDownOrRepeat(key); }

} // namespace

NormalButton* ButtonFocus::Focused() const {
    // HideRing leaves _focused set, so the ring's own active flag decides whether the focus
    // counts.
    const engine::SceneObject* ring = _ring.Get();
    const engine::SceneObject* focused = _focused.Get();
    return ring != nullptr && ring->ActiveSelf() && focused != nullptr ? focused->GetComponent<NormalButton>()
                                                                       : nullptr;
}

engine::Slider* ButtonFocus::FocusedSlider() const {
    const engine::SceneObject* ring = _ring.Get();
    const engine::SceneObject* focused = _focused.Get();
    return ring != nullptr && ring->ActiveSelf() && focused != nullptr ? UsableSlider(*focused) : nullptr;
}

engine::SceneObject* ButtonFocus::Scope() const {
    if (BaseScene::HasInstance()) {
        const BaseScene& scene = BaseScene::Instance();
        if (!scene.currentPopups.empty()) {
            // Null when the topmost pop-up was destroyed; the screen behind it is not offered
            // instead, and Update hides the ring.
            return scene.currentPopups.back().Get();
        }
    }
    return screen.Get();
}

std::vector<engine::SceneObject*> ButtonFocus::Reachable() const {
    std::vector<engine::SceneObject*> found;
    if (engine::SceneObject* scope = Scope()) {
        CollectTargets(*scope, found);
    }
    return found;
}

void ButtonFocus::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        _keyActive = false;
        HideRing();
        return;
    }
    engine::SceneObject* scope = Scope();
    if (scope == nullptr) {
        // A pop-up opened again later starts from its first button.
        _scope = nullptr;
        HideRing();
        return;
    }
    // Arrows, Enter and Space belong to the text while it is edited, so this returns before
    // reading them.
    if (IsEditingText(*scope)) {
        HideRing();
        return;
    }
    const bool right = Pressed(engine::Key::Right);
    const bool left = Pressed(engine::Key::Left);
    const bool onward = Pressed(engine::Key::Tab) || Pressed(engine::Key::Down);
    const bool back = Pressed(engine::Key::Up);
    // Without repeat, unlike the moves above: holding Enter presses a button once.
    const bool press =
        engine::Input::GetKeyDown(engine::Key::Enter) || engine::Input::GetKeyDown(engine::Key::Space);
    // Once keys are in use the rest runs every frame, even without a key, so a newly opened pop-up
    // gets the ring at once.
    if (!_keyActive && !(right || left || onward || back || press)) {
        return;
    }
    const std::vector<engine::SceneObject*> targets = Reachable();
    if (targets.empty()) {
        HideRing();
        return;
    }
    // A destroyed focus reads as null, which is never in the list, so it counts as gone.
    const auto at = std::find(targets.begin(), targets.end(), _focused.Get());
    // The scope is compared as well, because a target may lie in both the old and the new scope; a
    // change of scope restarts at the first target.
    const bool stillThere = at != targets.end() && _scope.Get() == scope;
    _scope = scope;
    if (!_keyActive || !stillThere) {
        // The first key, or a new screen: the ring shows on the first target, nothing moves yet.
        _keyActive = true;
        FocusOn(*targets.front());
        return;
    }
    if (engine::Slider* slider = UsableSlider(**at)) {
        // Left and Right are the slider's; the others move on.
        if (right != left) {
            slider->StepFromKey(SliderStep, right ? 1 : -1);
            return;
        }
    }
    // On a slider, Left and Right never move the focus, even when both are held and cancel out
    // above.
    const bool next = onward || (right && UsableSlider(**at) == nullptr);
    const bool previous = back || (left && UsableSlider(**at) == nullptr);
    const auto index = static_cast<size_t>(at - targets.begin());
    if (next != previous) {
        const size_t count = targets.size();
        // Wraps at both ends: with 3 targets, onward from 2 gives 3 % 3 = 0, and back from 0 gives
        // (0 + 3 - 1) % 3 = 2. Adding count first keeps the unsigned index from going below zero.
        FocusOn(*targets[next ? (index + 1) % count : (index + count - 1) % count]);
    } else if (press) {
        // A target that is only a slider has no button, so a press does nothing there.
        if (auto* button = (*at)->GetComponent<NormalButton>()) {
            button->PressFromKey();
        }
    }
}

// Update no longer runs while disabled, so nothing else would take the ring away.
void ButtonFocus::OnDisable() { HideRing(); }

engine::SceneObject* ButtonFocus::Ring() {
    // The ring is a child of its target and is destroyed with it; the handle then reads null and a
    // new ring is built.
    if (engine::SceneObject* ring = _ring.Get()) {
        return ring;
    }
    engine::SceneObject* ring = engine::SceneObject::Create("ButtonFocusRing");
    auto* layout = ring->AddComponent<engine::RectTransform>();
    layout->anchorMin = {0.0f, 0.0f};
    layout->anchorMax = {1.0f, 1.0f};
    // With stretched anchors this is added to the target's size, half on each side, so the ring
    // reaches Margin + Thickness beyond every edge.
    layout->sizeDelta = {2.0f * (Margin + Thickness), 2.0f * (Margin + Thickness)};
    // Top, bottom, left, right: each bar along one edge of the ring.
    struct Bar {
        engine::Vector2 anchorMin, anchorMax, size;
    };
    const std::array<Bar, 4> bars{{{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, Thickness}},
                                   {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, Thickness}},
                                   {{0.0f, 0.0f}, {0.0f, 1.0f}, {Thickness, 0.0f}},
                                   {{1.0f, 0.0f}, {1.0f, 1.0f}, {Thickness, 0.0f}}}};
    for (const Bar& each : bars) {
        engine::SceneObject* bar = engine::SceneObject::Create("Bar", ring);
        auto* rect = bar->AddComponent<engine::RectTransform>();
        rect->anchorMin = each.anchorMin;
        rect->anchorMax = each.anchorMax;
        // Where both anchors meet, the pivot sits on that edge and the bar grows inwards: the top
        // bar gets pivot (0.5, 1) and extends down by Thickness.
        rect->pivot = {each.anchorMin.x == each.anchorMax.x ? each.anchorMin.x : 0.5f,
                       each.anchorMin.y == each.anchorMax.y ? each.anchorMin.y : 0.5f};
        rect->sizeDelta = each.size;
        auto* image = bar->AddComponent<engine::UIImage>();
        image->color = ringColor;
        // The ring lies over its target and must not catch the taps meant for it.
        image->raycastTarget = false;
    }
    _ring = ring;
    return ring;
}

void ButtonFocus::FocusOn(engine::SceneObject& target) {
    _focused = &target;
    engine::SceneObject* ring = Ring();
    // A child of the button or slider: it grows, shrinks and fades with it and its pop-up, and is
    // drawn over it.
    ring->SetParent(&target, false);
    ring->SetActive(true);
}

void ButtonFocus::HideRing() {
    // Reads the handle rather than calling Ring(), so hiding never builds a ring.
    if (engine::SceneObject* ring = _ring.Get()) {
        ring->SetActive(false);
    }
}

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

void CollectButtons(engine::SceneObject& object, std::vector<NormalButton*>& found) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (auto* button = object.GetComponent<NormalButton>();
        button != nullptr && button->IsActiveAndEnabled()) {
        found.push_back(button);
    }
    for (engine::SceneObject* child : object.GetChildren()) {
        CollectButtons(*child, found);
    }
}

bool IsEditingText(const engine::SceneObject& scope) {
    const auto* field = scope.GetComponentInChildren<engine::InputField>();
    return field != nullptr && field->IsFocused();
}

[[nodiscard]] bool Pressed(engine::Key key) { return engine::Input::GetKeyDownOrRepeat(key); }

} // namespace

NormalButton* ButtonFocus::Focused() const {
    const engine::SceneObject* ring = _ring.Get();
    return ring != nullptr && ring->ActiveSelf() ? _focused.Get() : nullptr;
}

engine::SceneObject* ButtonFocus::Scope() const {
    if (BaseScene::HasInstance()) {
        const BaseScene& scene = BaseScene::Instance();
        if (!scene.currentPopups.empty()) {
            return scene.currentPopups.back().Get();
        }
    }
    return screen.Get();
}

std::vector<NormalButton*> ButtonFocus::ReachableButtons() const {
    std::vector<NormalButton*> found;
    if (engine::SceneObject* scope = Scope()) {
        CollectButtons(*scope, found);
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
    if (IsEditingText(*scope)) {
        HideRing();
        return;
    }
    const bool next = Pressed(engine::Key::Tab) || Pressed(engine::Key::Right) || Pressed(engine::Key::Down);
    const bool previous = Pressed(engine::Key::Left) || Pressed(engine::Key::Up);
    const bool press =
        engine::Input::GetKeyDown(engine::Key::Enter) || engine::Input::GetKeyDown(engine::Key::Space);
    if (!_keyActive && !(next || previous || press)) {
        return;
    }
    const std::vector<NormalButton*> buttons = ReachableButtons();
    if (buttons.empty()) {
        HideRing();
        return;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), _focused.Get());
    const bool stillThere = at != buttons.end() && _scope.Get() == scope;
    _scope = scope;
    if (!_keyActive || !stillThere) {
        // The first key, or a new screen: the ring shows on the first button, nothing moves yet.
        _keyActive = true;
        FocusOn(*buttons.front());
        return;
    }
    const auto index = static_cast<size_t>(at - buttons.begin());
    if (next != previous && (next || previous)) {
        const size_t count = buttons.size();
        FocusOn(*buttons[next ? (index + 1) % count : (index + count - 1) % count]);
    } else if (press) {
        (*at)->PressFromKey();
    }
}

void ButtonFocus::OnDisable() { HideRing(); }

engine::SceneObject* ButtonFocus::Ring() {
    if (engine::SceneObject* ring = _ring.Get()) {
        return ring;
    }
    engine::SceneObject* ring = engine::SceneObject::Create("ButtonFocusRing");
    auto* layout = ring->AddComponent<engine::RectTransform>();
    layout->anchorMin = {0.0f, 0.0f};
    layout->anchorMax = {1.0f, 1.0f};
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
        rect->pivot = {each.anchorMin.x == each.anchorMax.x ? each.anchorMin.x : 0.5f,
                       each.anchorMin.y == each.anchorMax.y ? each.anchorMin.y : 0.5f};
        rect->sizeDelta = each.size;
        auto* image = bar->AddComponent<engine::UIImage>();
        image->color = ringColor;
        image->raycastTarget = false;
    }
    _ring = ring;
    return ring;
}

void ButtonFocus::FocusOn(NormalButton& button) {
    _focused = &button;
    engine::SceneObject* ring = Ring();
    // A child of the button: it grows, shrinks and fades with the button and its pop-up, and is
    // drawn over it.
    ring->SetParent(button.GetSceneObject(), false);
    ring->SetActive(true);
}

void ButtonFocus::HideRing() {
    if (engine::SceneObject* ring = _ring.Get()) {
        ring->SetActive(false);
    }
}

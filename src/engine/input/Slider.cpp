// The interface slider.
#include "engine/input/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

void Slider::SetValue(float value) {
    _value = std::clamp(value, 0.0f, 1.0f);
    Show();
}

void Slider::StepFromKey(float step, int direction) {
    if (!interactable || _dragging || step <= 0.0f || direction == 0) {
        return;
    }
    // A little slack, so a value a hair off a multiple (0.3 kept as 0.29999) is on it.
    constexpr float Slack = 1e-3f;
    const float steps = _value / step;
    // With step 0.1, a value of 0.29999 is 2.9999 steps; the slack lifts it past 3, so up goes to
    // 0.4 instead of creeping to 0.3. Between multiples, 0.37 goes up to 0.4 or down to 0.3.
    const float next = direction > 0 ? std::floor(steps + Slack) + 1.0f : std::ceil(steps - Slack) - 1.0f;
    const float value = std::clamp(next * step, 0.0f, 1.0f);
    // At an end of the range the clamped value equals the present one, so a further step there
    // gives no notices.
    if (value == _value) {
        return;
    }
    SetValue(value);
    if (onValueChanged) {
        onValueChanged(_value);
    }
    if (onReleased) {
        onReleased(_value);
    }
}

void Slider::Show() {
    if (UIImage* image = fill.Get()) {
        image->SetFillAmount(_value);
    }
    RectTransform* knobRect = knob.Get();
    const std::optional<UIFrame> track = RectTransform::ResolveFrame(*GetSceneObject());
    // Without a resolved track frame the knob stays where it was, though the fill has been
    // updated. On a track 200 wide, a value of 0.25 puts the knob at 50.
    if (knobRect != nullptr && track) {
        // The knob is anchored at the track's left edge, its middle on the value (in the
        // track's own units, whatever scale its pop-up is drawn at).
        knobRect->anchoredPosition.x = _value * track->local.width;
    }
}

bool Slider::IsUnderPointer(Vector2 screen) const {
    const InterfaceHit hit = InputSystem::Current().PickInterface(screen);
    if (!hit.interactable) {
        return false;
    }
    // The walk upwards lets a press on a child such as the knob count, while an unrelated element
    // on top of the track makes this false.
    for (const SceneObject* object = hit.target; object != nullptr; object = object->GetParent()) {
        if (object == GetSceneObject()) {
            return true;
        }
    }
    return false;
}

float Slider::ValueAt(Vector2 screen) const {
    const std::optional<UIFrame> frame = RectTransform::ResolveFrame(*GetSceneObject());
    const Canvas* canvas = GetSceneObject()->GetRoot().GetComponent<Canvas>();
    if (!frame || canvas == nullptr) {
        // With no frame or canvas to measure against, the present value is returned, so Update
        // sees no change.
        return _value;
    }
    const UIRect rect = frame->CanvasRect();
    if (rect.width <= 0.0f) {
        return _value;
    }
    // Pointer and track are both in canvas units: with the left edge at 100 and a width of 200, x
    // = 150 gives 0.25. Beyond either edge the value stays at 0 or 1.
    return std::clamp((canvas->ScreenToCanvas(screen).x - rect.x) / rect.width, 0.0f, 1.0f);
}

void Slider::Update() {
    const Vector3 pointer = Input::mousePosition();
    const Vector2 screen{pointer.x, pointer.y};
    if (!_dragging) {
        // These conditions apply to starting a drag. Once it runs, the pointer may leave the track
        // and the value keeps following its x.
        if (!interactable || !Input::GetMouseButtonDown(0) || !IsUnderPointer(screen)) {
            return;
        }
        _dragging = true;
    }
    // Reached in the frame of the press too, so pressing the track moves the value at once. During
    // a drag the pointer's place overrides a value given through SetValue.
    const float value = ValueAt(screen);
    if (value != _value) {
        _value = value;
        Show();
        if (onValueChanged) {
            onValueChanged(_value);
        }
    }
    // Tested after the value is updated, so the pointer's place at the release still counts and
    // onValueChanged comes before onReleased. _dragging is cleared first, so a handler finds
    // IsDragging() false and may call StepFromKey.
    if (!Input::GetMouseButton(0)) {
        _dragging = false;
        if (onReleased) {
            onReleased(_value);
        }
    }
}

} // namespace engine

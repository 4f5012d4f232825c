// A horizontal slider of the interface: a value from 0 to 1 the pointer sets by pressing on the
// track and dragging, shown by a filled image and a knob.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"

#include <functional>

namespace engine {

// On the track's object (a raycast-target image, so that a press finds it). A press whose topmost
// interface target is the track or one of its children takes the slider: while the pointer is
// held the value follows its x over the track (0 at the left edge, 1 at the right), and the
// release ends the drag. fill (a Filled image) shows the value; the knob's anchored x is placed
// along the track. onValueChanged fires on every change during a drag, onReleased once at its
// end with the last value, so a caller can hear the change at once and store it once.
class Slider : public Behaviour<Slider> {
public:
    Handle<UIImage> fill;
    Handle<RectTransform> knob;
    bool interactable = true;
    std::function<void(float)> onValueChanged;
    std::function<void(float)> onReleased;

    [[nodiscard]] float GetValue() const { return _value; }
    // Limited to 0 .. 1; shown at once, without a notice.
    void SetValue(float value);
    [[nodiscard]] bool IsDragging() const { return _dragging; }
    // A key's step (not while dragged): the value goes to the next multiple of `step` up
    // (direction > 0) or down, within 0 .. 1, and both notices fire, as for a drag let go there.
    void StepFromKey(float step, int direction);

protected:
    void Update() override;
    void OnDisable() override { _dragging = false; }

private:
    void Show();
    // The value under a screen point, from the track's place on its canvas.
    [[nodiscard]] float ValueAt(Vector2 screen) const;
    [[nodiscard]] bool IsUnderPointer(Vector2 screen) const;

    float _value = 0.0f;
    bool _dragging = false;
};

} // namespace engine

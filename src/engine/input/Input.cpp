// Static per-frame input read from the current engine's snapshot.
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Answers input queries from the snapshot held by the current InputSystem. Nothing is cached here,
// so each query looks the system up again. Mouse and touch queries interpret one shared pointer
// record, while key, text and focus queries pass through to the snapshot.
const PlatformEvents& Events() { return InputSystem::Current().GetEvents(); }

// The record names a single button, so at most one index matches at a time; an index outside 0 to
// 2 gives false.
bool IsButton(const PointerState& pointer, int button) {
    switch (button) {
    case 0:
        return pointer.button == PointerButton::Left;
    case 1:
        return pointer.button == PointerButton::Right;
    case 2:
        return pointer.button == PointerButton::Middle;
    default:
        return false;
    }
}
} // namespace

bool Input::GetMouseButtonDown(int button) {
    const PointerState& pointer = Events().pointer;
    return pointer.pressed && IsButton(pointer, button);
}

bool Input::GetMouseButton(int button) {
    const PointerState& pointer = Events().pointer;
    return pointer.held && IsButton(pointer, button);
}

bool Input::GetMouseButtonUp(int button) {
    const PointerState& pointer = Events().pointer;
    return pointer.released && IsButton(pointer, button);
}

Vector3 Input::mousePosition() {
    const Vector2 position = Events().pointer.position;
    return {position.x, position.y, 0.0f};
}

int Input::touchCount() {
    const PointerState& pointer = Events().pointer;
    // Counting released keeps the result at 1 in the lifting frame, so a caller that checks the
    // count first can still read Ended.
    return pointer.fromTouch && (pointer.held || pointer.pressed || pointer.released) ? 1 : 0;
}

Touch Input::GetTouch(int /*index*/) {
    const PointerState& pointer = Events().pointer;
    Touch touch;
    touch.position = pointer.position;
    // Pressed is tested first: with pressed and released both set, the phase is Began.
    if (pointer.pressed) {
        touch.phase = TouchPhase::Began;
    } else if (pointer.released) {
        touch.phase = TouchPhase::Ended;
    } else {
        touch.phase = TouchPhase::Held;
    }
    return touch;
}

bool Input::GetKeyDown(Key key) { return Events().WasPressed(key); }
bool Input::GetKey(Key key) { return Events().IsHeld(key); }
bool Input::GetKeyUp(Key key) { return Events().WasReleased(key); }
bool Input::GetKeyDownOrRepeat(Key key) { return Events().WasPressed(key) || Events().WasRepeated(key); }
// The reference points into the snapshot, so copy the text to keep it beyond this frame.
const std::string& Input::inputString() { return Events().text; }
bool Input::focusLost() { return Events().focusLost; }
bool Input::focusGained() { return Events().focusGained; }
const PlatformEvents& Input::GetEvents() { return Events(); }

} // namespace engine

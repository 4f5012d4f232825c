// Static per-frame input: the primary pointer (mouse or first finger), keys and typed text.
#pragma once

#include "engine/base/Vector.h"
#include "engine/input/PlatformEvents.h"

#include <string>

namespace engine {

enum class TouchPhase { Began, Held, Ended };

// The first finger on a touch screen.
struct Touch {
    int fingerId = 0;
    Vector2 position{}; // output pixels, origin top left, y down
    TouchPhase phase = TouchPhase::Began;
};

// Reads the current engine's input snapshot, filled once per frame before any Update.
// Screen positions are output pixels with the origin at the top left and y growing DOWN (the
// drawing back end's convention); Camera::ScreenToWorldPoint takes exactly these.
// Mouse buttons: 0 left (and every finger), 1 right, 2 middle.
class Input {
public:
    [[nodiscard]] static bool GetMouseButtonDown(int button); // went down this frame
    [[nodiscard]] static bool GetMouseButton(int button);     // down at the end of this frame
    [[nodiscard]] static bool GetMouseButtonUp(int button);   // went up this frame
    // The primary pointer's last known place; z is 0.
    [[nodiscard]] static Vector3 mousePosition();

    // 1 while a finger is down (and in the frame it lifts), else 0; the mouse is not a touch.
    [[nodiscard]] static int touchCount();
    // The first finger; only meaningful when touchCount() is 1.
    [[nodiscard]] static Touch GetTouch(int index);

    [[nodiscard]] static bool GetKeyDown(Key key); // first press this frame, not auto-repeat
    [[nodiscard]] static bool GetKey(Key key);     // held at the end of this frame
    [[nodiscard]] static bool GetKeyUp(Key key);
    // A press or an auto-repeat this frame: what text fields act on.
    [[nodiscard]] static bool GetKeyDownOrRepeat(Key key);
    // UTF-8 text typed this frame.
    [[nodiscard]] static const std::string& inputString();

    // The window lost the focus, or the app went to the background, this frame: a game pauses
    // here. Drags and held keys were released on the way, since their releases never arrive.
    [[nodiscard]] static bool focusLost();
    // The window has the focus again, or the app came back to the foreground, this frame.
    [[nodiscard]] static bool focusGained();

    // The whole snapshot (window size and focus changes, quit request).
    [[nodiscard]] static const PlatformEvents& GetEvents();
};

} // namespace engine

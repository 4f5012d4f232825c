// What a back end saw during one frame: the primary pointer, keys, typed text, window changes.
// The back end fills one of these per frame; the input layer reads it.
#pragma once

#include "engine/base/Vector.h"
#include "engine/render/RenderBackend.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The keys the game reacts to.
enum class Key : uint8_t {
    Escape,
    Space,
    Enter,
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    // clang-format on
    Count
};

inline constexpr size_t KeyCount = static_cast<size_t>(Key::Count);

enum class PointerButton : uint8_t { Left, Middle, Right };

// The one pointer the game follows: the mouse, or the first finger on a touch screen.
// A press and a release inside one frame both show (pressed and released true, held false).
struct PointerState {
    bool pressed = false;                       // went down this frame
    bool held = false;                          // down at the end of the frame
    bool released = false;                      // went up this frame
    Vector2 position{};                         // output pixels, top left origin; the last known place
    PointerButton button = PointerButton::Left; // of the latest press
    bool fromTouch = false;                     // the latest press came from a finger
};

struct PlatformEvents {
    PointerState pointer{};
    std::bitset<KeyCount> keysPressed{};  // went down this frame (auto-repeat excluded)
    std::bitset<KeyCount> keysRepeated{}; // auto-repeat while held (text fields want these)
    std::bitset<KeyCount> keysHeld{};     // down at the end of the frame
    std::bitset<KeyCount> keysReleased{}; // went up this frame
    std::string text{};                   // UTF-8 typed this frame
    std::optional<PixelSize> resized{};   // the new output size, when it changed this frame
    bool focusLost = false;
    bool focusGained = false;
    bool quitRequested = false;

    // Clears what happened last frame and keeps what is still held (pointer, keys, position).
    void BeginFrame() {
        pointer.pressed = false;
        pointer.released = false;
        keysPressed.reset();
        keysRepeated.reset();
        keysReleased.reset();
        text.clear();
        resized.reset();
        focusLost = false;
        focusGained = false;
        quitRequested = false;
    }

    [[nodiscard]] bool WasPressed(Key key) const { return keysPressed.test(static_cast<size_t>(key)); }
    [[nodiscard]] bool WasRepeated(Key key) const { return keysRepeated.test(static_cast<size_t>(key)); }
    [[nodiscard]] bool IsHeld(Key key) const { return keysHeld.test(static_cast<size_t>(key)); }
    [[nodiscard]] bool WasReleased(Key key) const { return keysReleased.test(static_cast<size_t>(key)); }

    // Helpers for back ends and scripted tests, so every source records edges the same way.
    void PressPointer(Vector2 where, PointerButton which, bool touch) {
        pointer.position = where;
        if (!pointer.held) {
            pointer.button = which;
            pointer.fromTouch = touch;
            pointer.pressed = true;
            pointer.held = true;
        }
    }
    void MovePointer(Vector2 where) { pointer.position = where; }
    void ReleasePointer(Vector2 where) {
        pointer.position = where;
        if (pointer.held) {
            pointer.held = false;
            pointer.released = true;
        }
    }
    void PressKey(Key key, bool repeat) {
        const size_t index = static_cast<size_t>(key);
        if (repeat && keysHeld.test(index)) {
            keysRepeated.set(index);
            return;
        }
        if (!keysHeld.test(index)) {
            keysPressed.set(index);
            keysHeld.set(index);
        }
    }
    void ReleaseKey(Key key) {
        const size_t index = static_cast<size_t>(key);
        if (keysHeld.test(index)) {
            keysHeld.reset(index);
            keysReleased.set(index);
        }
    }
};

} // namespace engine

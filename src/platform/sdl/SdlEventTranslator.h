// Turns SDL input events into the frame's input snapshot: mouse or first finger as the primary
// pointer (never both for one tap), window points scaled to output pixels, keys and typed text.
#pragma once

#include "engine/input/PlatformEvents.h"

#include <SDL.h>

#include <optional>

namespace platform {

class SdlEventTranslator {
public:
    // windowSize in window points (what mouse events use), outputSize in drawn pixels.
    void SetSizes(engine::PixelSize windowSize, engine::PixelSize outputSize);

    // Adds one event to the frame; events that are not input are ignored.
    void Translate(const SDL_Event& event, engine::PlatformEvents& frame);

    [[nodiscard]] static std::optional<engine::Key> KeyFor(SDL_Keycode key);

private:
    struct Finger {
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
    };

    [[nodiscard]] engine::Vector2 FromWindow(int32_t x, int32_t y) const;
    [[nodiscard]] engine::Vector2 FromTouch(float x, float y) const;
    [[nodiscard]] bool IsPrimary(const SDL_TouchFingerEvent& event) const;
    void LoseFocus(engine::PlatformEvents& frame);

    engine::PixelSize _windowSize{1, 1};
    engine::PixelSize _outputSize{1, 1};
    std::optional<Finger> _primaryFinger;    // the finger that holds the pointer
    std::optional<uint8_t> _heldMouseButton; // the mouse button that holds the pointer
};

} // namespace platform

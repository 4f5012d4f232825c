// SDL event translation: touch and mouse arbitration, key mapping, focus and text.
#include "platform/sdl/SdlEventTranslator.h"

#include <algorithm>

namespace platform {

namespace {

// Applies SDL events, one per Translate call, to the frame of input the caller passes in. Mouse
// and touch share a single pointer: _heldMouseButton and _primaryFinger record who holds it, and a
// press is accepted only while both are empty, so at most one is set. Positions are converted to
// output pixels with the sizes from SetSizes, which must follow the window's. Losing focus gives
// up the pointer and the held keys together.
std::optional<engine::PointerButton> ButtonFor(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return engine::PointerButton::Left;
    case SDL_BUTTON_MIDDLE:
        return engine::PointerButton::Middle;
    case SDL_BUTTON_RIGHT:
        return engine::PointerButton::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

void SdlEventTranslator::SetSizes(engine::PixelSize windowSize, engine::PixelSize outputSize) {
    // Sizes below 1 are stored as 1, which keeps the divisions in FromWindow away from zero.
    _windowSize = {std::max(windowSize.width, 1), std::max(windowSize.height, 1)};
    _outputSize = {std::max(outputSize.width, 1), std::max(outputSize.height, 1)};
}

// With a window 800 wide and an output 1600 wide, x = 100 becomes 100 * 1600 / 800 = 200.
engine::Vector2 SdlEventTranslator::FromWindow(int32_t x, int32_t y) const {
    // On a high-density screen the window has fewer points than the output has pixels.
    return {static_cast<float>(x) * static_cast<float>(_outputSize.width) /
                static_cast<float>(_windowSize.width),
            static_cast<float>(y) * static_cast<float>(_outputSize.height) /
                static_cast<float>(_windowSize.height)};
}

engine::Vector2 SdlEventTranslator::FromTouch(float x, float y) const {
    // Finger positions come normalised to 0..1 across the window.
    return {x * static_cast<float>(_outputSize.width), y * static_cast<float>(_outputSize.height)};
}

// Both ids must match, as a finger id is only meaningful together with its touch device. False
// while no finger holds the pointer.
bool SdlEventTranslator::IsPrimary(const SDL_TouchFingerEvent& event) const {
    return _primaryFinger && _primaryFinger->touch == event.touchId &&
           _primaryFinger->finger == event.fingerId;
}

std::optional<engine::Key> SdlEventTranslator::KeyFor(SDL_Keycode key) {
    using engine::Key;
    // The offset from SDLK_a is added to Key::A, so SDLK_d gives Key::A + 3. This needs the
    // engine's letters to stay consecutive and in order, and the digits below likewise.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    }
    // Keypad 0 is left to the switch because SDL numbers it after keypad 9, not before keypad 1.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (key - SDLK_KP_1));
    }
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // a phone's back button leaves screens as Escape does
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_KP_0:
        return Key::Digit0;
    default:
        return std::nullopt;
    }
}

void SdlEventTranslator::LoseFocus(engine::PlatformEvents& frame) {
    frame.focusLost = true;
    // Releases that happen while another window has focus never reach us: end the drag and the
    // held keys now rather than leave them stuck.
    frame.ReleasePointer(frame.pointer.position);
    // A finger or button still down afterwards no longer matches, so its late release is ignored
    // and the pointer is not released twice.
    _primaryFinger.reset();
    _heldMouseButton.reset();
    // The bits of keysHeld are indexed by the numeric value of Key, so an index casts straight
    // back to its key.
    for (size_t i = 0; i < engine::KeyCount; ++i) {
        if (frame.keysHeld.test(i)) {
            frame.ReleaseKey(static_cast<engine::Key>(i));
        }
    }
}

void SdlEventTranslator::Translate(const SDL_Event& event, engine::PlatformEvents& frame) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
        // Mouse events made up from touches are dropped: the finger events already count.
        if (event.button.which == SDL_TOUCH_MOUSEID || _primaryFinger || _heldMouseButton) {
            return;
        }
        // An unmapped button returns before _heldMouseButton is set, so it cannot block a later
        // press.
        const std::optional<engine::PointerButton> button = ButtonFor(event.button.button);
        if (!button) {
            return;
        }
        _heldMouseButton = event.button.button;
        frame.PressPointer(FromWindow(event.button.x, event.button.y), *button, false);
        return;
    }
    case SDL_MOUSEBUTTONUP:
        // Only the button that began the press ends it: with left held, a right click is ignored
        // both down and up. An empty _heldMouseButton also compares unequal, which drops releases
        // without a press.
        if (event.button.which == SDL_TOUCH_MOUSEID || _heldMouseButton != event.button.button) {
            return;
        }
        _heldMouseButton.reset();
        frame.ReleasePointer(FromWindow(event.button.x, event.button.y));
        return;
    case SDL_MOUSEMOTION:
        // No held button is required, so the pointer also follows a hovering mouse.
        if (event.motion.which == SDL_TOUCH_MOUSEID || _primaryFinger) {
            return;
        }
        frame.MovePointer(FromWindow(event.motion.x, event.motion.y));
        return;
    case SDL_FINGERDOWN:
        // The first finger down holds the pointer until it lifts; other fingers are ignored.
        if (_primaryFinger || _heldMouseButton) {
            return;
        }
        _primaryFinger = Finger{event.tfinger.touchId, event.tfinger.fingerId};
        frame.PressPointer(FromTouch(event.tfinger.x, event.tfinger.y), engine::PointerButton::Left, true);
        return;
    case SDL_FINGERMOTION:
        if (IsPrimary(event.tfinger)) {
            frame.MovePointer(FromTouch(event.tfinger.x, event.tfinger.y));
        }
        return;
    case SDL_FINGERUP:
        if (IsPrimary(event.tfinger)) {
            // Fingers still down do not take over; the pointer stays free until a new finger or
            // button goes down.
            _primaryFinger.reset();
            frame.ReleasePointer(FromTouch(event.tfinger.x, event.tfinger.y));
        }
        return;
    case SDL_KEYDOWN:
        if (const std::optional<engine::Key> key = KeyFor(event.key.keysym.sym)) {
            // Auto-repeated presses are passed on with the flag set, leaving the frame to tell
            // them from first presses.
            frame.PressKey(*key, event.key.repeat != 0);
        }
        return;
    case SDL_KEYUP:
        if (const std::optional<engine::Key> key = KeyFor(event.key.keysym.sym)) {
            frame.ReleaseKey(*key);
        }
        return;
    case SDL_TEXTINPUT:
        // Appended, since several text events can arrive for the same frame.
        frame.text += event.text.text;
        return;
    case SDL_QUIT:
        frame.quitRequested = true;
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        LoseFocus(frame);
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        frame.focusGained = true;
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            LoseFocus(frame);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            frame.focusGained = true;
        }
        return;
    default:
        return;
    }
}

} // namespace platform

// Game controller events as the keys the game already answers.
#include "platform/sdl/SdlGamepads.h"

namespace platform {

namespace {

// Turns controller events into key presses and releases on the frame. Translate is the way in:
// device events open and close the handles kept in _open, buttons are mapped by KeyFor, and left
// stick motion passes through Stick to SetDirection, with _stick remembering which directions are
// down between events. Losing an open controller ends in ReleaseAll. The keys below must keep the
// order of the Direction enum, which indexes them.
constexpr std::array<engine::Key, 4> DirectionKeys{engine::Key::Left, engine::Key::Right, engine::Key::Up,
                                                   engine::Key::Down};

} // namespace

// Removed controllers have already left _open, so none is closed twice.
SdlGamepads::~SdlGamepads() {
    for (const auto& [id, controller] : _open) {
        SDL_GameControllerClose(controller);
    }
}

std::optional<engine::Key> SdlGamepads::KeyFor(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return engine::Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return engine::Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return engine::Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return engine::Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
        return engine::Key::Enter;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
        return engine::Key::Escape;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return engine::Key::Tab;
    default:
        return std::nullopt;
    }
}

bool SdlGamepads::Translate(const SDL_Event& event, engine::PlatformEvents& frame) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is the device index here, the instance id in every later event.
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (controller != nullptr) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // SDL counts opens of the same controller, so closing the duplicate drops only the
            // extra reference and the stored handle stays valid.
            if (!_open.emplace(id, controller).second) {
                SDL_GameControllerClose(controller); // announced twice: opened once already
            }
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        const auto found = _open.find(event.cdevice.which);
        if (found != _open.end()) {
            SDL_GameControllerClose(found->second);
            _open.erase(found);
            // Its releases will never come.
            ReleaseAll(frame);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        // A button without a key changes nothing but still counts as handled.
        if (const std::optional<engine::Key> key =
                KeyFor(static_cast<SDL_GameControllerButton>(event.cbutton.button))) {
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                frame.PressKey(*key, false);
            } else {
                frame.ReleaseKey(*key);
            }
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            Stick(Left, Right, event.caxis.value, frame);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // The stick's y grows downwards.
            Stick(Up, Down, event.caxis.value, frame);
        }
        return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE:
        return true;
    default:
        return false;
    }
}

// Each half of the axis is a direction with its own travel. At -20000 lower has travel 20000 and
// goes down; at -10000 it stays down, being between the two limits; at -7000 it is released. A
// jump across the centre updates both directions in one call.
void SdlGamepads::Stick(Direction lower, Direction upper, int32_t value, engine::PlatformEvents& frame) {
    const auto update = [&](Direction direction, int32_t travel) {
        if (!_stick[direction] && travel > StickPress) {
            SetDirection(direction, true, frame);
        } else if (_stick[direction] && travel < StickRelease) {
            SetDirection(direction, false, frame);
        }
    };
    // Negated as int32_t, so the axis minimum of -32768 becomes 32768 without overflow.
    update(lower, -value);
    update(upper, value);
}

void SdlGamepads::SetDirection(Direction direction, bool down, engine::PlatformEvents& frame) {
    _stick[direction] = down;
    if (down) {
        frame.PressKey(DirectionKeys[direction], false);
    } else {
        frame.ReleaseKey(DirectionKeys[direction]);
    }
}

// Clears _stick too, since a direction still marked down would block its next press in Stick. Held
// buttons are not recorded here, so the keys to release come from the frame.
void SdlGamepads::ReleaseAll(engine::PlatformEvents& frame) {
    _stick = {};
    for (size_t i = 0; i < engine::KeyCount; ++i) {
        if (frame.keysHeld.test(i)) {
            frame.ReleaseKey(static_cast<engine::Key>(i));
        }
    }
}

} // namespace platform

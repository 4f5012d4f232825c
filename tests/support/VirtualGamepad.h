// A game controller that exists only in SDL (SDL_JoystickAttachVirtual): tests press its buttons
// and move its stick, and SDL reports them as from a real pad, with or without a display.
#pragma once

#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

class VirtualGamepad {
public:
    VirtualGamepad() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            throw std::runtime_error(std::string("no game controller support: ") + SDL_GetError());
        }
        _index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        _joystick = _index >= 0 ? SDL_JoystickOpen(_index) : nullptr;
        if (_joystick == nullptr) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            throw std::runtime_error(std::string("no virtual pad: ") + SDL_GetError());
        }
    }
    ~VirtualGamepad() {
        SDL_JoystickClose(_joystick);
        SDL_JoystickDetachVirtual(_index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    void SetButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(_joystick, button, down ? 1 : 0);
    }
    void SetAxis(SDL_GameControllerAxis axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(_joystick, axis, value);
    }
    // What SDL has to say now, every event through the pads into the frame.
    static void Pump(platform::SdlGamepads& pads, engine::PlatformEvents& frame) {
        SDL_JoystickUpdate();
        SDL_Event event{};
        while (SDL_PollEvent(&event) != 0) {
            (void)pads.Translate(event, frame);
        }
    }

private:
    int _index = -1;
    SDL_Joystick* _joystick = nullptr;
};

// Game controllers through SDL's game controller API, played as keys: the D-pad and the left
// stick are the arrows, A is Enter, B, Back and Start are Escape, the right shoulder is Tab.
#pragma once

#include "engine/input/PlatformEvents.h"

#include <SDL.h>

#include <array>
#include <map>
#include <optional>

namespace platform {

// Opens every controller SDL announces (SDL_CONTROLLERDEVICEADDED, also for those plugged in
// before the start) and closes it when it goes. The game controller subsystem must be started
// (SDL_INIT_GAMECONTROLLER) for any of these events to come; without it this does nothing.
class SdlGamepads {
public:
    // Past this much of the stick's travel a direction goes down; back under the lower one, up
    // again, so a stick resting near the line does not flicker.
    static constexpr int32_t StickPress = 16000;
    static constexpr int32_t StickRelease = 8000;

    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Adds a controller's event to the frame as keys; false for every other event.
    bool Translate(const SDL_Event& event, engine::PlatformEvents& frame);

    [[nodiscard]] size_t Count() const { return _open.size(); }
    [[nodiscard]] static std::optional<engine::Key> KeyFor(SDL_GameControllerButton button);

private:
    enum Direction : size_t { Left, Right, Up, Down };
    void Stick(Direction lower, Direction upper, int32_t value, engine::PlatformEvents& frame);
    void SetDirection(Direction direction, bool down, engine::PlatformEvents& frame);
    void ReleaseAll(engine::PlatformEvents& frame);

    std::map<SDL_JoystickID, SDL_GameController*> _open;
    std::array<bool, 4> _stick{}; // directions the stick holds down
};

} // namespace platform

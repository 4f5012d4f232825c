// The back-end order: what each driver needs before it can work, checked before SDL tries it.
#include "platform/sdl/SdlDrivers.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::string EnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// libwayland finds its socket in XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is a full path.
bool WaylandCanConnect(const SdlDrivers::Environment& environment) {
    return environment.runtimeDirIsFolder || environment.waylandDisplay.starts_with('/');
}

// Swallows everything ALSA would print; SDL's own error text still says why a device failed.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

SdlDrivers::Environment SdlDrivers::Current() {
    Environment environment;
    environment.askedVideo = EnvironmentText("SDL_VIDEODRIVER");
    environment.askedAudio = EnvironmentText("SDL_AUDIODRIVER");
    environment.waylandDisplay = EnvironmentText("WAYLAND_DISPLAY");
    environment.runtimeDirIsFolder = IsFolder(EnvironmentText("XDG_RUNTIME_DIR"));
    environment.soundCards = IsFolder("/dev/snd");
    environment.askedRender = EnvironmentText("SDL_RENDER_DRIVER");
    std::error_code error;
    environment.graphicsDevice = IsFolder("/dev/dri") || std::filesystem::exists("/dev/nvidia0", error);
    return environment;
}

std::vector<std::string> SdlDrivers::AvailableVideoDrivers() {
    std::vector<std::string> drivers;
    const int count = SDL_GetNumVideoDrivers();
    for (int i = 0; i < count; ++i) {
        if (const char* name = SDL_GetVideoDriver(i)) {
            drivers.emplace_back(name);
        }
    }
    return drivers;
}

std::string SdlDrivers::VideoDrivers(const std::vector<std::string>& available,
                                     const Environment& environment) {
    std::string list;
    for (const std::string& driver : available) {
        // These show nothing on a screen; only a run that names them gets them.
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            continue;
        }
        if (driver == "wayland" && !WaylandCanConnect(environment)) {
            continue;
        }
        list += (list.empty() ? "" : ",") + driver;
    }
    return list;
}

std::vector<std::string> SdlDrivers::AudioDrivers(const Environment& environment) {
    if (!environment.askedAudio.empty()) {
        return {environment.askedAudio};
    }
#if defined(__EMSCRIPTEN__)
    // A page has the browser's Web Audio, or nothing: the silent driver keeps the clips' clock.
    return {"emscripten", SilentAudio};
#endif
    // The sound servers share the card with other programs; ALSA straight to the card only
    // when there is a card; the silent driver keeps the game's clock for clips.
    std::vector<std::string> drivers = {"pulseaudio", "pipewire"};
    if (environment.soundCards) {
        drivers.emplace_back("alsa");
    }
    drivers.emplace_back(SilentAudio);
    return drivers;
}

bool SdlDrivers::SoftwareDrawing(const Environment& environment) {
#if defined(__EMSCRIPTEN__)
    // A page draws through WebGL, which the browser has whatever the device (a software one at worst).
    return false;
#endif
    return environment.askedRender.empty() && !environment.graphicsDevice;
}

std::string SdlDrivers::NoDisplayReason(const Environment& environment) {
    if (!environment.waylandDisplay.empty() && !WaylandCanConnect(environment)) {
        return "no display found (WAYLAND_DISPLAY is set but XDG_RUNTIME_DIR is not a folder); "
               "--headless draws without one";
    }
    return "no display found (is DISPLAY or WAYLAND_DISPLAY set?); --headless draws without one";
}

void SdlDrivers::QuietAlsa() {
#if defined(__EMSCRIPTEN__)
    return; // a page's sound is the browser's, with no ALSA to quieten
#endif
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Kept open for the whole run: the handler must stay in place while SDL loads and unloads
    // the library around each device.
    static void* const alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaError);
    }
}

} // namespace platform

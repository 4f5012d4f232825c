// The SDL back end: a resizable high-density window (or, headless, a software renderer drawing
// into memory), its events, the SDL renderer, fonts and the sound card.
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/render/Image.h"
#include "engine/runtime/PlatformBackend.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlEventTranslator.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlRenderer.h"

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SdlOptions {
    engine::PixelSize windowSize{540, 960}; // window points; in headless runs, image pixels
    bool fullscreen = false;                // desktop full screen, no mode switch
    bool headless = false;                  // no window: draw into memory with the software renderer
    bool audio = true;                      // open the sound card (never in headless runs)
    bool fitToDisplay = true;               // shrink the window to fit a small screen, keeping its shape
    std::string title = "Glow Tile Cascade";
    std::string appId;    // the desktop entry's id, the window's class: see PrepareEnvironment
    engine::Image icon;   // the window's icon; empty: none
    std::string fontFile; // empty: look up the default family through fontconfig
    // With fontFile empty: a lookup of the default family started before the platform
    // (FontLocator::StartFinding), which the platform does not wait for: the caller calls
    // AwaitFont before any text is measured or drawn. None: the platform looks the font up while
    // SDL starts and waits for it.
    std::shared_future<std::optional<std::string>> fontLookup;
};

class SdlPlatform final : public engine::PlatformBackend {
    struct PassKey {};

public:
    struct StartResult {
        std::unique_ptr<SdlPlatform> platform;
        std::string error; // one line saying what is missing, when platform is null
    };

    // Names the window's class to the window manager (options.appId, so it finds the desktop
    // entry's icon and name) in the environment, where this SDL reads it: SDL_VIDEO_X11_WMCLASS
    // and SDL_VIDEO_WAYLAND_WMCLASS, each unless the user set it. Call it before any thread
    // starts: a variable set while another thread reads the environment (fontconfig's lookup of
    // the font does, at once) can crash that thread in getenv. Create itself sets none.
    static void PrepareEnvironment(const SdlOptions& options);

    // Starts SDL; only one platform may exist at a time. The sound card pulls `mixer` (the
    // engine's, engine::Audio::Mixer(), which must outlive the platform); with none the platform
    // has a mixer of its own.
    [[nodiscard]] static StartResult Create(const SdlOptions& options, engine::AudioMixer* mixer = nullptr);

    explicit SdlPlatform(PassKey);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void PumpEvents(engine::PlatformEvents& frame) override;
    [[nodiscard]] engine::RenderBackend& Renderer() override { return *_drawing; }
    void Present() override;
    [[nodiscard]] engine::AudioMixer& Mixer() override { return *_mixer; }
    void SetTargetFrameRate(int32_t framesPerSecond) override { _targetFrameRate = framesPerSecond; }
    void SetTextInput(bool enabled) override;

    // Waits for the font lookup given in SdlOptions::fontLookup, if any, and hands the font to the
    // renderer. Empty, or one line saying the font is not installed.
    [[nodiscard]] std::string AwaitFont();

    [[nodiscard]] SdlRenderer& Drawing() { return *_drawing; }
    [[nodiscard]] SdlAudioDevice* AudioDevice() { return _audio.get(); }
    [[nodiscard]] bool IsHeadless() const { return !_window; }
    [[nodiscard]] bool HasVsync() const { return _vsync; }
    [[nodiscard]] bool IsFullscreen() const;
    // F11 does this: desktop full screen (no mode switch) and back to the window.
    void ToggleFullscreen();
    // The audio back end in use, empty without sound.
    [[nodiscard]] const std::string& AudioDriver() const { return _audioDriver; }

    // The window size for a screen whose usable area (without panels) is `usable`: the wanted
    // size, shrunk with its shape kept until it fits with room left for the title bar.
    [[nodiscard]] static engine::PixelSize FitToUsable(engine::PixelSize wanted, engine::PixelSize usable);

private:
    [[nodiscard]] std::string StartWindow(const SdlOptions& options);
    [[nodiscard]] std::string StartHeadless(const SdlOptions& options);
    void StartAudio();
    void SetIcon(const engine::Image& icon);
    void UpdateSizes();
    void Pace();

    // Declared first so they are torn down last: SDL itself, then the audio device, window
    // and renderer, each before what it depends on.
    struct Session {
        bool sdl = false;
        bool ttf = false;
        ~Session();
    };
    Session _session;
    std::unique_ptr<engine::AudioMixer> _ownMixer; // only when no mixer was given
    engine::AudioMixer* _mixer = nullptr;
    std::unique_ptr<SdlAudioDevice> _audio;
    WindowHandle _window;
    SurfaceHandle _surface; // the headless target
    RendererHandle _renderer;
    std::unique_ptr<SdlRenderer> _drawing;
    SdlEventTranslator _translator;
    SdlGamepads _gamepads;         // closed before SDL itself stops
    std::vector<float> _silentMix; // headless runs pull the mixer into this so clips still end
    int32_t _targetFrameRate = 60;
    bool _vsync = false;
    std::string _audioDriver;
    uint64_t _nextFrameAt = 0;                                  // performance-counter ticks
    std::shared_future<std::optional<std::string>> _fontLookup; // until AwaitFont
};

} // namespace platform

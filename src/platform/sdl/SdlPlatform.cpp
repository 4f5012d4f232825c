// SDL start-up (window or headless), the event pump, presenting and frame pacing.
#include "platform/sdl/SdlPlatform.h"

#include "platform/sdl/FontLocator.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

namespace platform {

SdlPlatform::Session::~Session() {
    if (ttf) {
        TTF_Quit();
    }
    if (sdl) {
        IMG_Quit();
        SDL_Quit();
    }
}

SdlPlatform::SdlPlatform(PassKey) {}

SdlPlatform::~SdlPlatform() {
    // The audio thread stops before the mixer it reads goes away.
    _audio.reset();
}

SdlPlatform::StartResult SdlPlatform::Create(const SdlOptions& options, engine::AudioMixer* mixer) {
    std::string fontFile = options.fontFile;
    if (fontFile.empty()) {
        const std::optional<std::string> found = FontLocator::FindFamily(FontLocator::DefaultFamily);
        if (!found) {
            return {nullptr, std::string("the font \"") + FontLocator::DefaultFamily +
                                 "\" is not installed; install the package " +
                                 FontLocator::DefaultFontPackage};
        }
        fontFile = *found;
    }
    if (options.windowSize.width <= 0 || options.windowSize.height <= 0) {
        return {nullptr, "the window size must be positive"};
    }
    auto platform = std::make_unique<SdlPlatform>(PassKey{});
    if (mixer == nullptr) {
        platform->_ownMixer = std::make_unique<engine::AudioMixer>();
        mixer = platform->_ownMixer.get();
    }
    platform->_mixer = mixer;
    std::string error = options.headless ? platform->StartHeadless(options) : platform->StartWindow(options);
    if (!error.empty()) {
        return {nullptr, error};
    }
    if (TTF_Init() != 0) {
        return {nullptr, std::string("cannot start the font renderer: ") + TTF_GetError()};
    }
    platform->_session.ttf = true;
    platform->_drawing = std::make_unique<SdlRenderer>(platform->_renderer.get(), fontFile);
    platform->UpdateSizes();
    return {std::move(platform), {}};
}

std::string SdlPlatform::StartWindow(const SdlOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return std::string("cannot open a window: ") + SDL_GetError() +
               " (is there a display? --headless draws without one)";
    }
    _session.sdl = true;
    // With no display SDL quietly falls back to a driver that shows nothing; the game would then
    // run where nobody can see it. Those drivers are only for runs that ask for them by name.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        return "no display found (is DISPLAY or WAYLAND_DISPLAY set?); --headless draws without one";
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    engine::PixelSize size = options.windowSize;
    SDL_Rect usable{};
    if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the title bar: at most nine tenths of the usable height.
        const double scale = std::min({1.0, usable.w * 0.9 / size.width, usable.h * 0.9 / size.height});
        size = {static_cast<int32_t>(size.width * scale), static_cast<int32_t>(size.height * scale)};
    }
    _window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.width, size.height, flags));
    if (!_window) {
        return std::string("cannot open a window: ") + SDL_GetError();
    }
    _renderer.reset(
        SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!_renderer) {
        // No graphics acceleration: any renderer SDL has (the software one at worst).
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, 0));
    }
    if (!_renderer) {
        return std::string("cannot draw in the window: ") + SDL_GetError();
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer.get(), &info) == 0) {
        _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    // Typing is off until a text field asks for it, so phones show no keyboard by themselves.
    SDL_StopTextInput();
    if (options.audio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "glowtile: no sound (%s); playing on without sound\n", SDL_GetError());
        } else {
            _audio = std::make_unique<SdlAudioDevice>(*_mixer);
            _audio->Open();
        }
    }
    return {};
}

std::string SdlPlatform::StartHeadless(const SdlOptions& options) {
    if (SDL_Init(0) != 0) {
        return std::string("cannot start SDL: ") + SDL_GetError();
    }
    _session.sdl = true;
    _surface.reset(SDL_CreateRGBSurfaceWithFormat(0, options.windowSize.width, options.windowSize.height, 32,
                                                  SDL_PIXELFORMAT_RGBA32));
    if (!_surface) {
        return std::string("cannot make the offscreen image: ") + SDL_GetError();
    }
    _renderer.reset(SDL_CreateSoftwareRenderer(_surface.get()));
    if (!_renderer) {
        return std::string("cannot start the software renderer: ") + SDL_GetError();
    }
    return {};
}

void SdlPlatform::UpdateSizes() {
    const engine::PixelSize output = _drawing->OutputSize();
    engine::PixelSize window = output;
    if (_window) {
        SDL_GetWindowSize(_window.get(), &window.width, &window.height);
    }
    _translator.SetSizes(window, output);
}

void SdlPlatform::PumpEvents(engine::PlatformEvents& frame) {
    frame.BeginFrame();
    if (!_window) {
        return;
    }
    SDL_Event event{};
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateSizes();
                frame.resized = _drawing->OutputSize();
            }
            _translator.Translate(event, frame);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            _drawing->ReloadTextures();
            break;
        case SDL_AUDIODEVICEADDED:
            if (_audio) {
                _audio->OnDeviceAdded(event.adevice.iscapture != 0);
            }
            break;
        case SDL_AUDIODEVICEREMOVED:
            if (_audio) {
                _audio->OnDeviceRemoved(event.adevice.which, event.adevice.iscapture != 0);
            }
            break;
        default:
            _translator.Translate(event, frame);
            break;
        }
    }
}

void SdlPlatform::Present() {
    if (!_window) {
        // No sound card pulls the mixer headless; pull one frame's worth so clips still end.
        const int32_t frames = engine::AudioClip::SampleRate / std::max(_targetFrameRate, 1);
        _silentMix.resize(static_cast<size_t>(frames) * SdlAudioDevice::Channels);
        _mixer->Mix(_silentMix.data(), frames, SdlAudioDevice::Channels);
        return;
    }
    SDL_RenderPresent(_renderer.get());
    // Paced even with vsync: some drivers claim it and do not wait (the software renderer, a
    // hidden window), which would spin at hundreds of frames a second. With real vsync at the
    // target rate the present has already waited and this wait comes to nothing.
    Pace();
}

void SdlPlatform::Pace() {
    if (_targetFrameRate <= 0) {
        return;
    }
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t period = frequency / static_cast<uint64_t>(_targetFrameRate);
    const uint64_t now = SDL_GetPerformanceCounter();
    if (_nextFrameAt == 0 || now > _nextFrameAt + period) {
        // First frame, or far behind (a stall): start counting again instead of racing to catch up.
        _nextFrameAt = now + period;
        return;
    }
    if (now < _nextFrameAt) {
        SDL_Delay(static_cast<Uint32>((_nextFrameAt - now) * 1000 / frequency));
    }
    _nextFrameAt += period;
}

void SdlPlatform::SetTextInput(bool enabled) {
    if (!_window) {
        return;
    }
    if (enabled) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

} // namespace platform

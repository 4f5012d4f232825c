// SDL start-up (window or headless), the event pump, presenting and frame pacing.
#include "platform/sdl/SdlPlatform.h"

#include "platform/sdl/FontLocator.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlDrivers.h"

#include <algorithm>
#include <cstdio>

namespace platform {

SdlPlatform::Session::~Session() {
    if (ttf) {
        TTF_Quit();
    }
    if (sdl) {
        PngFile::Quit();
        SDL_Quit();
    }
}

namespace {
std::string NoFontError() {
    return std::string("the font \"") + FontLocator::DefaultFamily +
           "\" is not installed; install the package " + FontLocator::DefaultFontPackage;
}
} // namespace

SdlPlatform::SdlPlatform(PassKey) {}

std::string SdlPlatform::AwaitFont() {
    if (!_fontLookup.valid()) {
        return {};
    }
    const std::optional<std::string> found = _fontLookup.get();
    _fontLookup = {};
    if (!found) {
        return NoFontError();
    }
    _drawing->SetFontFile(*found);
    return {};
}

SdlPlatform::~SdlPlatform() {
    // The audio thread stops before the mixer it reads goes away.
    _audio.reset();
}

void SdlPlatform::PrepareEnvironment(const SdlOptions& options) {
    if (options.appId.empty()) {
        return;
    }
    // SDL 2.26 has no hint for these: its X11 and Wayland drivers read the environment alone.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
}

SdlPlatform::StartResult SdlPlatform::Create(const SdlOptions& options, engine::AudioMixer* mixer) {
    if (options.windowSize.width <= 0 || options.windowSize.height <= 0) {
        return {nullptr, "the window size must be positive"};
    }
    // The font is looked up while SDL starts, the two being independent.
    std::string fontFile = options.fontFile;
    FontLocator::Lookup lookup;
    if (fontFile.empty() && !options.fontLookup.valid()) {
        lookup = FontLocator::StartFinding(FontLocator::DefaultFamily);
    }
    auto platform = std::make_unique<SdlPlatform>(PassKey{});
    if (mixer == nullptr) {
        platform->_ownMixer = std::make_unique<engine::AudioMixer>();
        mixer = platform->_ownMixer.get();
    }
    platform->_mixer = mixer;
    std::string error = options.headless ? platform->StartHeadless(options) : platform->StartWindow(options);
    if (lookup.valid()) {
        const std::optional<std::string>& found = lookup.get();
        if (!found) {
            return {nullptr, NoFontError()};
        }
        fontFile = *found;
    }
    if (!error.empty()) {
        return {nullptr, error};
    }
    if (TTF_Init() != 0) {
        return {nullptr, std::string("cannot start the font renderer: ") + TTF_GetError()};
    }
    platform->_session.ttf = true;
    platform->_drawing = std::make_unique<SdlRenderer>(platform->_renderer.get(), fontFile,
                                                       platform->_surface ? platform->_surface->format->format
                                                                          : Uint32{SDL_PIXELFORMAT_UNKNOWN});
    // The offscreen surface holds each frame until the next is drawn on it.
    platform->_drawing->SetOutputKept(platform->_surface != nullptr);
    if (options.fontFile.empty() && options.fontLookup.valid()) {
        platform->_fontLookup = options.fontLookup;
    }
    platform->UpdateSizes();
    return {std::move(platform), {}};
}

engine::PixelSize SdlPlatform::FitToUsable(engine::PixelSize wanted, engine::PixelSize usable) {
    if (usable.width <= 0 || usable.height <= 0 || wanted.width <= 0 || wanted.height <= 0) {
        return wanted;
    }
    // Leave room for the title bar: at most nine tenths of the usable height.
    constexpr double UsableHeightShare = 0.9;
    const double scale = std::min({1.0, static_cast<double>(usable.width) / wanted.width,
                                   usable.height * UsableHeightShare / wanted.height});
    return {std::max(1, static_cast<int32_t>(wanted.width * scale)),
            std::max(1, static_cast<int32_t>(wanted.height * scale))};
}

std::string SdlPlatform::StartWindow(const SdlOptions& options) {
    const SdlDrivers::Environment environment = SdlDrivers::Current();
    if (environment.askedVideo.empty()) {
        const std::string drivers =
            SdlDrivers::VideoDrivers(SdlDrivers::AvailableVideoDrivers(), environment);
        if (drivers.empty()) {
            return SdlDrivers::NoDisplayReason(environment);
        }
        // Override: an empty SDL_VIDEODRIVER in the environment would otherwise win over the list.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    }
    if (SdlDrivers::SoftwareDrawing(environment)) {
        // Both, or SDL shows the software renderer's window surface through an OpenGL texture of
        // its own. Default priority: the user's SDL_FRAMEBUFFER_ACCELERATION still wins.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return environment.askedVideo.empty() ? SdlDrivers::NoDisplayReason(environment)
                                              : std::string("cannot open a window: ") + SDL_GetError() +
                                                    " (is there a display? --headless draws without one)";
    }
    _session.sdl = true;
    // Controllers are a bonus: a machine where they cannot start plays on with keys and pointer.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_ClearError();
    }
    // With no display SDL quietly falls back to a driver that shows nothing; the game would then
    // run where nobody can see it. Those drivers are only for runs that ask for them by name.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && driver != environment.askedVideo) {
        return SdlDrivers::NoDisplayReason(environment);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    engine::PixelSize size = options.windowSize;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect usable{};
    if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // A size the screen cannot hold would put the title bar, and so the way to move the
        // window, off screen.
        size = FitToUsable(size, {usable.w, usable.h});
        x = usable.x + (usable.w - size.width) / 2;
        y = usable.y + (usable.h - size.height) / 2;
    }
    _window.reset(SDL_CreateWindow(options.title.c_str(), x, y, size.width, size.height, flags));
    if (!_window) {
        return std::string("cannot open a window: ") + SDL_GetError();
    }
    SetIcon(options.icon);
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
        StartAudio();
    }
    return {};
}

void SdlPlatform::StartAudio() {
    const SdlDrivers::Environment environment = SdlDrivers::Current();
    SdlDrivers::QuietAlsa();
    std::string lastError;
    for (const std::string& driver : SdlDrivers::AudioDrivers(environment)) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            lastError = SDL_GetError();
            continue;
        }
        auto device = std::make_unique<SdlAudioDevice>(*_mixer);
        if (device->TryOpen()) {
            _audio = std::move(device);
            _audioDriver = driver;
            if (driver == SdlDrivers::SilentAudio && environment.askedAudio != driver) {
                std::fprintf(stderr, "glowtile: no sound device found; playing on without sound\n");
            }
            return;
        }
        lastError = SDL_GetError();
        device.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::fprintf(stderr, "glowtile: no sound (%s); playing on without sound\n", lastError.c_str());
}

void SdlPlatform::SetIcon(const engine::Image& icon) {
    if (icon.width <= 0 || icon.height <= 0) {
        return;
    }
    // SDL copies the pixels, so the surface only borrows the image for this call.
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<engine::Rgba8*>(icon.pixels.data()),
                                                             icon.width, icon.height, 32, icon.width * 4,
                                                             SDL_PIXELFORMAT_RGBA32));
    if (surface) {
        SDL_SetWindowIcon(_window.get(), surface.get());
    }
}

bool SdlPlatform::IsFullscreen() const {
    return _window && (SDL_GetWindowFlags(_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlPlatform::ToggleFullscreen() {
    if (!_window) {
        return;
    }
    SDL_SetWindowFullscreen(_window.get(), IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The size change comes back as a window event; the output size may be known already.
    UpdateSizes();
}

std::string SdlPlatform::StartHeadless(const SdlOptions& options) {
    if (SDL_Init(0) != 0) {
        return std::string("cannot start SDL: ") + SDL_GetError();
    }
    _session.sdl = true;
    // The order X11 and most window surfaces use, which SDL's software blitters serve fastest.
    _surface.reset(SDL_CreateRGBSurfaceWithFormat(0, options.windowSize.width, options.windowSize.height, 32,
                                                  SDL_PIXELFORMAT_ARGB8888));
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
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
                ToggleFullscreen();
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
            if (!_gamepads.Translate(event, frame)) {
                _translator.Translate(event, frame);
            }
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
#if defined(__EMSCRIPTEN__)
    // The browser calls each frame at its display's refresh; a wait here would stall the page.
    return;
#endif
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

// The start-up's stages: the work before the first frame, and the table of the frame stages.
#include "app/StartUp.h"

#include "content/scenes/Scenes.h"

#include "audio/SoundManager.h"

#include "engine/base/Work.h"

#include "platform/sdl/FontLocator.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

namespace {

// Set, the first frame's end is printed on stderr as the wall clock in nanoseconds, so a script
// that notes the clock before starting the game can time the start-up, loading included.
constexpr const char* FirstFrameStampVariable = "GLOWTILE_FIRST_FRAME_STAMP";

} // namespace

std::span<const StartUp::FrameStep> StartUp::FrameSteps() {
    // The music is asked for in the same pass as the clips are handed over.
    static constexpr std::array<FrameStep, 5> Steps = {{
        {Stage::FirstFrame, engine::FramePhase::PumpEvents, &StartUp::TrimHeap},
        {Stage::FirstFrame, engine::FramePhase::FrameEnd, &StartUp::StampFirstFrame},
        {Stage::RestOfTheArt, engine::FramePhase::FrameEnd, &StartUp::MakeRestOfTheArt},
        {Stage::Sounds, engine::FramePhase::PumpEvents, &StartUp::HandOverSounds},
        {Stage::Music, engine::FramePhase::PumpEvents, &StartUp::AskForMusic},
    }};
    return Steps;
}

StartUp::StartUp(engine::Engine& engine, std::optional<std::filesystem::path> artCache) : _engine(engine) {
    if (artCache) {
        _artCache =
            std::make_shared<const content::ArtCache>(std::move(*artCache), [](const std::string& line) {
                std::fprintf(stderr, "glowtile: %s\n", line.c_str());
            });
    }
}

std::optional<std::filesystem::path> StartUp::DefaultArtCacheFolder() {
#if defined(__EMSCRIPTEN__)
    return std::nullopt; // a page's files are gone with it
#else
    return content::ArtCache::DefaultFolder();
#endif
}

StartUp::~StartUp() {
    if (_hook != 0) {
        _engine.RemoveFrameHook(_hook);
    }
}

void StartUp::FindFont(platform::SdlOptions& sdl) {
    sdl.fontLookup = platform::FontLocator::StartFinding(platform::FontLocator::DefaultFamily);
}

void StartUp::MakeHomeArt(engine::PixelSize output) {
    _homeArt = engine::StartWork([output, cache = _artCache] {
        return content::SpriteLibrary::HomeFirst(content::Scenes::CellPixelsFor(output), cache);
    });
}

std::string StartUp::AwaitFont(platform::SdlPlatform& platform) {
    std::string missing = platform.AwaitFont();
    if (missing.empty()) {
        _stage = Stage::HomeArt;
    }
    return missing;
}

std::shared_ptr<content::SpriteLibrary> StartUp::AwaitHomeArt() {
    std::shared_ptr<content::SpriteLibrary> sprites = _homeArt.get();
    _sprites = sprites;
    _stage = Stage::FirstFrame;
    return sprites;
}

void StartUp::RunOnFrames(bool musicHeard) {
    _musicHeard = musicHeard;
    _stampFirstFrame = std::getenv(FirstFrameStampVariable) != nullptr;
    _step = 0;
    _stage = FrameSteps()[_step].stage;
    HookInto(FrameSteps()[_step].phase);
}

void StartUp::HookInto(engine::FramePhase phase) {
    _hook = _engine.AddFrameHook(phase, [this, phase] { Advance(phase); });
}

void StartUp::Advance(engine::FramePhase phase) {
    const std::span<const FrameStep> steps = FrameSteps();
    while (_step < steps.size() && steps[_step].phase == phase) {
        if (!(this->*steps[_step].run)()) {
            return;
        }
        ++_step;
        _stage = _step < steps.size() ? steps[_step].stage : Stage::Done;
    }
    // The engine's running pass holds its own copy of the hook, so it may go from under it. Added
    // again, it runs after the hooks added since (the art's refresh check among them).
    _engine.RemoveFrameHook(_hook);
    _hook = 0;
    if (_step < steps.size()) {
        HookInto(steps[_step].phase);
    }
}

bool StartUp::TrimHeap() {
    // The start-up work (the art made over threads, the saved data, the scene) leaves the heap
    // full of freed blocks between live ones, some megabytes that glibc keeps resident since only
    // the heap's top is ever handed back by itself.
#if defined(__GLIBC__)
    (void)malloc_trim(0);
#endif
    return true;
}

bool StartUp::StampFirstFrame() {
    if (_stampFirstFrame) {
        timespec now{};
        (void)clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "glowtile: first frame %lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    }
    return true;
}

bool StartUp::MakeRestOfTheArt() {
    if (const auto library = _sprites.lock()) {
        library->MakeRest();
    }
    return true;
}

bool StartUp::HandOverSounds() {
    if (!_sounds.valid()) {
        if (const auto library = _sprites.lock(); library && library->IsComplete()) {
            _sounds = engine::StartWork([] {
                return std::make_shared<const content::SoundLibrary>(content::SoundLibrary::Music::Later);
            });
        }
        return false;
    }
    if (!engine::IsWorkDone(_sounds)) {
        return false;
    }
    const std::shared_ptr<const content::SoundLibrary> library = _sounds.get();
    if (SoundManager::HasInstance()) {
        content::Scenes::AssignClips(SoundManager::Instance(), *library);
    }
    return true;
}

bool StartUp::AskForMusic() {
    // Offscreen, or in a window with no sound device, making the loop would hold up to 7 MB
    // (3.4 MB kept) for a clip nothing plays; the scenes play on as they do while it is made.
    if (_musicHeard) {
        _music = std::make_unique<content::BackgroundMusicLoader>(_engine);
    }
    return true;
}

} // namespace app

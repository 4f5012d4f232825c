// glowtile: reads the command line, opens the saved data, starts the SDL back end (a window, or
// headless), builds the first scene and runs the engine's frames until the player closes the
// window, presses Escape, or the asked frames are done.
#include "app/CommandLine.h"
#include "app/FrameLoop.h"
#include "content/ArtLibrary.h"
#include "content/Scenes.h"
#include "content/SoundLibrary.h"
#include "content/SpriteLibrary.h"
#include "persistence/PlayerPrefsManager.h"

#include "engine/Audio.h"
#include "engine/DataDirectory.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/SqliteSettingsStore.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlPlatform.h"

#include <chrono>
#include <cstdio>
#include <future>

namespace {

constexpr int StartFailureExitCode = 1;

uint32_t ClockSeed() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The saved data's store in the data folder. Throws engine::SettingsStoreError naming the
// folder or file when it cannot be used.
void OpenSettings(const app::AppOptions& options) {
    std::optional<std::filesystem::path> asked;
    if (options.dataDir) {
        asked = *options.dataDir;
    }
    engine::Settings::SetStore(
        std::make_shared<engine::SqliteSettingsStore>(engine::DefaultDataDirectory(asked)));
}

int Run(const app::AppOptions& options) {
    engine::Engine engine;
    // The sounds take longest to make; they are made while the store and the window open.
    std::future<std::shared_ptr<const content::SoundLibrary>> sounds =
        std::async(std::launch::async, [] { return std::make_shared<const content::SoundLibrary>(); });
    OpenSettings(options);
    // Loaded once for the whole run; a first run stores the defaults at once.
    (void)PlayerPrefsManager::Instance().savedData();

    platform::SdlOptions sdl;
    sdl.headless = options.headless;
    sdl.fullscreen = options.fullscreen;
    sdl.fitToDisplay = !options.size;
    if (options.size) {
        sdl.windowSize = *options.size;
    }
    platform::SdlPlatform::StartResult started = platform::SdlPlatform::Create(sdl, &engine::Audio::Mixer());
    if (!started.platform) {
        std::fprintf(stderr, "glowtile: %s\n", started.error.c_str());
        return StartFailureExitCode;
    }
    platform::SdlPlatform& platform = *started.platform;

    auto art = std::make_shared<const content::ArtLibrary>();
    auto sprites = std::make_shared<const content::SpriteLibrary>(*art);
    content::Scenes::Register({art, sounds.get(), sprites});
    engine::SceneManager::LoadSceneNow(content::Scenes::Demo);

    app::FrameLoop loop(engine, platform);
    bool screenshotFailed = false;
    // After the presentation's own Draw hook: the frame is drawn and not yet shown.
    const engine::Engine::HookId draw = engine.AddFrameHook(engine::FramePhase::Draw, [&] {
        if (options.screenshot.empty() || !options.frames || loop.Frame() != *options.frames) {
            return;
        }
        std::string error;
        if (!platform::PngFile::Save(platform.Renderer().ReadPixels(), options.screenshot, &error)) {
            std::fprintf(stderr, "glowtile: cannot write %s: %s\n", options.screenshot.c_str(),
                         error.c_str());
            screenshotFailed = true;
            engine.RequestQuit();
        }
    });
    loop.Run(options.frames);
    engine.RemoveFrameHook(draw);
    return screenshotFailed ? StartFailureExitCode : 0;
}

} // namespace

int main(int argc, char** argv) {
    const app::CommandLine::Result parsed = app::CommandLine::Parse(argc, argv);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    const app::AppOptions& options = *parsed.options;
    if (!options.artSheet.empty()) {
        std::fprintf(stderr, "glowtile: --art-sheet is not available yet\n");
        return 2;
    }
    engine::Random::InitState(options.seed ? *options.seed : ClockSeed());
    try {
        return Run(options);
    } catch (const engine::SettingsStoreError& error) {
        std::fprintf(stderr, "glowtile: cannot use the saved data at %s\n", error.what());
        return StartFailureExitCode;
    }
}

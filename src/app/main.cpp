// glowtile: reads the command line, opens the saved data, starts the SDL back end (a window, or
// headless) and the online services (house ads, the local games service), builds the home scene
// and runs the engine's frames until the player closes the window, quits from the game, or the
// asked frames are done. With --art-sheet it draws the art's contact sheet offscreen instead and
// stops; with --simulate it plays games by itself headless and prints their summary. --events
// writes every event of the bus to a file.
#include "app/CommandLine.h"
#include "app/EventLog.h"
#include "app/FrameCapture.h"
#include "app/FrameLoop.h"
#include "app/Simulation.h"
#include "audio/SoundManager.h"
#include "board/types/BlockType.h"
#include "content/art/AppIcon.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ArtSheet.h"
#include "content/art/SpriteLibrary.h"
#include "content/scenes/ArtRefresh.h"
#include "content/scenes/Scenes.h"
#include "content/sound/BackgroundMusicLoader.h"
#include "content/sound/SoundLibrary.h"
#include "persistence/PlayerPrefsManager.h"
#include "sdk/ads/HouseAds.h"
#include "sdk/games/LocalGamesService.h"
#include "services/AdmobController.h"
#include "services/GoogleServicesController.h"

#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "platform/headless/ManualClock.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/SdlPlatform.h"
#include "random/Random.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int StartFailureExitCode = 1;
// Window managers scale the window's icon down for title bars and task switchers.
constexpr int32_t WindowIconPixels = 128;

// Set, the first frame's end is printed on stderr as the wall clock in nanoseconds, so a script
// that notes the clock before starting the game can time the start-up, loading included.
constexpr const char* FirstFrameStampVariable = "GLOWTILE_FIRST_FRAME_STAMP";

void StampFirstFrame(engine::Engine& engine) {
    if (std::getenv(FirstFrameStampVariable) == nullptr) {
        return;
    }
    auto stamped = std::make_shared<bool>(false);
    (void)engine.AddFrameHook(engine::FramePhase::FrameEnd, [stamped] {
        if (*stamped) {
            return;
        }
        *stamped = true;
        timespec now{};
        (void)clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "glowtile: first frame %lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    });
}

// The big buffers (the atlas page, sound being synthesised, the music while it is made) are made
// once and freed. glibc would raise its mmap threshold past the first one freed and serve the
// later ones from the heap, and give each start-up thread an arena of its own: both keep freed
// megabytes resident. A fixed threshold hands every big buffer back when it goes; one arena
// serves threads that allocate little after the start (the audio thread allocates nothing).
void KeepPeakMemoryLow() {
#if defined(__GLIBC__)
    constexpr int BigBufferBytes = 128 * 1024; // glibc's starting threshold, kept fixed
    (void)mallopt(M_MMAP_THRESHOLD, BigBufferBytes);
    (void)mallopt(M_ARENA_MAX, 1);
#endif
}

// The music loop is made after the first frame only where it can be heard: a headless run opens
// no sound device, nor does a window where none could be opened, and making the loop holds up
// to 7 MB (3.4 MB kept) for a clip nothing would play. Without it the scenes play on as they do
// while it is being made.
std::unique_ptr<content::BackgroundMusicLoader> LoadMusicWhereHeard(engine::Engine& engine,
                                                                    platform::SdlPlatform& platform) {
    if (platform.AudioDevice() == nullptr) {
        return nullptr;
    }
    return std::make_unique<content::BackgroundMusicLoader>(engine);
}

// The start-up work (the art made over threads, the sounds, the scene) leaves the heap full of
// freed blocks between live ones, some megabytes that glibc keeps resident since only the heap's
// top is ever handed back by itself. Handed back once, as the first frame starts: the atlas's
// first upload, the largest moment of the run, comes in that frame.
void TrimHeapAtFirstFrame(engine::Engine& engine) {
#if defined(__GLIBC__)
    auto trimmed = std::make_shared<bool>(false);
    (void)engine.AddFrameHook(engine::FramePhase::PumpEvents, [trimmed] {
        if (!*trimmed) {
            *trimmed = true;
            (void)malloc_trim(0);
        }
    });
#else
    (void)engine;
#endif
}

uint32_t ClockSeed() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::filesystem::path DataDirectory(const app::AppOptions& options) {
    std::optional<std::filesystem::path> asked;
    if (options.dataDir) {
        asked = *options.dataDir;
    }
    return engine::DefaultDataDirectory(app::DataFolderName, asked);
}

// The saved data's store in the data folder. Throws engine::SettingsStoreError naming the
// folder or file when it cannot be used.
void OpenSettings(const app::AppOptions& options) {
    engine::Settings::SetStore(std::make_shared<engine::SqliteSettingsStore>(DataDirectory(options)));
}

// The services the run-long controllers use, for as long as it lives: the house ads (or none
// with --ads off) and the local games service in the data folder (signed out with --offline).
class Services {
public:
    Services(const app::AppOptions& options, engine::Engine& engine, const content::SpriteLibrary& sprites) {
        sdk::ads::HouseAdsSettings ads;
        ads.mode = options.ads == app::AdsMode::Off ? sdk::ads::AdsMode::Off : sdk::ads::AdsMode::House;
        ads.artwork =
            sprites.Find(content::ArtLibrary::BlockName(5, static_cast<int32_t>(BlockType::Four_Square)));
        _ads = std::make_shared<sdk::ads::HouseAds>(engine.GetMainThreadQueue(), ads);
        AdmobController::SetAdsService(_ads);
        sdk::games::LocalGamesServiceSettings games;
        games.offline = options.offline;
        GoogleServicesController::SetGamesService(std::make_shared<sdk::games::LocalGamesService>(
            DataDirectory(options), engine.GetMainThreadQueue(), games));
    }
    // The worker thread of the ads ends before the engine it reports to.
    ~Services() {
        AdmobController::SetAdsService(nullptr);
        GoogleServicesController::SetGamesService(nullptr);
    }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

private:
    std::shared_ptr<sdk::ads::HouseAds> _ads;
};

platform::SdlPlatform::StartResult StartPlatform(const platform::SdlOptions& sdl) {
    platform::SdlPlatform::StartResult started = platform::SdlPlatform::Create(sdl, &engine::Audio::Mixer());
    if (!started.platform) {
        std::fprintf(stderr, "glowtile: %s\n", started.error.c_str());
    }
    return started;
}

// The sprites for an output of this size: the home screen's art made now, the rest once the
// first frame is drawn (so on few cores it does not compete with it), long before a player can
// reach the game, whose load would wait for it otherwise.
std::shared_ptr<content::SpriteLibrary> MakeHomeArtFirst(engine::PixelSize output) {
    return content::SpriteLibrary::HomeFirst(content::Scenes::CellPixelsFor(output));
}

void MakeRestAfterFirstFrame(engine::Engine& engine, const std::shared_ptr<content::SpriteLibrary>& sprites) {
    // Asked once: the frame loop need not take the library's lock every frame after.
    auto asked = std::make_shared<bool>(false);
    (void)engine.AddFrameHook(engine::FramePhase::FrameEnd,
                              [asked, weak = std::weak_ptr<const content::SpriteLibrary>(sprites)] {
                                  if (*asked) {
                                      return;
                                  }
                                  *asked = true;
                                  if (const auto library = weak.lock()) {
                                      library->MakeRest();
                                  }
                              });
}

// The clips are made once the rest of the art is (on few cores, making them sooner would hold up
// the art and the font the first frame waits for, and made at once their buffers would add up),
// and reach the run's sound manager at the start of the first frame after they are made: a click
// before then plays nothing. True once they are handed over.
std::shared_ptr<const bool> MakeSoundsAfterTheArt(engine::Engine& engine,
                                                  const std::shared_ptr<content::SpriteLibrary>& sprites) {
    auto pending = std::make_shared<std::future<std::shared_ptr<const content::SoundLibrary>>>();
    auto handedOver = std::make_shared<bool>(false);
    (void)engine.AddFrameHook(
        engine::FramePhase::PumpEvents,
        [pending, handedOver, weak = std::weak_ptr<const content::SpriteLibrary>(sprites)] {
            if (*handedOver) {
                return;
            }
            if (!pending->valid()) {
                if (const auto library = weak.lock(); library && library->IsComplete()) {
                    *pending = std::async(std::launch::async, [] {
                        return std::make_shared<const content::SoundLibrary>(
                            content::SoundLibrary::Music::Later);
                    });
                }
                return;
            }
            if (pending->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                return;
            }
            *handedOver = true;
            const std::shared_ptr<const content::SoundLibrary> library = pending->get();
            if (SoundManager::HasInstance()) {
                content::Scenes::AssignClips(SoundManager::Instance(), *library);
            }
        });
    return handedOver;
}

int Play(const app::AppOptions& options) {
    platform::SdlOptions sdl;
    sdl.headless = options.headless;
    sdl.fullscreen = options.fullscreen;
    if (options.size) {
        sdl.windowSize = *options.size;
    }
    sdl.appId = GLOWTILE_APP_ID;
    // fontconfig reads its whole configuration to find the font: meanwhile the window opens and
    // the art and the saved data are made.
    sdl.fontLookup = platform::FontLocator::StartFinding(platform::FontLocator::DefaultFamily);
    // Offscreen, time moves a frame at a time; in a window it is the real time.
    const auto fixedClock = std::make_shared<engine::ManualClock>();
    engine::Engine engine(options.headless ? std::shared_ptr<const engine::Clock>(fixedClock)
                                           : std::make_shared<engine::SteadyClock>());
    // Made for the output's pixels, so the board's art is shown at its own size, while the saved
    // data opens (a first run creates its store and writes the defaults). Offscreen the output is
    // the asked size, known before the platform starts; a window's is known once it is open.
    std::future<std::shared_ptr<content::SpriteLibrary>> art;
    if (options.headless) {
        art = std::async(std::launch::async, MakeHomeArtFirst, sdl.windowSize);
    }
    if (!options.headless) {
        sdl.icon = content::AppIcon::Draw(WindowIconPixels);
    }
    // The window first: a start that fails for want of a display leaves no saved data behind.
    const platform::SdlPlatform::StartResult started = StartPlatform(sdl);
    if (!started.platform) {
        return StartFailureExitCode;
    }
    if (!options.screenshot.empty()) {
        // A picture people look at: scaled panels and buttons are sampled smoothly, whatever the
        // software renderer's scratch images cost.
        started.platform->Drawing().SetSmoothSoftwareScaling(true);
    }
    if (!art.valid()) {
        art = std::async(std::launch::async, MakeHomeArtFirst, started.platform->Renderer().OutputSize());
    }
    OpenSettings(options);
    // Loaded once for the whole run; a first run stores the defaults at once.
    (void)PlayerPrefsManager::Instance().savedData();
    // The texts are measured from the scene's build on.
    if (const std::string noFont = started.platform->AwaitFont(); !noFont.empty()) {
        std::fprintf(stderr, "glowtile: %s\n", noFont.c_str());
        return StartFailureExitCode;
    }
    const std::shared_ptr<content::SpriteLibrary> sprites = art.get();
    const Services services(options, engine, *sprites);
    content::Scenes::Register({nullptr, nullptr, sprites});
    engine::SceneManager::LoadSceneNow(content::Scenes::Home);

    app::FrameLoop loop(engine, *started.platform);
    if (options.headless) {
        loop.UseFixedSteps(*fixedClock);
    }
    const app::FrameCapture capture(engine, *started.platform, loop, options.screenshot,
                                    options.frames.value_or(0));
    StampFirstFrame(engine);
    TrimHeapAtFirstFrame(engine);
    MakeRestAfterFirstFrame(engine, sprites);
    // A window made much larger (or smaller) gets its board's art made again at the new size.
    const content::ArtRefresh refresh(engine, sprites);
    const std::shared_ptr<const bool> soundsMade = MakeSoundsAfterTheArt(engine, sprites);
    // The music is made once the rest of the art and the clips are: made at once, their buffers
    // would add up.
    std::unique_ptr<content::BackgroundMusicLoader> music;
    auto musicAsked = std::make_shared<bool>(false);
    (void)engine.AddFrameHook(engine::FramePhase::PumpEvents,
                              [&engine, &music, musicAsked, soundsMade, &platform = *started.platform] {
                                  if (!*musicAsked && *soundsMade) {
                                      *musicAsked = true;
                                      music = LoadMusicWhereHeard(engine, platform);
                                  }
                              });
    loop.Run(options.frames);
    return capture.Failed() ? StartFailureExitCode : 0;
}

// A folder of its own for a self-play run not given a --data-dir, made in the system's
// temporary folder and removed with everything in it when the run ends.
class ScratchDataFolder {
public:
    // Empty path() when no folder could be made; error() says why.
    ScratchDataFolder() {
        std::error_code failed;
        const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
        if (failed) {
            _error = failed.message();
            return;
        }
        std::string pattern = (base / "glowtile-self-play-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            _error = pattern + ": " + std::strerror(errno);
            return;
        }
        _path = pattern;
    }
    ~ScratchDataFolder() {
        if (!_path.empty()) {
            std::error_code ignored;
            (void)std::filesystem::remove_all(_path, ignored);
        }
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return _path; }
    [[nodiscard]] const std::string& error() const { return _error; }

private:
    std::filesystem::path _path;
    std::string _error;
};

// Self-play on a headless engine of its own, through the real saved data's store. Given a
// --data-dir it plays on that folder's saved data, as a player would; without one it plays on a
// fresh folder removed at the end, so the player's own best score, level and leaderboard are
// never a robot's, and the same seed always plays the same games.
int Simulate(app::AppOptions options, uint32_t seed) {
    std::optional<ScratchDataFolder> scratch;
    if (!options.dataDir) {
        scratch.emplace();
        if (scratch->path().empty()) {
            std::fprintf(stderr, "glowtile: cannot make a data folder for self-play: %s\n",
                         scratch->error().c_str());
            return StartFailureExitCode;
        }
        options.dataDir = scratch->path().string();
    }
    app::SimulationOptions simulation;
    simulation.games = *options.simulate;
    simulation.seed = seed;
    simulation.search =
        options.advisor == app::AdvisorSearch::Literal ? AIInput::Search::Literal : AIInput::Search::Fast;
    return app::Simulation::Run(
        simulation, [&options] { OpenSettings(options); },
        [&options](engine::Engine& engine, const content::SpriteLibrary& sprites) {
            return std::shared_ptr<void>(std::make_shared<Services>(options, engine, sprites));
        },
        stdout, stderr);
}

// Draws every sprite into one picture through the renderer, offscreen, and stops.
int WriteArtSheet(const app::AppOptions& options) {
    engine::Engine engine;
    const content::ArtLibrary art;
    const content::SpriteLibrary sprites(art);
    platform::SdlOptions sdl;
    sdl.headless = true;
    sdl.windowSize = content::ArtSheet::Size(sprites.Names().size());
    const platform::SdlPlatform::StartResult started = StartPlatform(sdl);
    if (!started.platform) {
        return StartFailureExitCode;
    }
    // Drawn once: the shrunk and enlarged sprites are sampled smoothly, whatever it costs.
    started.platform->Drawing().SetSmoothSoftwareScaling(true);
    engine::SceneManager::RegisterScene("ArtSheet", [&sprites] { content::ArtSheet::Build(sprites); });
    engine::SceneManager::LoadSceneNow("ArtSheet");
    app::FrameLoop loop(engine, *started.platform);
    const app::FrameCapture capture(engine, *started.platform, loop, options.artSheet, 1);
    loop.Run(1);
    return capture.Failed() ? StartFailureExitCode : 0;
}

} // namespace

int main(int argc, char** argv) {
    KeepPeakMemoryLow();
    const app::CommandLine::Result parsed = app::CommandLine::Parse(argc, argv);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    const app::AppOptions& options = *parsed.options;
    const uint32_t seed = options.seed ? *options.seed : ClockSeed();
    engine::Random::InitState(seed);
    if (!options.artSheet.empty()) {
        return WriteArtSheet(options);
    }
    // Opened before anything else, so a file that cannot be written stops the run before the
    // saved data is touched.
    std::optional<app::EventLog> events;
    if (!options.events.empty()) {
        try {
            events.emplace(options.events);
        } catch (const std::runtime_error& error) {
            std::fprintf(stderr, "glowtile: cannot write the events to %s\n", error.what());
            return StartFailureExitCode;
        }
    }
    int code = StartFailureExitCode;
    try {
        code = options.simulate ? Simulate(options, seed) : Play(options);
    } catch (const engine::SettingsStoreError& error) {
        std::fprintf(stderr, "glowtile: cannot use the saved data at %s\n", error.what());
        return StartFailureExitCode;
    }
    if (events) {
        if (const std::optional<std::string> failed = events->Finish()) {
            std::fprintf(stderr, "glowtile: %s\n", failed->c_str());
            return StartFailureExitCode;
        }
    }
    return code;
}

// glowtile: reads the command line, opens the saved data, starts the SDL back end (a window, or
// headless) and the online services (house ads, the local games service), builds the home scene
// and runs the engine's frames until the player closes the window, quits from the game, or the
// asked frames are done. With --art-sheet it draws the art's contact sheet offscreen instead and
// stops; with --simulate it plays games by itself headless and prints their summary (and with
// --records writes each game's record); with --replay it plays a record by the rules alone and
// stops. --events writes every event of the bus to a file.
//
// A game's start-up is app::StartUp, in stages that end in this order: the font (looked up on a
// worker thread while the window opens) and the home screen's art (made on a worker thread while
// the saved data opens) before the home scene is built; then, behind one frame hook, the first
// frame (the heap trimmed as it starts), the rest of the art (started as frame 1 ends), the sounds
// (made once the art is, handed over the frame after) and the music (asked for in that frame,
// where it can be heard). StartUp.h says why each starts where it does.
//
// Everything runs under app::TopLevel: an exception out of any of it, a frame's included, is one
// "glowtile: ..." line and exit code 1 once the engine and the platform are released.
#include "app/CommandLine.h"
#include "app/EventLog.h"
#include "app/FrameCapture.h"
#include "app/FrameLoop.h"
#include "app/LeaderboardAccount.h"
#include "app/PageEvents.h"
#include "app/Simulation.h"
#include "app/StartUp.h"
#include "app/TopLevel.h"
#include "board/types/BlockType.h"
#include "content/art/AppIcon.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ArtSheet.h"
#include "content/art/SpriteLibrary.h"
#include "content/scenes/ArtRefresh.h"
#include "content/scenes/Scenes.h"
#include "persistence/PlayerPrefsManager.h"
#include "scenes/GameInPlay.h"
#include "sdk/ads/HouseAds.h"
#include "sdk/games/LocalGamesService.h"
#if !defined(__EMSCRIPTEN__)
#include "sdk/online/OnlineGamesService.h"
#define GLOWTILE_HAS_ONLINE_BOARD 1
#else
#define GLOWTILE_HAS_ONLINE_BOARD 0
#endif
#include "services/AdmobController.h"
#include "services/GoogleServicesController.h"
#include "services/HouseAdTips.h"

#include "engine/audio/Audio.h"
#include "engine/base/ExceptionText.h"
#include "engine/base/Utf8.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "platform/headless/ManualClock.h"
#include "platform/sdl/SdlPlatform.h"
#include "random/Random.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

constexpr int StartFailureExitCode = app::TopLevel::FailureExitCode;
#if GLOWTILE_HAS_ONLINE_BOARD
// The leaderboard server of a played run when its command line names none.
constexpr const char* LeaderboardVariable = "GLOWTILE_LEADERBOARD_URL";
#endif
// Window managers scale the window's icon down for title bars and task switchers.
constexpr int32_t WindowIconPixels = 128;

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

#if GLOWTILE_HAS_ONLINE_BOARD
// The leaderboard server the run ranks its games on: --leaderboard, else the environment's
// GLOWTILE_LEADERBOARD_URL for a played run (self-play stays offline unless asked on its command
// line). An address the environment holds that is no server's is one line, and the board kept
// on this machine is used.
std::optional<std::string> LeaderboardServer(const app::AppOptions& options) {
    if (options.leaderboardUrl || options.simulate) {
        return options.leaderboardUrl;
    }
    const char* variable = std::getenv(LeaderboardVariable);
    if (variable == nullptr || *variable == '\0') {
        return std::nullopt;
    }
    std::optional<std::string> url = app::LeaderboardUrl(variable);
    if (!url) {
        std::fprintf(stderr,
                     "glowtile: %s is no http://HOST:PORT address; the leaderboard on this machine is used\n",
                     LeaderboardVariable);
    }
    return url;
}

// The online service's account, read and kept through a store of the worker's own on the saved
// data's file. A store that cannot be opened is one line (its file named) and no account.
void ConnectAccount(sdk::online::OnlineGamesServiceSettings& online, const std::string& url) {
    const engine::SettingsStore::Opener open = engine::Settings::SharedStore()->AnotherOpener();
    if (!open) {
        return;
    }
    online.loadCredentials = [open, url]() -> std::optional<sdk::online::Credentials> {
        try {
            const std::unique_ptr<engine::SettingsStore> store = open();
            if (const std::optional<app::LeaderboardAccount> account =
                    app::LeaderboardAccounts::Find(*store, url)) {
                return sdk::online::Credentials{account->playerId, account->token};
            }
        } catch (const engine::SettingsStoreError& error) {
            std::fprintf(stderr, "glowtile: the leaderboard account cannot be read: %s\n", error.what());
        }
        return std::nullopt;
    };
    online.saveCredentials = [open, url](const sdk::online::Credentials& credentials) {
        try {
            const std::unique_ptr<engine::SettingsStore> store = open();
            return app::LeaderboardAccounts::Keep(*store, url, {credentials.playerId, credentials.token});
        } catch (const engine::SettingsStoreError& error) {
            std::fprintf(stderr, "glowtile: the leaderboard account cannot be kept: %s\n", error.what());
        }
        return false;
    };
}

#endif

// The services the run-long controllers use, for as long as it lives: the house ads (or none
// with --ads off) and the games service (signed out with --offline), each working on a thread of
// its own: the online one on a leaderboard server when the run names one, else the local one in
// the data folder. Without --ads the player's setting turns the house ads on and off, at once;
// with it, the command line decides for the whole run.
class Services {
public:
    Services(const app::AppOptions& options, engine::Engine& engine, const content::SpriteLibrary& sprites) {
        sdk::ads::HouseAdsSettings ads;
        ads.mode = options.ads == app::AdsMode::Off ? sdk::ads::AdsMode::Off : sdk::ads::AdsMode::House;
        ads.artwork =
            sprites.Find(content::ArtLibrary::BlockName(5, static_cast<int32_t>(BlockType::Four_Square)));
        ads.tips = [] { return HouseAdTips::Tips(); };
        _ads = std::make_shared<sdk::ads::HouseAds>(engine.GetMainThreadQueue(), ads);
        AdmobController::SetAdsService(_ads);
        AdmobController::SetFollowsAdsSetting(!options.adsFixed);
        // A leaderboard file that cannot be used loses nothing the player keeps (the best is in
        // the saved data), so the game plays on signed out, with one line for each fault.
        const auto reportFault = [](const std::string& line) {
            std::fprintf(stderr, "glowtile: %s\n", line.c_str());
        };
#if GLOWTILE_HAS_ONLINE_BOARD
        if (const std::optional<std::string> url = LeaderboardServer(options); url && !options.offline) {
            sdk::online::OnlineGamesServiceSettings online;
            online.url = *url;
            online.reportFault = reportFault;
            ConnectAccount(online, *url);
            if (options.simulate) {
                // Self-play starts its games back to back: the runs for them are fetched first.
                online.runPoolSize = std::clamp(*options.simulate, online.runPoolSize, SelfPlayRunPool);
            }
            _online = std::make_shared<sdk::online::OnlineGamesService>(DataDirectory(options),
                                                                        engine.GetMainThreadQueue(), online);
            GoogleServicesController::SetGamesService(_online);
            if (options.simulate) {
                _reportPosts = true;
                _online->Initialize(sdk::games::ClientConfiguration::Default());
                _online->Authenticate(false, nullptr);
                if (!_online->WaitForRuns(std::min(*options.simulate, online.runPoolSize), SelfPlayWait)) {
                    std::fprintf(stderr,
                                 "glowtile: the leaderboard server gave no runs in %lld s; games without "
                                 "one are played unranked\n",
                                 static_cast<long long>(SelfPlayWait.count() / 1000));
                }
            }
            return;
        }
#endif
        sdk::games::LocalGamesServiceSettings games;
        games.offline = options.offline;
        games.reportFault = reportFault;
        GoogleServicesController::SetGamesService(std::make_shared<sdk::games::LocalGamesService>(
            DataDirectory(options), engine.GetMainThreadQueue(), games));
    }
    // The worker threads end before the engine they report to; the games service's finishes the
    // posts still queued first.
    ~Services() {
#if GLOWTILE_HAS_ONLINE_BOARD
        if (_reportPosts) {
            // Self-play's games are posted before it stops, as far as the server lets them be.
            _online->WaitForIdle();
            (void)_online->WaitForOutboxEmpty(SelfPlayWait);
            const sdk::online::OnlineStats stats = _online->Stats();
            std::fprintf(
                stderr,
                "leaderboard: %lld posts sent, %lld accepted, %lld failed and kept to try again, %lld "
                "refused, %lld still waiting\n",
                static_cast<long long>(stats.postsSent), static_cast<long long>(stats.postsAccepted),
                static_cast<long long>(stats.postsRetried), static_cast<long long>(stats.postsDropped),
                static_cast<long long>(_online->OutboxSize()));
        }
#endif
        AdmobController::SetAdsService(nullptr);
        AdmobController::SetFollowsAdsSetting(true);
        GoogleServicesController::SetGamesService(nullptr);
    }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

private:
    std::shared_ptr<sdk::ads::HouseAds> _ads;
#if GLOWTILE_HAS_ONLINE_BOARD
    // Self-play's run pool at most, and how long it waits for the runs and for its posts.
    static constexpr int32_t SelfPlayRunPool = 50;
    static constexpr std::chrono::milliseconds SelfPlayWait{20000};
    std::shared_ptr<sdk::online::OnlineGamesService> _online;
    bool _reportPosts = false;
#endif
};

platform::SdlPlatform::StartResult StartPlatform(const platform::SdlOptions& sdl) {
    platform::SdlPlatform::StartResult started = platform::SdlPlatform::Create(sdl, &engine::Audio::Mixer());
    if (!started.platform) {
        std::fprintf(stderr, "glowtile: %s\n", started.error.c_str());
    }
    return started;
}

// Everything a played run holds while its frames run, in the order it is made; it goes in the
// reverse order. On the heap: a browser runs the frames after main has returned.
struct PlaySession {
    std::shared_ptr<engine::ManualClock> fixedClock = std::make_shared<engine::ManualClock>();
    std::optional<engine::Engine> engine;
    std::optional<app::StartUp> startUp;
    platform::SdlPlatform::StartResult started;
    std::optional<Services> services;
    std::optional<app::FrameLoop> loop;
    std::optional<app::FrameCapture> capture;
    std::optional<content::ArtRefresh> refresh;
    app::PageEvents pageEvents;
    std::optional<int64_t> frames;
};

#if defined(__EMSCRIPTEN__)
// One frame, each time the browser paints; after the last the session goes and the page stays.
void RunBrowserFrame(void* data) {
    auto* session = static_cast<PlaySession*>(data);
    bool more = false;
    try {
        more = session->loop->RunOne(session->frames);
    } catch (...) {
        std::fprintf(stderr, "glowtile: %s\n", engine::CurrentExceptionText().c_str());
    }
    if (!more) {
        emscripten_cancel_main_loop();
        delete session;
    }
}
#endif

int Play(const app::AppOptions& options) {
    auto session = std::make_unique<PlaySession>();
    platform::SdlOptions sdl;
    sdl.headless = options.headless;
    sdl.fullscreen = options.fullscreen;
    if (options.size) {
        sdl.windowSize = *options.size;
    }
    sdl.appId = GLOWTILE_APP_ID;
    // Before the engine and the start-up's first thread (the font lookup): the environment is
    // not changed once a thread may be reading it.
    platform::SdlPlatform::PrepareEnvironment(sdl);
    // Offscreen, time moves a frame at a time; in a window it is the real time.
    const std::shared_ptr<engine::ManualClock>& fixedClock = session->fixedClock;
    engine::Engine& engine =
        session->engine.emplace(options.headless ? std::shared_ptr<const engine::Clock>(fixedClock)
                                                 : std::make_shared<engine::SteadyClock>());
    app::StartUp& startUp = session->startUp.emplace(engine);
    startUp.FindFont(sdl);
    if (options.headless) {
        startUp.MakeHomeArt(sdl.windowSize);
    }
    if (!options.headless) {
        sdl.icon = content::AppIcon::Draw(WindowIconPixels);
    }
    // The window first: a start that fails for want of a display leaves no saved data behind.
    session->started = StartPlatform(sdl);
    const platform::SdlPlatform::StartResult& started = session->started;
    if (!started.platform) {
        return StartFailureExitCode;
    }
    if (!options.screenshot.empty()) {
        // A picture people look at: scaled panels and buttons are sampled smoothly, whatever the
        // software renderer's scratch images cost.
        started.platform->Drawing().SetSmoothSoftwareScaling(true);
    }
    if (!startUp.IsMakingHomeArt()) {
        startUp.MakeHomeArt(started.platform->Renderer().OutputSize());
    }
    OpenSettings(options);
    // Loaded once for the whole run; a first run stores the defaults at once.
    (void)PlayerPrefsManager::Instance().savedData();
    // The texts are measured from the scene's build on.
    if (const std::string noFont = startUp.AwaitFont(*started.platform); !noFont.empty()) {
        std::fprintf(stderr, "glowtile: %s\n", noFont.c_str());
        return StartFailureExitCode;
    }
    const std::shared_ptr<content::SpriteLibrary> sprites = startUp.AwaitHomeArt();
    session->services.emplace(options, engine, *sprites);
    content::Scenes::Register({nullptr, nullptr, sprites});
    engine::SceneManager::LoadSceneNow(content::Scenes::Home);

    app::FrameLoop& loop = session->loop.emplace(engine, *started.platform);
    if (options.headless) {
        loop.UseFixedSteps(*fixedClock);
    }
    const app::FrameCapture& capture = session->capture.emplace(
        engine, *started.platform, loop, options.screenshot, options.frames.value_or(0));
    // Hooked in ahead of the art's refresh check: the first frame's heap trim runs before it, the
    // later stages, whose hook moves, after it.
    startUp.RunOnFrames(started.platform->AudioDevice() != nullptr);
    // A window made much larger (or smaller) gets its board's art made again at the new size.
    session->refresh.emplace(engine, sprites);
    session->frames = options.frames;
#if defined(__EMSCRIPTEN__)
    // The browser calls the frames from here on, at its own refresh (0: requestAnimationFrame).
    (void)capture;
    emscripten_set_main_loop_arg(&RunBrowserFrame, session.release(), 0, 0);
    return 0;
#else
    loop.Run(options.frames);
    // Quit and the window's close end the loop: the last turn kept reaches the disk first.
    (void)GameInPlay::FinishWrites();
    return capture.Failed() ? StartFailureExitCode : 0;
#endif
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
            _error = TemporaryFolderName() + ": " + failed.message();
            return;
        }
        std::string pattern = (base / "glowtile-self-play-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            _error = engine::Quoted(pattern) + ": " + std::strerror(errno);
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
    // The folder the system tried: the first of these set, as the standard library looks them
    // up, else its own default. Its error names none.
    static std::string TemporaryFolderName() {
        for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
            if (const char* value = std::getenv(variable)) {
                return std::string(variable) + " " + engine::Quoted(value);
            }
        }
        return "the temporary folder";
    }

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
    simulation.recordsDir = options.records;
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

// Everything the program does, under main's top-level handler.
int RunGlowtile(int argc, char** argv) {
    const app::CommandLine::Result parsed = app::CommandLine::Parse(argc, argv);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    const app::AppOptions& options = *parsed.options;
    // A record is played by the rules alone: no engine, no saved data, no window.
    if (!options.replay.empty()) {
        return app::Simulation::Replay(options.replay, stdout, stderr);
    }
    const uint32_t seed = options.seed ? *options.seed : ClockSeed();
    engine::Random::InitState(seed);
    if (options.gameSeed) {
        engine::Random::GiveNextGameSeed(*options.gameSeed);
    }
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

} // namespace

int main(int argc, char** argv) {
    KeepPeakMemoryLow();
    return app::TopLevel::Run([argc, argv] { return RunGlowtile(argc, argv); }, stderr);
}

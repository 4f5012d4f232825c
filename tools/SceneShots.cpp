// Pictures of every screen of the game as a player meets them: the home screen, the game at its
// start, a wave's points and combo badge, the pause pop-up, the continue offer, the rewarded
// video, the break, the game-over pop-up, the leaderboard, the home screen again, the
// leaderboard with the longest names and names the game must cut or mend, the leaderboard with
// names in other scripts, and its rename field as the player types, the statistics with games
// and without, the settings, the three how-to-play panels, the keys' focus on the home screen,
// the board and the pause pop-up, the home screen with a kept game and that game resumed, the
// settings by keys, and the leaderboard of a board that keeps this week's and today's too: each
// window, the board out of reach, the keys on its tabs, and a game it does not rank. The real scenes are
// built from the scene data and driven through their controllers, on the SDL software renderer, at the given
// screen size; each moment is written as a PNG into the given folder.
#include "board/types/BlockType.h"
#include "bus/EventManager.h"
#include "content/art/ArtLibrary.h"
#include "content/art/SpriteLibrary.h"
#include "content/scenes/Scenes.h"
#include "content/sound/SoundLibrary.h"
#include "generation/BlockTypeConcrete.h"
#include "persistence/GameHistory.h"
#include "persistence/PlayerPrefsManager.h"
#include "rules/Advisor.h"
#include "rules/Game.h"
#include "rules/SavedTurn.h"
#include "scenes/AskContinueGamePopUp.h"
#include "scenes/GameInPlay.h"
#include "scenes/GameOverPopUp.h"
#include "scenes/GameScene.h"
#include "scenes/HomeScene.h"
#include "scenes/HowToPlayPopUp.h"
#include "sdk/ads/HouseAdButton.h"
#include "sdk/ads/HouseAdViews.h"
#include "sdk/ads/HouseAds.h"
#include "sdk/games/GamesService.h"
#include "sdk/games/LocalGamesService.h"
#include "services/AdmobController.h"
#include "services/GoogleServicesController.h"
#include "services/HouseAdTips.h"
#include "services/RankPopUp.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputField.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Presentation.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "platform/headless/ManualClock.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlPlatform.h"
#include "random/Random.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace {

constexpr int64_t FramesPerSecond = 60;

class Shots {
public:
    Shots(engine::Engine& engine, platform::SdlPlatform& platform, engine::ManualClock& clock,
          std::string folder)
        : _engine(engine), _platform(platform), _clock(clock), _folder(std::move(folder)) {}

    // Called before every frame: the games service's worker is let finish first, so its answers
    // come in the frame after each request, as on the quickest disk, and every run takes the same
    // pictures.
    void SetBeforeFrame(std::function<void()> beforeFrame) { _beforeFrame = std::move(beforeFrame); }

    void Step(int64_t frames) {
        for (int64_t i = 0; i < frames; ++i) {
            if (_beforeFrame) {
                _beforeFrame();
            }
            ++_frame;
            _clock.Set(_frame * 1'000'000'000 / FramesPerSecond);
            _engine.Step();
        }
    }
    void Seconds(double seconds) { Step(static_cast<int64_t>(seconds * FramesPerSecond + 0.5)); }
    void Take(const std::string& name) {
        std::string error;
        const std::string path = _folder + "/" + name + ".png";
        if (!platform::PngFile::Save(_platform.Drawing().ReadPixels(), path, &error)) {
            std::fprintf(stderr, "scene_shots: %s\n", error.c_str());
            _failed = true;
            return;
        }
        std::printf("%s\n", path.c_str());
    }
    [[nodiscard]] bool Failed() const { return _failed; }

private:
    engine::Engine& _engine;
    platform::SdlPlatform& _platform;
    engine::ManualClock& _clock;
    std::string _folder;
    int64_t _frame = 0;
    bool _failed = false;
    std::function<void()> _beforeFrame;
};

// The SDL platform with keys of the tool's own: a headless SDL platform pumps no events.
class KeyedPlatform final : public engine::PlatformBackend {
public:
    explicit KeyedPlatform(platform::SdlPlatform& inner) : _inner(inner) {}
    void PumpEvents(engine::PlatformEvents& frame) override {
        _inner.PumpEvents(frame);
        if (!_keys.empty()) {
            const auto [key, down] = _keys.front();
            _keys.pop_front();
            if (down) {
                frame.PressKey(key, false);
            } else {
                frame.ReleaseKey(key);
            }
        }
    }
    [[nodiscard]] engine::RenderBackend& Renderer() override { return _inner.Renderer(); }
    void Present() override { _inner.Present(); }
    [[nodiscard]] engine::AudioMixer& Mixer() override { return _inner.Mixer(); }
    void SetTargetFrameRate(int32_t framesPerSecond) override { _inner.SetTargetFrameRate(framesPerSecond); }
    void SetTextInput(bool enabled) override { _inner.SetTextInput(enabled); }
    // Down in the next frame, up in the one after.
    void QueueTap(engine::Key key) {
        _keys.emplace_back(key, true);
        _keys.emplace_back(key, false);
    }

private:
    platform::SdlPlatform& _inner;
    std::deque<std::pair<engine::Key, bool>> _keys;
};

// The interstitial's close button, as a tap on it would.
void CloseInterstitial() {
    for (engine::SceneObject* root : engine::Engine::Current().GetRootObjects()) {
        // A canvas already asked to be destroyed can still be among the roots, so it is passed
        // over and only a live one gets the click.
        if (root->GetName() != sdk::ads::HouseAdViews::CanvasName || root->IsDestroyRequested()) {
            continue;
        }
        // With no such canvas or button nothing happens, so the call does no harm when no
        // interstitial is showing.
        if (engine::SceneObject* close = root->FindInChildren(sdk::ads::HouseAdViews::CloseButtonName)) {
            if (auto* button = close->GetComponent<sdk::ads::HouseAdButton>()) {
                button->OnPointerClick({});
            }
        }
    }
}

// Reads sizes such as 720x1280 and refuses a side below 64. The output is written only on success,
// so a refused text leaves the size as it was.
bool ParseSize(const std::string& text, engine::PixelSize& size) {
    int width = 0;
    int height = 0;
    if (std::sscanf(text.c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64) {
        return false;
    }
    size = {width, height};
    return true;
}

// A game played by the rules alone with the advisor's moves (a random legal one where it has
// none), kept as the turn loop keeps it at the start of each turn: the last turn kept after at
// most `moves` moves.
rules::SavedTurn KeptGame(int32_t moves) {
    constexpr uint64_t GameSeed = 55;
    engine::Random::SeedGame(GameSeed);
    rules::Game game(rules::GameSetup{PlayerPrefsManager::Instance().savedData().Level(),
                                      BlockTypeConcrete::GetCounters()});
    rules::GameRecord record = rules::GameRecord::StartOf(GameSeed, game.State());
    (void)game.Open();
    rules::SavedTurn kept;
    for (int32_t move = 0; move <= moves; ++move) {
        while (game.HasEmptyBoard()) {
            (void)game.DropWaitingBlocks();
            (void)game.DealWaitingBlocks();
        }
        kept = rules::SavedTurn::Of(record, game.State());
        std::optional<rules::AdvisedMove> chosen =
            rules::Advisor::Choose(game.State().gameBoard, game.State().spawningBoard);
        if (!chosen) {
            chosen = rules::Advisor::RandomLegalMove(game.State().gameBoard);
        }
        if (move == moves || !chosen) {
            break;
        }
        const BlockPtr block = chosen->block;
        const bool over = game.Move(*block, chosen->columns).gameOver;
        record.AddMove(game.State(), *block, chosen->columns);
        if (over) {
            break;
        }
        (void)game.DealWaitingBlocks();
    }
    return kept;
}

// The tool's own stand-in for an online board, answering from fixed pages a frame later: one
// that keeps this week's and today's boards and, when told it is offline, answers with the last
// page it fetched. It talks to no server.
class ShotsBoard final : public sdk::games::GamesService {
public:
    using Span = sdk::games::LeaderboardTimeSpan;

    explicit ShotsBoard(std::shared_ptr<engine::MainThreadQueue> mainThread)
        : _mainThread(std::move(mainThread)) {
        _pages[Span::AllTime] = Page({{"a", 6400, 1},
                                      {"b", 5120, 2},
                                      {"me", 4980, 3},
                                      {"c", 3300, 4},
                                      {"d", 2980, 5},
                                      {"e", 1875, 6},
                                      {"f", 640, 7}},
                                     {"me", 4980, 3});
        _pages[Span::Weekly] =
            Page({{"b", 2410, 1}, {"me", 1980, 2}, {"e", 1200, 3}, {"d", 610, 4}}, {"me", 1980, 2});
        _pages[Span::Daily] = Page({{"e", 880, 1}, {"d", 420, 2}}, {"me", 0, -1});
    }
    // Later pages are the last ones fetched, at `fetchedAt`.
    void GoOffline(int64_t fetchedAt) {
        for (auto& [span, page] : _pages) {
            page.offline = true;
            page.fetchedAt = fetchedAt;
        }
    }

    void Initialize(const sdk::games::ClientConfiguration&) override {}
    void Activate() override {}
    void Authenticate(bool, std::function<void(sdk::games::SignInStatus)> onSignIn) override {
        Later([onSignIn = std::move(onSignIn)] { onSignIn(sdk::games::SignInStatus::Success); });
    }
    [[nodiscard]] bool IsAuthenticated() const override { return true; }
    // It issues no seeds here, so it ranks none of the games played on it.
    [[nodiscard]] bool RanksGameSeed(uint64_t) const override { return false; }
    void SetNotificationPosition(sdk::games::NotificationPosition) override {}
    void SetPlayerName(const std::string&, std::function<void(bool)> onSet) override {
        Later([onSet = std::move(onSet)] { onSet(true); });
    }
    void ReportScore(int64_t, const std::string&, std::function<void(bool)> onReported) override {
        Later([onReported = std::move(onReported)] { onReported(true); });
    }
    void StoreGameRecord(const std::string&, std::function<void(bool)> onStored) override {
        Later([onStored = std::move(onStored)] { onStored(true); });
    }
    void LoadScores(const std::string& leaderboardId, sdk::games::LeaderboardStart, int32_t,
                    sdk::games::LeaderboardCollection, Span timeSpan,
                    std::function<void(sdk::games::LeaderboardScoreData)> onLoaded) override {
        sdk::games::LeaderboardScoreData data = _pages[timeSpan];
        data.leaderboardId = leaderboardId;
        Later([data = std::move(data), onLoaded = std::move(onLoaded)] { onLoaded(data); });
    }
    void LoadUsers(std::vector<std::string> userIds,
                   std::function<void(std::vector<sdk::games::UserProfile>)> onLoaded) override {
        static const std::map<std::string, std::string> names{
            {"a", "Marguerite"}, {"b", "Jonas"}, {"c", "Ayumi"}, {"d", "Oskar"},
            {"e", "Priya"},      {"f", "Tomas"}, {"me", "Me"}};
        std::vector<sdk::games::UserProfile> profiles;
        for (const std::string& id : userIds) {
            if (const auto name = names.find(id); name != names.end()) {
                profiles.push_back({id, name->second});
            }
        }
        Later([profiles = std::move(profiles), onLoaded = std::move(onLoaded)] { onLoaded(profiles); });
    }

private:
    static sdk::games::LeaderboardScoreData Page(std::vector<sdk::games::LeaderboardScore> rows,
                                                 sdk::games::LeaderboardScore own) {
        sdk::games::LeaderboardScoreData data;
        data.valid = true;
        data.scores = std::move(rows);
        data.playerScore = std::move(own);
        return data;
    }
    void Later(std::function<void()> work) { _mainThread->Post(std::move(work)); }

    std::shared_ptr<engine::MainThreadQueue> _mainThread;
    std::map<Span, sdk::games::LeaderboardScoreData> _pages;
};

} // namespace

int main(int argc, char** argv) {
    platform::SdlOptions options;
    if (argc < 2 || argc > 3 || (argc == 3 && !ParseSize(argv[2], options.windowSize))) {
        std::fprintf(stderr, "usage: glowtile_scene_shots FOLDER [WxH]\n");
        return 2;
    }
    engine::Random::InitState(1);
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine(clock);
    options.headless = true;
    options.audio = false;
    platform::SdlPlatform::StartResult started = platform::SdlPlatform::Create(options);
    if (!started.platform) {
        std::fprintf(stderr, "scene_shots: %s\n", started.error.c_str());
        return 1;
    }
    KeyedPlatform keyed(*started.platform);
    engine.GetPresentation().AttachPlatform(&keyed);
    started.platform->Drawing().SetSmoothSoftwareScaling(true); // pictures to look at, not frames to time
    engine::Settings::SetStore(std::make_shared<engine::MemorySettingsStore>());
    (void)PlayerPrefsManager::Instance().savedData();
    sdk::ads::HouseAdsSettings adsSettings;
    adsSettings.loadDelay = std::chrono::milliseconds(0);
    // The art at the size the screen shows it, as the game makes it.
    auto sprites = std::make_shared<const content::SpriteLibrary>(
        content::ArtLibrary(content::Scenes::CellPixelsFor(options.windowSize)));
    adsSettings.artwork =
        sprites->Find(content::ArtLibrary::BlockName(5, static_cast<int32_t>(BlockType::Four_Square)));
    adsSettings.tips = [] { return HouseAdTips::Tips(); };
    auto ads = std::make_shared<sdk::ads::HouseAds>(engine.GetMainThreadQueue(), adsSettings);
    AdmobController::SetAdsService(ads);
    content::Scenes::Register({nullptr, std::make_shared<const content::SoundLibrary>(), sprites});
    Shots shots(engine, *started.platform, *clock, argv[1]);

    // A leaderboard with a few players of other devices, in a folder of its own.
    const std::filesystem::path games = std::filesystem::temp_directory_path() / "glowtile-scene-shots";
    std::filesystem::remove_all(games);
    std::filesystem::create_directories(games);
    // Another device's player signs in and posts a best, a frame for each answer.
    const auto addPlayer = [&](const char* device, const char* name, int64_t best) {
        auto other = std::make_shared<sdk::games::LocalGamesService>(
            games, engine.GetMainThreadQueue(),
            sdk::games::LocalGamesServiceSettings{.offline = false, .device = device, .displayName = name});
        other->Initialize({});
        other->Authenticate(true, [](sdk::games::SignInStatus) {});
        other->WaitForIdle();
        shots.Step(1);
        other->ReportScore(best, GoogleServicesController::leaderboardHighScoreID, [](bool) {});
        other->WaitForIdle();
        shots.Step(1);
    };
    for (const auto& [device, name, best] :
         {std::tuple{"a", "Marguerite", 4210}, std::tuple{"b", "Jonas", 2980}, std::tuple{"c", "Ayumi", 1875},
          std::tuple{"d", "Oskar", 640}}) {
        addPlayer(device, name, best);
    }
    const auto service = std::make_shared<sdk::games::LocalGamesService>(
        games, engine.GetMainThreadQueue(),
        sdk::games::LocalGamesServiceSettings{.offline = false, .device = "me", .displayName = "You"});
    GoogleServicesController::SetGamesService(service);
    shots.SetBeforeFrame([&service] { service->WaitForIdle(); });

    engine::SceneManager::LoadSceneNow(content::Scenes::Home);
    shots.Seconds(0.5);
    shots.Take("01-home");

    engine::SceneManager::LoadSceneNow(content::Scenes::Game);
    shots.Seconds(1.0);
    ads->WaitForIdle();
    shots.Step(1);
    shots.Take("02-game-start");

    // Two waves of one turn: their points, the second's badge, the level bar filling.
    EventManager::Publish<GameEventType::ClearRows>(2, 1);
    shots.Seconds(0.8);
    EventManager::Publish<GameEventType::ClearRows>(1, 2);
    shots.Seconds(0.3);
    shots.Take("03-combo");
    shots.Seconds(1.0);

    GameScene& scene = GameScene::Instance();
    scene.PauseGame();
    shots.Seconds(0.6);
    shots.Take("04-pause");
    scene.CloseTopmostPopup();
    scene.ResumeGame();
    shots.Seconds(0.8);

    EventManager::Publish<GameEventType::AskContinueToPlay>();
    shots.Seconds(1.3);
    shots.Take("05-continue-offer");
    scene._askContinueGamePopUp->GetComponent<AskContinueGamePopUp>()->WatchAds();
    shots.Seconds(2.0);
    shots.Take("06-rewarded-video");
    shots.Seconds(4.0);
    ads->WaitForIdle();
    shots.Step(2);
    shots.Take("07-after-video");

    EventManager::Publish<GameEventType::GameFail>();
    shots.Seconds(0.9);
    shots.Take("08-breaking");
    for (int frame = 0; frame < 10 * FramesPerSecond && !scene._gameOverPopUp->ActiveInHierarchy(); ++frame) {
        shots.Step(1);
    }
    shots.Seconds(0.4);
    shots.Take("09-game-over-counting");
    shots.Seconds(0.6);
    shots.Take("10-interstitial");
    shots.Seconds(2.0);
    CloseInterstitial();
    shots.Seconds(0.5);
    shots.Take("11-game-over");
    scene.OpenRankPopUp();
    shots.Seconds(1.0);
    shots.Take("12-leaderboard");

    engine::SceneManager::LoadSceneNow(content::Scenes::Home);
    shots.Seconds(0.5);
    shots.Take("13-home-again");

    // Names as long as the field lets the player type, and names an older version or another
    // device put on the leaderboard unchecked: sixty characters, a line break.
    for (const auto& [device, name, best] :
         {std::tuple{"e", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 5120},
          std::tuple{"f", "Two\nLines", 3300}}) {
        addPlayer(device, name, best);
    }
    HomeScene* home = engine::FindObjectOfType<HomeScene>();
    home->OpenRankPopUp();
    shots.Seconds(1.0);
    if (engine::SceneObject* field = home->_rankPopUp->FindInChildren(RankPopUp::NameInputFieldName)) {
        field->GetComponent<engine::InputField>()->SetText("Bartholomew-Jones");
    }
    home->_rankPopUp->GetComponent<RankPopUp>()->Rename();
    shots.Seconds(0.5);
    shots.Take("14-leaderboard-long-names");

    // Names in other scripts: Chinese, Arabic (joined, right to left), emoji in colour, and
    // names that mix them with Latin, the player's own among them.
    for (const auto& [device, name, best] :
         {std::tuple{"g", "张伟", 6100}, std::tuple{"h", "محمد", 5800}, std::tuple{"i", "😀🎮🚀", 5500},
          std::tuple{"j", "Ali علي 😀", 5300}}) {
        addPlayer(device, name, best);
    }
    home->CloseTopmostPopup();
    shots.Seconds(0.5);
    home->OpenRankPopUp();
    shots.Seconds(1.0);
    if (engine::SceneObject* field = home->_rankPopUp->FindInChildren(RankPopUp::NameInputFieldName)) {
        field->GetComponent<engine::InputField>()->SetText("Lena 🌟 لينا");
    }
    home->_rankPopUp->GetComponent<RankPopUp>()->Rename();
    shots.Seconds(0.5);
    shots.Take("15-leaderboard-scripts");

    // The rename field as the player types into it: the caret after the name, the characters
    // left, and a name too long refused with a word why. Without a window the platform reads no
    // keyboard, so the typed text joins the frame's events right after it pumps them, where the
    // platform's own would be.
    RankPopUp* rank = home->_rankPopUp->GetComponent<RankPopUp>();
    engine::InputField* input = nullptr;
    if (engine::SceneObject* field = home->_rankPopUp->FindInChildren(RankPopUp::NameInputFieldName)) {
        input = field->GetComponent<engine::InputField>();
    }
    std::string pending;
    const engine::World::HookId typing = engine.AddFrameHook(engine::FramePhase::PumpEvents, [&pending] {
        engine::InputSystem::Current().GetEvents().text += pending;
        pending.clear();
    });
    const auto type = [&](const char* text) {
        pending = text;
        shots.Step(1);
    };
    if (input != nullptr) {
        input->ActivateInputField();
        shots.Step(1);
        for (const char* typed : {"Z", "o", "ë", " ", "张", " ", "😀"}) {
            type(typed);
        }
        shots.Seconds(0.2);
        shots.Take("16-rename-typing");
        type("12345");
        type("and more");
        shots.Seconds(0.2);
        shots.Take("17-rename-too-long");
        input->DeactivateInputField();
        input->SetText("   ");
        rank->Rename();
        shots.Seconds(0.2);
        shots.Take("18-rename-blank");
    }
    engine.RemoveFrameHook(typing);

    home->_rankPopUp->GetComponent<RankPopUp>()->Close();
    shots.Seconds(0.8);

    // The statistics: the game above, and forty more of a player getting better.
    for (int32_t game = 0; game < 40; ++game) {
        (void)GameHistory::Record(engine::Settings::Store(),
                                  FinishedGame{300 + game * 45 + (game * 7919) % 600, 1 + game % 4,
                                               6 + game % 9, game % 3 == 0 ? 1 : 0, 150.0 + game * 4.0});
    }
    home->OpenStatsPopUp();
    shots.Seconds(0.8);
    shots.Take("19-stats");
    home->CloseTopmostPopup();
    shots.Seconds(0.8);
    engine::Settings::Store().DeleteKey(GameHistory::Key);
    home->OpenStatsPopUp();
    shots.Seconds(0.8);
    shots.Take("20-stats-empty");
    home->CloseTopmostPopup();
    shots.Seconds(0.8);

    // The settings, then the three how-to-play panels, each well into its animation.
    home->CloseTopmostPopup();
    shots.Seconds(0.6);
    home->OpenSettingsPopUp();
    shots.Seconds(0.6);
    shots.Take("21-settings");
    home->CloseTopmostPopup();
    shots.Seconds(0.6);
    home->OpenHowToPlayPopUp();
    auto* help = home->_howToPlayPopUp->GetComponent<HowToPlayPopUp>();
    for (const char* page : {"22-how-to-play-slide", "23-how-to-play-chain", "24-how-to-play-rainbow"}) {
        shots.Seconds(1.6);
        shots.Take(page);
        help->Next();
    }
    home->CloseTopmostPopup();
    shots.Seconds(0.6);

    // Keys: Tab from the play button to the statistics button, the ring on it.
    const auto tap = [&](engine::Key key) {
        keyed.QueueTap(key);
        shots.Step(2);
    };
    for (int32_t press = 0; press < 6; ++press) {
        tap(engine::Key::Tab);
    }
    shots.Seconds(0.3);
    shots.Take("25-home-keys");
    // The board: the ring on a block, lifted and slid one column with the landing hint.
    engine::SceneManager::LoadSceneNow(content::Scenes::Game);
    shots.Seconds(1.0);
    ads->WaitForIdle();
    shots.Step(1);
    tap(engine::Key::Down);
    tap(engine::Key::Up);
    shots.Seconds(0.2);
    shots.Take("26-board-focus");
    tap(engine::Key::Enter);
    tap(engine::Key::Right);
    shots.Seconds(0.2);
    shots.Take("27-board-sliding");
    // Escape pauses; Tab and Down reach the pop-up's buttons.
    tap(engine::Key::Escape);
    shots.Seconds(0.6);
    tap(engine::Key::Tab);
    tap(engine::Key::Down);
    shots.Seconds(0.3);
    shots.Take("28-pause-keys");

    // A game of twenty moves kept as the turn loop keeps it: the home screen offers Continue, and
    // Continue lays the game out again, its score counted up.
    GameInPlay::Keep(KeptGame(20));
    engine::SceneManager::LoadSceneNow(content::Scenes::Home);
    shots.Seconds(0.5);
    shots.Take("29-home-continue");
    GameInPlay::AskToResume();
    engine::SceneManager::LoadSceneNow(content::Scenes::Game);
    shots.Seconds(2.0);
    shots.Take("30-game-resumed");

    // The settings by keys: the ring on the music volume, a step down from the top.
    engine::SceneManager::LoadSceneNow(content::Scenes::Home);
    shots.Seconds(0.5);
    engine::FindObjectOfType<HomeScene>()->OpenSettingsPopUp();
    shots.Seconds(0.6);
    tap(engine::Key::Tab);
    tap(engine::Key::Left);
    shots.Seconds(0.3);
    shots.Take("31-settings-keys");

    // A board online that keeps this week's and today's boards as well: a new run signs in to it,
    // and the leaderboard shows its tabs. Each window, then the board out of
    // reach, showing the last page fetched with its time (in UTC here, read at a fixed moment, so
    // every run takes the same picture), and the keys on its tabs.
    engine::FindObjectOfType<HomeScene>()->CloseTopmostPopup();
    shots.Seconds(0.6);
    GoogleServicesController::Instance().GetSceneObject()->Destroy();
    shots.Step(1);
    const auto board = std::make_shared<ShotsBoard>(engine.GetMainThreadQueue());
    shots.SetBeforeFrame(nullptr);
    GoogleServicesController::SetGamesService(board);
    engine::SceneManager::LoadSceneNow(content::Scenes::Home);
    shots.Seconds(0.5);
    HomeScene* online = engine::FindObjectOfType<HomeScene>();
    online->OpenRankPopUp();
    shots.Seconds(1.0);
    shots.Take("32-leaderboard-all-time");
    RankPopUp* windows = online->_rankPopUp->GetComponent<RankPopUp>();
    windows->ShowWindow(sdk::games::LeaderboardTimeSpan::Weekly);
    shots.Seconds(0.5);
    shots.Take("33-leaderboard-this-week");
    windows->ShowWindow(sdk::games::LeaderboardTimeSpan::Daily);
    shots.Seconds(0.5);
    shots.Take("34-leaderboard-today");
    online->CloseTopmostPopup();
    shots.Seconds(0.6);
    constexpr int64_t ShotNow = 1'798'988'400; // 3 Jan 2027, 15:00 UTC
    setenv("TZ", "UTC", 1);
    tzset();
    RankPopUp::wallClock = [] { return ShotNow; };
    board->GoOffline(ShotNow - 55 * 60);
    online->OpenRankPopUp();
    shots.Seconds(1.0);
    shots.Take("35-leaderboard-offline");
    // The keys: the ring from the first tab to the next.
    tap(engine::Key::Tab);
    tap(engine::Key::Right);
    shots.Seconds(0.3);
    shots.Take("36-leaderboard-tab-keys");
    // A game on a seed the board did not issue: its game-over pop-up says it is not ranked.
    online->CloseTopmostPopup();
    shots.Seconds(0.6);
    engine::SceneManager::LoadSceneNow(content::Scenes::Game);
    shots.Seconds(1.0);
    ads->WaitForIdle();
    shots.Step(1);
    EventManager::Publish<GameEventType::GameOver>();
    shots.Seconds(2.5);
    CloseInterstitial();
    shots.Seconds(0.5);
    shots.Take("37-game-over-unranked");
    RankPopUp::wallClock = nullptr;

    AdmobController::SetAdsService(nullptr);
    shots.SetBeforeFrame(nullptr);
    GoogleServicesController::SetGamesService(nullptr);
    std::filesystem::remove_all(games);
    engine.GetPresentation().AttachPlatform(nullptr);
    return shots.Failed() ? 1 : 0;
}

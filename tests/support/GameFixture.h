// The game on the headless engine at 60 frames per second with every bus event recorded and the
// house ads on their worker thread (loads finish at once): either the whole game as a player
// meets it, or the game scene's board alone; taps and drags go through the scripted pointer.
//
// [SECTION] the scene content and timings
// [SECTION] starting a run
// [SECTION] the interface
// [SECTION] the game scene
// [SECTION] playing
#pragma once

#include "bus/EventRecorder.h"
#include "common/Extension.h"
#include "content/scenes/GameSceneContent.h"
#include "content/scenes/Scenes.h"
#include "flow/GameplayManager.h"
#include "persistence/GameSettings.h"
#include "persistence/PlayerPrefsManager.h"
#include "scenes/GameInPlay.h"
#include "scenes/GameScene.h"
#include "sdk/ads/HouseAdViews.h"
#include "sdk/ads/HouseAds.h"
#include "sdk/games/LocalGamesService.h"
#include "services/AdmobController.h"
#include "services/GoogleServicesController.h"
#include "services/HouseAdTips.h"
#include "view/BlockGUI.h"
#include "view/BoardGUI.h"
#include "view/Transition.h"

#include "board/BlockSolver.h"
#include "board/BoardUtils.h"
#include "board/types/BoardDefinition.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "platform/headless/HeadlessEngine.h"
#include "random/Random.h"

#include "support/SelfPlay.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gametest {

// [SECTION] the scene content and timings
inline const content::SceneContent& Content() {
    static const content::SceneContent made = [] {
        auto art = std::make_shared<const content::ArtLibrary>(32);
        return content::SceneContent{art, std::make_shared<const content::SoundLibrary>(),
                                     std::make_shared<const content::SpriteLibrary>(*art)};
    }();
    return made;
}

// Frames a wait of this many seconds takes at 60 frames per second: lengths count in whole
// microseconds (so 1.2f is 1.2 s), and the wait ends in the first frame at or past its end.
inline int64_t Frames(double seconds) {
    const double microseconds = std::round(seconds * 1e6);
    return static_cast<int64_t>(std::ceil(microseconds * 60.0 / 1e6 - 1e-9));
}

struct Opening {
    Board firstBlocks;
    Board waitingBlocks;
};

// A run of the game scene's board and its controller alone: no music, score or pop-ups, no
// saved data and no games service, and the generator left as the test set it. With an opening,
// the first blocks and the waiting blocks are those.
struct BoardOnly {
    std::optional<Opening> opening;
};

// [SECTION] starting a run
// One run of the game. A second run on the same folder is the player starting the game again.
class GameRun {
public:
    // True: the run's folder is left as a new installation finds it (the how-to-play panels come
    // before the first game). Tests that set it put it back.
    static inline bool newPlayer = false;

    // The whole game: the home and game scenes from the scene data, the saved data in a real
    // SQLite store in `folder`, the generator seeded, the local games service; the home scene
    // has run its first frame.
    explicit GameRun(const std::filesystem::path& folder,
                     sdk::ads::AdsMode adsMode = sdk::ads::AdsMode::House, uint32_t seed = 1,
                     const content::SceneContent& sceneContent = Content()) {
        engine::Random::InitState(seed);
        engine::Settings::SetStore(std::make_shared<engine::SqliteSettingsStore>(folder));
        (void)PlayerPrefsManager::Instance().savedData();
        // The players of these runs know the game: Play starts it at once, unless a test of the
        // how-to-play panels plays a new player.
        if (!newPlayer) {
            GameSettings::Current().SetShowHowToPlay(false);
        }
        StartAds(adsMode);
        games = std::make_shared<sdk::games::LocalGamesService>(
            folder, headless.GetEngine().GetMainThreadQueue(),
            sdk::games::LocalGamesServiceSettings{
                .offline = false, .device = "test-device", .displayName = "Tester"});
        GoogleServicesController::SetGamesService(games);
        content::Scenes::Register(sceneContent);
        engine::SceneManager::LoadSceneNow(content::Scenes::Home);
        headless.StepFrame();
    }
    // The board alone, loaded at once and started: the first blocks, the waiting blocks and the
    // first turn are there, and the ads have loaded (their notice is handled in the next frame).
    explicit GameRun(const BoardOnly& board) {
        // A rewarded video ready for every full board, as the scene's controller makes the
        // continue offer only then (the offer's pop-up itself is not part of this scene).
        StartAds(sdk::ads::AdsMode::House);
        engine::SceneManager::RegisterScene(content::GameSceneContent::Name, [] {
            engine::SceneObject::Create("GameScene")->AddComponent<GameScene>();
            content::GameSceneContent::BuildBoard(Content());
        });
        engine::SceneManager::LoadSceneNow(content::GameSceneContent::Name);
        if (Gameplay() == nullptr || engine::FindObjectOfType<BoardGUI>() == nullptr) {
            throw std::logic_error("the game scene has no turn loop or board view");
        }
        if (board.opening) {
            Gameplay()->SetOpening(board.opening->firstBlocks, board.opening->waitingBlocks);
        }
        headless.StepFrame();
        houseAds->WaitForIdle();
    }
    // As the program's end: the last turn kept is written before the folder can go.
    ~GameRun() {
        (void)GameInPlay::FinishWrites();
        AdmobController::SetAdsService(nullptr);
        GoogleServicesController::SetGamesService(nullptr);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // [SECTION] the interface
    // An active object of that name under an active object named `within` (a pop-up, "Canvas",
    // the ads' canvas); null when there is none.
    [[nodiscard]] static engine::SceneObject* Find(const std::string& within, const std::string& name) {
        return Extension::FindActiveUnder(within, name);
    }
    [[nodiscard]] static std::string TextOf(const std::string& within, const std::string& name) {
        const engine::SceneObject* object = Find(within, name);
        const auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text : "(no label " + within + "/" + name + ")";
    }
    // A tap in the middle of the object on the screen, then time for a button's delayed action.
    void Tap(const std::string& within, const std::string& name) {
        engine::SceneObject* object = Find(within, name);
        if (object == nullptr) {
            throw std::logic_error("nothing to tap at " + within + "/" + name);
        }
        const engine::UIRect rect = engine::RectTransform::ResolveFrame(*object)->CanvasRect();
        headless.Tap(object->GetRoot().GetComponent<engine::Canvas>()->CanvasToScreen(
            {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f}));
        headless.StepSeconds(ButtonActionSeconds);
    }
    // The ads worker's notices are out and handled on the main thread.
    void SettleAds() {
        houseAds->WaitForIdle();
        headless.StepFrame();
    }
    // The games service's worker has done what was asked so far; its answers come in the next
    // frame. Without a games service (the board alone) there is nothing to wait for.
    void SettleGames() {
        if (games) {
            games->WaitForIdle();
        }
    }
    // Frames, each after the games service's worker has done what was asked before it, so the
    // sign-in and the first load go back and forth a frame at a time, as on the quickest disk.
    void StepFramesSettled(int64_t frames) {
        for (int64_t frame = 0; frame < frames; ++frame) {
            SettleGames();
            headless.StepFrame();
        }
    }
    // Until a scene change has finished (its cover gone).
    void FinishTransition() {
        if (!headless.StepUntil([] { return !Transition::IsRunning(); }, 600)) {
            throw std::logic_error("the scene change never ended");
        }
    }

    // [SECTION] the game scene
    [[nodiscard]] static GameplayManager* Gameplay() { return engine::FindObjectOfType<GameplayManager>(); }
    [[nodiscard]] static GameScene* Scene() { return GameScene::Current(); }
    // The whole game's game scene loaded straight away, not through the home screen: its first
    // frame run and its ads loaded.
    GameScene* LoadGameScene() {
        engine::SceneManager::LoadSceneNow(content::Scenes::Game);
        headless.StepFrame();
        SettleAds();
        return Scene();
    }
    // From the home screen's play button into a game whose first blocks are `opening`, until the
    // turn loop waits for the first move.
    void StartGame(const Board& opening) {
        Tap("Canvas", "PlayButton");
        ASSERT_TRUE(headless.StepUntil(
            [] { return Gameplay() != nullptr && !Gameplay()->IsGameFlowRunning(); }, 600));
        Gameplay()->SetOpening(opening, Board());
        FinishTransition();
        SettleAds(); // the game's rewarded video has loaded
        ASSERT_TRUE(WaitForMove());
    }
    // Steps until the turn loop waits for the player's move (false if the game ended first).
    bool WaitForMove() {
        return headless.StepUntil([] { return Gameplay() != nullptr && Gameplay()->IsWaitingForMove(); },
                                  1200);
    }
    // The game board's block whose own square (its first) is `at`.
    [[nodiscard]] static BlockPtr BlockAt(SquareCoordinate at) {
        for (const BlockPtr& block : Gameplay()->GameBoard().GetBlocks()) {
            if (block->worldCoordinate == at) {
                return block;
            }
        }
        throw std::logic_error("no block at (" + std::to_string(at.y) + ", " + std::to_string(at.x) + ")");
    }
    [[nodiscard]] static BlockGUI& ViewOf(const BlockPtr& block) {
        BlockGUI* view = engine::FindObjectOfType<BoardGUI>()->FindBlockGUI(*block);
        if (view == nullptr) {
            throw std::logic_error("no view of block " + std::to_string(block->ID));
        }
        return *view;
    }
    // Where the block's view stands, in world units.
    [[nodiscard]] static engine::Vector2 PositionOf(const BlockPtr& block) {
        const engine::Vector3 at = ViewOf(block).GetTransform().GetPosition();
        return {at.x, at.y};
    }

    // [SECTION] playing
    // Presses at `from` (world units), moves the finger `columns` squares sideways over a few
    // frames, holds it there until the view has counted every column, and lets go.
    void Drag(engine::Vector2 from, int32_t columns) {
        const engine::Vector2 to{
            from.x + static_cast<float>(columns) * BoardDefinition::DistanceBetweenSquares, from.y};
        headless.PressAtWorld(from);
        headless.MoveToWorld(to, 4);
        // The view counts one column per frame at most.
        headless.MoveToWorld(to, std::abs(columns) + 1);
        headless.ReleaseAtWorld(to);
    }
    // The drag pressed on the block's first square.
    void Drag(const BlockPtr& block, int32_t columns) {
        const WorldVector cell = BoardDefinition::SquarePosition(block->WorldCoordinates().front());
        Drag(engine::Vector2{cell.x, cell.y}, columns);
    }
    // The drag pressed where the block's view stands.
    void DragView(const BlockPtr& block, int32_t columns) { Drag(PositionOf(block), columns); }
    // One turn of a player who piles the blocks up: the legal move whose landing leaves the
    // highest stack without a full row (any legal move when every one clears). False when there
    // is no move at all.
    bool PlayPilingMove() {
        const GameplayManager* gameplay = Gameplay();
        const BlockSolver solver;
        std::optional<std::pair<BlockPtr, int32_t>> best;
        int32_t bestHeight = -1;
        for (const auto& [block, offset] : LegalMoves(gameplay->GameBoard())) {
            const Board moved = solver.MoveABlock(gameplay->GameBoard(), block,
                                                  block->worldCoordinate + SquareCoordinate(0, offset));
            std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&moved, &gameplay->SpawningBoard()});
            const Board landed = solver.MoveBlocksDown(falling);
            int32_t height = 0;
            for (const BlockPtr& each : landed.GetBlocks()) {
                for (const SquareCoordinate& cell : each->WorldCoordinates()) {
                    height = std::max(height, cell.y);
                }
            }
            const int32_t score = landed.HasAComboInGame() ? 0 : height + 1;
            if (score > bestHeight) {
                bestHeight = score;
                best.emplace(block, offset);
            }
        }
        if (!best) {
            return false;
        }
        Drag(best->first, best->second);
        return true;
    }
    // Piling moves until the board is full (AskContinueToPlay); false if it never fills.
    bool PlayUntilFull(int32_t maxMoves = 60) {
        const size_t asked = recorder.Count(GameEventType::AskContinueToPlay);
        for (int32_t move = 0; move < maxMoves; ++move) {
            if (!WaitForMove()) {
                break;
            }
            if (!PlayPilingMove()) {
                return false;
            }
            if (headless.StepUntil(
                    [&] {
                        return recorder.Count(GameEventType::AskContinueToPlay) > asked ||
                               Gameplay()->IsWaitingForMove();
                    },
                    1200) &&
                recorder.Count(GameEventType::AskContinueToPlay) > asked) {
                return true;
            }
        }
        return recorder.Count(GameEventType::AskContinueToPlay) > asked;
    }

    // Seconds from a button's accepted tap to its action (0.2 s), and a frame more.
    static constexpr double ButtonActionSeconds = 0.25;

    engine::HeadlessEngine headless;
    std::shared_ptr<sdk::ads::HouseAds> houseAds;
    std::shared_ptr<sdk::games::LocalGamesService> games; // none for the board alone
    EventRecorder recorder;

private:
    void StartAds(sdk::ads::AdsMode mode) {
        sdk::ads::HouseAdsSettings ads;
        ads.mode = mode;
        ads.loadDelay = std::chrono::milliseconds(0);
        ads.tips = [] { return HouseAdTips::Tips(); };
        houseAds = std::make_shared<sdk::ads::HouseAds>(headless.GetEngine().GetMainThreadQueue(), ads);
        AdmobController::SetAdsService(houseAds);
    }
};

} // namespace gametest

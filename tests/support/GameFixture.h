// The whole game on the headless engine, as a player meets it: the home and game scenes from the
// scene data, the saved data in a real SQLite store, the house ads on their worker thread (loads
// finish at once) and the local games service, with taps and drags through the scripted pointer.
#pragma once

#include "bus/EventRecorder.h"
#include "common/Extension.h"
#include "content/scenes/Scenes.h"
#include "flow/GameplayManager.h"
#include "persistence/PlayerPrefsManager.h"
#include "scenes/GameScene.h"
#include "sdk/ads/HouseAdViews.h"
#include "sdk/ads/HouseAds.h"
#include "sdk/games/LocalGamesService.h"
#include "services/AdmobController.h"
#include "services/GoogleServicesController.h"
#include "view/BlockGUI.h"
#include "view/BoardGUI.h"
#include "view/Transition.h"

#include "board/BlockSolver.h"
#include "board/BoardUtils.h"
#include "board/types/BoardDefinition.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "platform/headless/HeadlessEngine.h"
#include "random/Random.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gametest {

inline const content::SceneContent& Content() {
    static const content::SceneContent made = [] {
        auto art = std::make_shared<const content::ArtLibrary>(32);
        return content::SceneContent{art, std::make_shared<const content::SoundLibrary>(),
                                     std::make_shared<const content::SpriteLibrary>(*art)};
    }();
    return made;
}

// One run of the game: an engine, its services and the saved data in `folder`. A second run on
// the same folder is the player starting the game again.
class GameRun {
public:
    explicit GameRun(const std::filesystem::path& folder,
                     sdk::ads::AdsMode adsMode = sdk::ads::AdsMode::House, uint32_t seed = 1,
                     const content::SceneContent& sceneContent = Content()) {
        engine::Random::InitState(seed);
        engine::Settings::SetStore(std::make_shared<engine::SqliteSettingsStore>(folder));
        (void)PlayerPrefsManager::Instance().savedData();
        sdk::ads::HouseAdsSettings ads;
        ads.mode = adsMode;
        ads.loadDelay = std::chrono::milliseconds(0);
        houseAds = std::make_shared<sdk::ads::HouseAds>(headless.GetEngine().GetMainThreadQueue(), ads);
        AdmobController::SetAdsService(houseAds);
        GoogleServicesController::SetGamesService(std::make_shared<sdk::games::LocalGamesService>(
            folder, headless.GetEngine().GetMainThreadQueue(),
            sdk::games::LocalGamesServiceSettings{
                .offline = false, .device = "test-device", .displayName = "Tester"}));
        content::Scenes::Register(sceneContent);
        engine::SceneManager::LoadSceneNow(content::Scenes::Home);
        headless.StepFrame();
    }
    ~GameRun() {
        AdmobController::SetAdsService(nullptr);
        GoogleServicesController::SetGamesService(nullptr);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // [the interface] An active object of that name under an active object named `within`
    // (a pop-up, "Canvas", the ads' canvas); null when there is none.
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
    // Until a scene change has finished (its cover gone).
    void FinishTransition() {
        if (!headless.StepUntil([] { return !Transition::IsRunning(); }, 600)) {
            throw std::logic_error("the scene change never ended");
        }
    }

    // [the game scene]
    [[nodiscard]] static GameplayManager* Gameplay() { return engine::FindObjectOfType<GameplayManager>(); }
    [[nodiscard]] static GameScene* Scene() { return GameScene::Current(); }
    // Steps until the turn loop waits for the player's move (false if the game ended first).
    bool WaitForMove() {
        return headless.StepUntil([] { return Gameplay() != nullptr && Gameplay()->IsWaitingForMove(); },
                                  1200);
    }
    // Drags the block from its first square `columns` squares sideways through the real pointer,
    // holding the finger until the view has counted every column.
    void Drag(const BlockPtr& block, int32_t columns) {
        const WorldVector cell = BoardDefinition::SquarePosition(block->WorldCoordinates().front());
        const engine::Vector2 from{cell.x, cell.y};
        const engine::Vector2 to{
            from.x + static_cast<float>(columns) * BoardDefinition::DistanceBetweenSquares, from.y};
        headless.PressAtWorld(from);
        headless.MoveToWorld(to, 4);
        headless.MoveToWorld(to, std::abs(columns) + 1);
        headless.ReleaseAtWorld(to);
    }
    // One turn of a player who piles the blocks up: the legal move whose landing leaves the
    // highest stack without a full row (any legal move when every one clears). False when there
    // is no move at all.
    bool PlayPilingMove() {
        const GameplayManager* gameplay = Gameplay();
        const BlockSolver solver;
        std::optional<std::pair<BlockPtr, int32_t>> best;
        int32_t bestHeight = -1;
        for (const BlockPtr& block : gameplay->GameBoard().GetBlocks()) {
            for (const SquareCoordinate& to : block->HorizontalDraggableCoordinates()) {
                const int32_t offset = to.x - block->worldCoordinate.x;
                const Board moved = solver.MoveABlock(gameplay->GameBoard(), block, to);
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
    EventRecorder recorder;
};

} // namespace gametest

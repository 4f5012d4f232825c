// The game scene's board on the headless engine at 60 frames per second, with every bus event
// recorded and moves made by dragging block views through the real pointer path.
#pragma once

#include "bus/EventRecorder.h"
#include "content/scenes/GameSceneContent.h"
#include "flow/GameplayManager.h"
#include "scenes/GameScene.h"
#include "sdk/ads/HouseAds.h"
#include "services/AdmobController.h"
#include "view/BlockGUI.h"
#include "view/BoardGUI.h"

#include "board/types/BoardDefinition.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessEngine.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace flowtest {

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

class GameHarness {
public:
    explicit GameHarness(std::optional<Opening> opening = std::nullopt) {
        // A rewarded video ready for every full board, as the scene's controller makes the
        // continue offer only then (the offer's pop-up itself is not part of this scene).
        sdk::ads::HouseAdsSettings adsSettings;
        adsSettings.loadDelay = std::chrono::milliseconds(0);
        ads = std::make_shared<sdk::ads::HouseAds>(headless.GetEngine().GetMainThreadQueue(), adsSettings);
        AdmobController::SetAdsService(ads);
        // The board and the scene's controller: no music, score or pop-ups.
        engine::SceneManager::RegisterScene(content::GameSceneContent::Name, [] {
            engine::SceneObject::Create("GameScene")->AddComponent<GameScene>();
            content::GameSceneContent::BuildBoard(Content());
        });
        engine::SceneManager::LoadSceneNow(content::GameSceneContent::Name);
        gameplay = engine::FindObjectOfType<GameplayManager>();
        board = engine::FindObjectOfType<BoardGUI>();
        if (gameplay == nullptr || board == nullptr) {
            throw std::logic_error("the game scene has no turn loop or board view");
        }
        if (opening) {
            gameplay->SetOpening(opening->firstBlocks, opening->waitingBlocks);
        }
        headless.StepFrame(); // Start: the first blocks, the waiting blocks, the first turn
        ads->WaitForIdle();   // loaded; the notice is handled in the next frame
    }
    ~GameHarness() { AdmobController::SetAdsService(nullptr); }
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // The game board's block standing at the square.
    [[nodiscard]] BlockPtr BlockAt(SquareCoordinate at) const {
        for (const BlockPtr& block : gameplay->GameBoard().GetBlocks()) {
            if (block->worldCoordinate == at) {
                return block;
            }
        }
        throw std::logic_error("no block at (" + std::to_string(at.y) + ", " + std::to_string(at.x) + ")");
    }

    [[nodiscard]] BlockGUI& ViewOf(const BlockPtr& block) const {
        BlockGUI* view = board->FindBlockGUI(*block);
        if (view == nullptr) {
            throw std::logic_error("no view of block " + std::to_string(block->ID));
        }
        return *view;
    }

    [[nodiscard]] engine::Vector2 PositionOf(const BlockPtr& block) const {
        const engine::Vector3 at = ViewOf(block).GetTransform().GetPosition();
        return {at.x, at.y};
    }

    // Press on the block's view, move the finger `columns` squares sideways over a few frames,
    // hold it there until the view has counted them, and let go.
    void Drag(const BlockPtr& block, int32_t columns) {
        const engine::Vector2 from = PositionOf(block);
        const engine::Vector2 to{
            from.x + static_cast<float>(columns) * BoardDefinition::DistanceBetweenSquares, from.y};
        headless.PressAtWorld(from);
        headless.MoveToWorld(to, 4);
        // The view counts one column per frame at most.
        headless.MoveToWorld(to, std::abs(columns) + 1);
        headless.ReleaseAtWorld(to);
    }

    engine::HeadlessEngine headless;
    std::shared_ptr<sdk::ads::HouseAds> ads;
    EventRecorder recorder;
    GameplayManager* gameplay = nullptr;
    BoardGUI* board = nullptr;
};

} // namespace flowtest

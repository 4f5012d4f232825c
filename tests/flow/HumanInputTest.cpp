// The player's input on real block views: press, drag, release, and the presses that are not moves.
#include "flow/HumanInput.h"

#include "bus/EventManager.h"
#include "bus/EventRecorder.h"
#include "content/scenes/BoardViewTemplates.h"
#include "view/BlockGUI.h"
#include "view/BoardGUI.h"

#include "board/types/BoardDefinition.h"
#include "engine/render/Camera.h"
#include "platform/headless/HeadlessEngine.h"

#include "support/BoardText.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::SceneObject;
using engine::Vector2;

// Polls the input once per frame, as the turn loop does while it waits for a move.
class InputPoller final : public engine::Behaviour<InputPoller> {
public:
    InputPoller() = default;
    InputPoller(const InputPoller& other) : engine::Behaviour<InputPoller>(other) {}

    HumanInput input;
    std::vector<BlockPtr> moves;

protected:
    void Update() override {
        if (BlockPtr block = input.GetDraggedBlock(Board(), Board())) {
            moves.push_back(block);
        }
    }
};

struct InputScene {
    engine::HeadlessEngine headless;
    EventRecorder recorder;
    BoardGUI* board = nullptr;
    InputPoller* poller = nullptr;
    Board game;
    Board waiting;

    InputScene() {
        content::BoardViewTemplates::AddPools(gametest::Content().sprites
                                                  ? *gametest::Content().sprites
                                                  : throw std::logic_error("no sprites"));
        board = content::BoardViewTemplates::AddBoardView(*gametest::Content().sprites, nullptr);
        auto* camera = SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->orthographicSize = 8.0f;
        camera->GetTransform().SetPosition({3.675f, 6.825f, -10.0f});
        // A block of each width on the floor, and one waiting above.
        game = BoardFromText(R"(
            .AA..B.C
        )");
        for (const BlockPtr& block : game.GetBlocks()) {
            block->Landed(game);
        }
        std::string top = "...D....\n";
        for (int row = 0; row < 13; ++row) {
            top += "........\n";
        }
        waiting = BoardFromText(top);
        board->CreateBlocks(game.GetBlocks(), 0.6f);
        board->MoveBlocksDown(game.GetBlocks(), false); // on the board: draggable
        board->CreateBlocks(waiting.GetBlocks(), 0.6f);
        poller = SceneObject::Create("Input")->AddComponent<InputPoller>();
        headless.StepFrame();
        recorder.Clear();
    }

    [[nodiscard]] Vector2 At(const BlockPtr& block) const {
        const engine::Vector3 at = board->FindBlockGUI(*block)->GetTransform().GetPosition();
        return {at.x, at.y};
    }
    [[nodiscard]] const BlockPtr& Block(size_t index) const { return game.GetBlocks().at(index); }
};

constexpr float Square = BoardDefinition::DistanceBetweenSquares;

} // namespace

TEST(HumanInput, IsNotTheAdvisor) { EXPECT_FALSE(HumanInput().IsAIInput()); }

TEST(HumanInput, ADragToAnotherColumnIsAMoveInTheFrameOfTheRelease) {
    InputScene scene;
    const BlockPtr a = scene.Block(0); // columns 1 and 2
    scene.headless.PressAtWorld(scene.At(a));
    EXPECT_EQ(scene.recorder.Count(GameEventType::HideBlockSuggestion), 1u);
    scene.headless.MoveToWorld(scene.At(a) + Vector2{2 * Square, 0.0f}, 6);
    EXPECT_TRUE(scene.poller->moves.empty());
    EXPECT_GT(scene.recorder.Count(GameEventType::ShowBoardHint), 0u);
    scene.headless.ReleaseAtWorld(scene.At(a));
    ASSERT_EQ(scene.poller->moves.size(), 1u);
    EXPECT_EQ(scene.poller->moves[0]->ID, a->ID);
    EXPECT_EQ(scene.poller->moves[0]->DraggingSquaresCount(), 2);
    EXPECT_EQ(scene.recorder.Count(GameEventType::HideBoardHint), 1u);
}

TEST(HumanInput, PressAndReleaseInPlaceIsNoMoveButResetsTheSuggestionClock) {
    InputScene scene;
    scene.headless.TapWorld(scene.At(scene.Block(1)));
    EXPECT_TRUE(scene.poller->moves.empty());
    EXPECT_EQ(scene.recorder.Count(GameEventType::HideBlockSuggestion), 1u);
    EXPECT_EQ(scene.recorder.Count(GameEventType::HideBoardHint), 1u);
    EXPECT_FALSE(scene.poller->input.HasMouseButtonDown());
}

TEST(HumanInput, PressesOnAWaitingBlockOrAnEmptySquareSelectNothing) {
    InputScene scene;
    const std::vector<Vector2> presses = {
        scene.At(scene.waiting.GetBlocks().at(0)), {0.0f, 0.0f}, {4.2f, 5.25f}};
    for (const Vector2 press : presses) {
        scene.headless.PressAtWorld(press);
        EXPECT_EQ(scene.poller->input.CurrentSelectedBlockGUI(), nullptr);
        scene.headless.MoveToWorld(press + Vector2{3 * Square, 0.0f}, 4);
        scene.headless.ReleaseAtWorld(press + Vector2{3 * Square, 0.0f});
    }
    EXPECT_TRUE(scene.poller->moves.empty());
    EXPECT_EQ(scene.recorder.Count(GameEventType::HideBlockSuggestion), 0u);
    EXPECT_EQ(scene.recorder.Count(GameEventType::ShowBoardHint), 0u);
}

TEST(HumanInput, AFingerRestingAwayFromThePressLetsTheViewCatchUp) {
    InputScene scene;
    const BlockPtr a = scene.Block(0);
    const Vector2 from = scene.At(a);
    scene.headless.PressAtWorld(from);
    // A covers columns 1 and 2: its range reaches one column to the left and two to the right
    // (B stands on column 5). Three columns to the left in one frame count the one there is.
    scene.headless.MoveToWorld(from - Vector2{3 * Square, 0.0f}, 1);
    EXPECT_EQ(a->DraggingSquaresCount(), -1);
    scene.headless.StepFrames(3);
    EXPECT_EQ(a->DraggingSquaresCount(), -1);

    // Three to the right: two columns, one per frame, however long the finger rests.
    scene.headless.MoveToWorld(from + Vector2{3 * Square, 0.0f}, 1);
    scene.headless.StepFrame();
    scene.headless.StepFrame();
    EXPECT_EQ(a->DraggingSquaresCount(), 2);
    scene.headless.StepFrames(3);
    EXPECT_EQ(a->DraggingSquaresCount(), 2);
    scene.headless.ReleaseAtWorld(from + Vector2{3 * Square, 0.0f});
    ASSERT_EQ(scene.poller->moves.size(), 1u);
    EXPECT_EQ(scene.poller->moves[0]->DraggingSquaresCount(), 2);
}

TEST(HumanInput, APressAndAReleaseInOneFrameAreAPressOnly) {
    InputScene scene;
    const Vector2 at = scene.At(scene.Block(2));
    const Vector2 screen = engine::HeadlessEngine::WorldToScreen(at);
    scene.headless.GetPlatform().QueueEvents([screen](engine::PlatformEvents& frame) {
        frame.PressPointer(screen, engine::PointerButton::Left, false);
        frame.ReleasePointer(screen);
    });
    scene.headless.StepFrame();
    EXPECT_TRUE(scene.poller->input.HasMouseButtonDown());
    EXPECT_NE(scene.poller->input.CurrentSelectedBlockGUI(), nullptr);
    scene.headless.StepFrames(5);
    EXPECT_TRUE(scene.poller->input.HasMouseButtonDown());
    EXPECT_TRUE(scene.poller->moves.empty());
}

// The player's input on real block views: press, drag, release, and the presses that are not moves.
#include "flow/HumanInput.h"

#include "bus/EventManager.h"
#include "bus/EventRecorder.h"
#include "content/scenes/BoardViewTemplates.h"
#include "flow/GameplayManager.h"
#include "rules/GameRecord.h"
#include "view/BlockGUI.h"
#include "view/BoardGUI.h"
#include "view/FocusRing.h"

#include "board/types/BoardDefinition.h"
#include "engine/render/Camera.h"
#include "platform/headless/HeadlessEngine.h"

#include "support/BoardText.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::SceneObject;
using engine::Vector2;

// Polls the input once per frame, as the turn loop does while it waits for a move.
class InputPoller final : public engine::Behaviour<InputPoller> {
public:
    InputPoller() = default;
    // The copy passes only the base on, so input and moves start empty in the new poller instead
    // of carrying over a drag in progress.
    InputPoller(const InputPoller& other) : engine::Behaviour<InputPoller>(other) {}

    // Public so that the tests can ask about the selection and the button between frames.
    HumanInput input;
    // One entry for each frame in which the input reported a finished move. A move reported twice
    // would show as a second entry, which the size checks in the tests would catch.
    std::vector<BlockPtr> moves;

protected:
    // A null result means no move was finished in this frame, and nothing is recorded. The two
    // boards passed are empty, so what the tests see comes from the block views alone.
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

    // Reads where the view stands now, not the block's square, so the answer changes during a
    // drag. The view is used unchecked: the block must have one on this board.
    [[nodiscard]] Vector2 At(const BlockPtr& block) const {
        const engine::Vector3 at = board->FindBlockGUI(*block)->GetTransform().GetPosition();
        return {at.x, at.y};
    }
    [[nodiscard]] const BlockPtr& Block(size_t index) const { return game.GetBlocks().at(index); }
};

// Drags are written as multiples of this distance, so a test speaks in columns instead of world
// units.
constexpr float Square = BoardDefinition::DistanceBetweenSquares;

} // namespace

TEST(HumanInput, IsNotTheAdvisor) { EXPECT_FALSE(HumanInput().IsAIInput()); }

TEST(HumanInput, ADragToAnotherColumnIsAMoveInTheFrameOfTheRelease) {
    InputScene scene;
    const BlockPtr a = scene.Block(0); // columns 1 and 2
    scene.headless.PressAtWorld(scene.At(a));
    EXPECT_EQ(scene.recorder.Count(GameEventType::HideBlockSuggestion), 1u);
    // The target is worked out from the resting position before the pointer moves: two columns to
    // the right, reached over six frames.
    scene.headless.MoveToWorld(scene.At(a) + Vector2{2 * Square, 0.0f}, 6);
    EXPECT_TRUE(scene.poller->moves.empty());
    EXPECT_GT(scene.recorder.Count(GameEventType::ShowBoardHint), 0u);
    // The position is read again here, after the drag, so the release happens where the view now
    // stands and not back at the press.
    scene.headless.ReleaseAtWorld(scene.At(a));
    // Stops the test when there is no move, since the next lines index the first entry.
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
    // The hint is hidden on release even though no column was crossed and no move came out.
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
        // The drag goes on after the empty press to show that a held pointer does not pick up a
        // block on its way.
        scene.headless.MoveToWorld(press + Vector2{3 * Square, 0.0f}, 4);
        scene.headless.ReleaseAtWorld(press + Vector2{3 * Square, 0.0f});
    }
    EXPECT_TRUE(scene.poller->moves.empty());
    // All three presses share one scene, so these zero counts cover the whole loop. A press on a
    // draggable block would have counted one here.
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
    // From -1 to 2 is three columns, and three frames have run by the check: one in the move above
    // and these two steps.
    scene.headless.StepFrame();
    scene.headless.StepFrame();
    EXPECT_EQ(a->DraggingSquaresCount(), 2);
    scene.headless.StepFrames(3);
    EXPECT_EQ(a->DraggingSquaresCount(), 2);
    // The finger is released three columns away, yet the move counts two: the block's free range
    // decides, not the pointer's distance. A then covers columns 3 and 4, right beside B.
    scene.headless.ReleaseAtWorld(from + Vector2{3 * Square, 0.0f});
    ASSERT_EQ(scene.poller->moves.size(), 1u);
    EXPECT_EQ(scene.poller->moves[0]->DraggingSquaresCount(), 2);
}

TEST(HumanInput, APressAndAReleaseInOneFrameAreAPressOnly) {
    InputScene scene;
    const Vector2 at = scene.At(scene.Block(2));
    const Vector2 screen = engine::HeadlessEngine::WorldToScreen(at);
    // Both events are queued for a single frame by hand, because separate press and release calls
    // would spread them out. The platform takes screen positions, hence the conversion above.
    scene.headless.GetPlatform().QueueEvents([screen](engine::PlatformEvents& frame) {
        frame.PressPointer(screen, engine::PointerButton::Left, false);
        frame.ReleasePointer(screen);
    });
    scene.headless.StepFrame();
    EXPECT_TRUE(scene.poller->input.HasMouseButtonDown());
    EXPECT_NE(scene.poller->input.CurrentSelectedBlockGUI(), nullptr);
    // Further frames show that the release is not delivered late: the button still counts as down
    // and no move appears.
    scene.headless.StepFrames(5);
    EXPECT_TRUE(scene.poller->input.HasMouseButtonDown());
    EXPECT_TRUE(scene.poller->moves.empty());
}

// [Keys] The arrows, Enter and the pointer on the turn loop's own input and the real board.
namespace {

struct KeyBoard {
    // X one to the left lands in the gap of row 0 and clears it.
    gametest::GameRun game{gametest::BoardOnly{gametest::Opening{BoardFromText(R"(
        D......X
        AAABBB.C
    )"),
                                                                 Board()}}};

    [[nodiscard]] const HumanInput& Input() const { return *gametest::GameRun::Gameplay()->PlayerInput(); }
    // The square of the focused block's first cell, or (-1, -1).
    [[nodiscard]] SquareCoordinate Focus() const {
        const BlockGUI* view = Input().KeyFocus();
        return view != nullptr && view->OwnerBlock() ? view->OwnerBlock()->worldCoordinate
                                                     : SquareCoordinate(-1, -1);
    }
    [[nodiscard]] size_t Moves() const { return game.recorder.Count(GameEventType::HideWarningLayer); }
};

} // namespace

TEST(HumanInputKeys, TheArrowsStepFromBlockToBlockInTheRowAndToTheNearestInTheNextRow) {
    KeyBoard board;
    const auto* ring = engine::FindObjectOfType<FocusRing>(true);
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->IsShown()) << "no ring before a key";
    const struct {
        engine::Key key;
        SquareCoordinate focus;
    } steps[] = {
        {engine::Key::Down, {0, 0}}, // the first key shows the focus on the bottom row's first block
        {engine::Key::Right, {0, 3}}, {engine::Key::Right, {0, 7}},
        {engine::Key::Right, {0, 7}}, // nothing further right
        {engine::Key::Up, {1, 7}},    // the nearest column of the row above
        {engine::Key::Up, {1, 7}},    // no row above that
        {engine::Key::Left, {1, 0}},  {engine::Key::Down, {0, 0}},
    };
    for (const auto& step : steps) {
        board.game.headless.TapKey(step.key);
        EXPECT_EQ(board.Focus(), step.focus) << static_cast<int>(step.key);
        EXPECT_TRUE(ring->IsShown());
    }
    // The ring frames the three squares of A with a margin.
    const WorldVector left = BoardDefinition::SquarePosition({0, 0});
    const WorldVector right = BoardDefinition::SquarePosition({0, 2});
    EXPECT_NEAR(ring->Center().x, (left.x + right.x) / 2.0f, 1e-4f);
    EXPECT_NEAR(ring->Center().y, left.y, 1e-4f);
    EXPECT_NEAR(ring->Size().x, 3.0f * BoardDefinition::DistanceBetweenSquares - 0.05f, 1e-4f);
    EXPECT_EQ(board.Moves(), 0u);
}

TEST(HumanInputKeys, EnterLiftsTheArrowsSlideWithTheDragsHintAndEnterDropsTheMove) {
    KeyBoard board;
    for (const engine::Key key :
         {engine::Key::Down, engine::Key::Right, engine::Key::Right, engine::Key::Up}) {
        board.game.headless.TapKey(key);
    }
    ASSERT_EQ(board.Focus(), SquareCoordinate(1, 7));
    board.game.recorder.Clear();
    board.game.headless.TapKey(engine::Key::Enter);
    EXPECT_TRUE(board.Input().IsKeyLifted());
    board.game.headless.TapKey(engine::Key::Left);
    // The drag's own hint: X's column, one column wide, one to the left.
    const std::vector<RecordedEvent>& events = board.game.recorder.GetEvents();
    const auto hint = std::find_if(events.rbegin(), events.rend(), [](const RecordedEvent& event) {
        return event.gameEvent == GameEventType::ShowBoardHint;
    });
    ASSERT_NE(hint, events.rend());
    EXPECT_EQ(hint->Argument<int32_t>(0), 7);
    EXPECT_EQ(hint->Argument<int32_t>(1), 1);
    EXPECT_EQ(hint->Argument<int32_t>(2), -1);
    // Up puts it back: no move, the view at rest.
    board.game.headless.TapKey(engine::Key::Up);
    EXPECT_FALSE(board.Input().IsKeyLifted());
    EXPECT_EQ(board.Moves(), 0u);
    EXPECT_EQ(gametest::GameRun::PositionOf(gametest::GameRun::BlockAt({1, 7})).x,
              BoardDefinition::SquarePosition({1, 7}).x);
    // Lifted and dropped where it stands: no move either.
    board.game.headless.TapKey(engine::Key::Enter);
    board.game.headless.TapKey(engine::Key::Right); // the end of its range: it stays
    board.game.headless.TapKey(engine::Key::Enter);
    EXPECT_FALSE(board.Input().IsKeyLifted());
    EXPECT_EQ(board.Moves(), 0u);
    // One to the left and dropped: the move of a drag, recorded as one.
    board.game.headless.TapKey(engine::Key::Enter);
    board.game.headless.TapKey(engine::Key::Left);
    board.game.headless.TapKey(engine::Key::Space);
    EXPECT_EQ(board.Moves(), 1u);
    const rules::GameRecord& record = gametest::GameRun::Gameplay()->Record();
    ASSERT_EQ(record.moves.size(), 1u);
    EXPECT_EQ(record.moves[0].columns, -1);
    EXPECT_FALSE(engine::FindObjectOfType<FocusRing>(true)->IsShown()) << "hidden while the move plays";
    ASSERT_TRUE(board.game.WaitForMove());
    board.game.headless.StepFrame();
    EXPECT_TRUE(engine::FindObjectOfType<FocusRing>(true)->IsShown()) << "back for the next move";
}

TEST(HumanInputKeys, APressOfThePointerPutsALiftedBlockBackAndHidesTheRing) {
    KeyBoard board;
    for (const engine::Key key : {engine::Key::Down, engine::Key::Enter, engine::Key::Right}) {
        board.game.headless.TapKey(key);
    }
    ASSERT_TRUE(board.Input().IsKeyLifted());
    // A press on an empty square of the top row.
    board.game.headless.TapWorld(
        {BoardDefinition::SquarePosition({12, 4}).x, BoardDefinition::SquarePosition({12, 4}).y});
    EXPECT_FALSE(board.Input().IsKeyLifted());
    EXPECT_FALSE(engine::FindObjectOfType<FocusRing>(true)->IsShown());
    EXPECT_EQ(gametest::GameRun::PositionOf(gametest::GameRun::BlockAt({0, 0})).x,
              BoardDefinition::SquarePosition({0, 0}).x +
                  gametest::GameRun::BlockAt({0, 0})->OffsetWorldPosition().x);
    EXPECT_EQ(board.Moves(), 0u);
}

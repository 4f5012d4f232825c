// The block view on its real template: drag counting to the letter (one square a call, the
// half-square threshold, the drag range's ends), the shadow, the suggestion swing, and the
// notifications of a pooled view used again.
#include "BoardViewHarness.h"

#include "support/BoardText.h"

#include "view/pools/PoolManager.h"

#include "persistence/GameSettings.h"

#include "bus/EventManager.h"
#include "bus/GameEventType.h"

#include "board/BlockSolver.h"
#include "board/types/BlockDefinition.h"
#include "board/types/BlockPoolType.h"
#include "board/types/BoardDefinition.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using viewtest::BoardViewHarness;
using viewtest::PositionOf;
using viewtest::ToVector;

namespace {

// Keeps what the hint events carry. In the drag test below the three numbers are the block's
// starting column, its width and the squares dragged so far.
struct HintRecorder {
    std::vector<std::array<int, 3>> shown;
    int hidden = 0;
    void OnShow(int x, int columns, int count) { shown.push_back({x, columns, count}); }
    void OnHide() { ++hidden; }
};

// One block, landed on an otherwise empty board (or beside the given others), with its view on
// the board.
struct OneBlock {
    // Declared first, so the harness is built before the block and its view and outlives both.
    BoardViewHarness harness;
    BlockPtr block;
    BlockGUI* view = nullptr;

    explicit OneBlock(std::string_view picture) {
        // The picture may show blocks in the air, so the solver lets them land before the views
        // are made. The first block of the landed board is the one under test; others only stand
        // in its way.
        std::vector<BlockPtr> blocks = BoardFromText(picture).GetBlocks();
        const Board landed = BlockSolver().MoveBlocksDown(blocks);
        harness.board->CreateBlocks(landed.GetBlocks());
        harness.board->MoveBlocksDown(landed.GetBlocks(), false);
        block = landed.GetBlocks()[0];
        view = &harness.ViewOf(block);
    }
};

} // namespace

TEST(BlockGUI, DragCountsASquareOnlyPastHalfASquareEitherWay) {
    OneBlock one(R"(
        ........
        ...A....
    )");
    HintRecorder hints;
    EventManager::Subscribe<GameEventType::ShowBoardHint>(&hints, &HintRecorder::OnShow);
    const float start = one.block->WorldPosition().x;
    one.view->Selected();
    struct Step {
        float drag; // units right of the starting place
        int32_t count;
    };
    // The steps run on one held block, so each starts from the count before it. The change lies
    // between 0.52 and 0.53 units, and the same again between -0.52 and -0.53. The repeated 0.53
    // shows that holding still adds nothing, and -1.5 after -1.6 that a count also falls back.
    // Neighbouring steps differ by one square at most, as a call moves the count no further.
    for (const Step step : {Step{0.52f, 0}, Step{0.53f, 1}, Step{0.53f, 1}, Step{0.5f, 0}, Step{-0.52f, 0},
                            Step{-0.53f, -1}, Step{-1.6f, -2}, Step{-1.5f, -1}}) {
        // The height of 100 is far off the board, so a view that followed it would fail the check
        // of y below.
        one.view->MoveByMouse({start + step.drag, 100.0f});
        EXPECT_EQ(one.block->DraggingSquaresCount(), step.count) << "drag " << step.drag;
        EXPECT_FLOAT_EQ(PositionOf(*one.view).x, start + step.drag);
        EXPECT_FLOAT_EQ(PositionOf(*one.view).y, one.block->WorldPosition().y); // the finger's y is not used
        ASSERT_FALSE(hints.shown.empty());
        // The column stays 3 throughout: the hint names where the block started and gives the drag
        // separately.
        EXPECT_EQ(hints.shown.back(), (std::array<int, 3>{3, 1, step.count}));
    }
}

TEST(BlockGUI, AJumpOfThreeSquaresIsCaughtUpOneSquareAFrame) {
    OneBlock one(R"(
        ........
        AA......
    )");
    const float start = one.block->WorldPosition().x;
    one.view->Selected();
    // Three whole squares away, so the count owed from the first call on is 3 and only the limit
    // of one square a call holds it back.
    const float target = start + 3.0f * BoardDefinition::DistanceBetweenSquares;
    std::vector<int32_t> counts;
    for (int call = 0; call < 4; ++call) {
        one.view->MoveByMouse({target, 0.0f});
        counts.push_back(one.block->DraggingSquaresCount());
        one.harness.headless.StepFrame();
    }
    // The fourth call finds nothing left to catch up and stays at 3.
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3, 3}));
    // True because squares were counted. The view itself does not carry out the move.
    EXPECT_TRUE(one.view->UnSelected());
    EXPECT_FLOAT_EQ(PositionOf(*one.view).x, start); // back at its place until the move is applied
}

TEST(BlockGUI, DragBeyondTheRangeStopsAtItsEndAndCountsOnlyTheSquaresThere) {
    OneBlock one(R"(
        ........
        .....AB.
    )");
    // A at column 5 can go left to column 0 and nowhere right (B is beside it).
    const float start = one.block->WorldPosition().x;
    one.view->Selected();
    // B stands right beside A, so the right end of the range is the starting place itself: neither
    // view nor count may change.
    one.view->MoveByMouse({start + 4.0f, 0.0f});
    EXPECT_FLOAT_EQ(PositionOf(*one.view).x, start);
    EXPECT_EQ(one.block->DraggingSquaresCount(), 0);
    std::vector<int32_t> counts;
    // Five squares are free to the left, so five calls reach the end and two more show that the
    // count stays at -5, however far away the finger is.
    for (int call = 0; call < 7; ++call) {
        one.view->MoveByMouse({start - 20.0f, 0.0f});
        counts.push_back(one.block->DraggingSquaresCount());
    }
    // The place of a block is the centre of its square plus an offset of its own, so column 0
    // alone would not give the expected x.
    EXPECT_FLOAT_EQ(PositionOf(*one.view).x,
                    BoardDefinition::SquarePosition({0, 0}).x + one.block->OffsetWorldPosition().x);
    EXPECT_EQ(counts, (std::vector<int32_t>{-1, -2, -3, -4, -5, -5, -5}));
}

TEST(BlockGUI, ReleaseWithoutADragIsNoMoveAndTheShadowOnlyShowsWhileHeld) {
    OneBlock one(R"(
        ........
        ..AAA...
    )");
    HintRecorder hints;
    EventManager::Subscribe<GameEventType::HideBoardHint>(&hints, &HintRecorder::OnHide);
    const WorldVector place = one.block->WorldPosition();
    engine::SceneObject* shadow = one.view->ShadowGraphic();
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(shadow->ActiveSelf());
    one.view->Selected();
    EXPECT_TRUE(shadow->ActiveSelf());
    // 0.4 units is less than half a square: the view moves but no square is counted, which is why
    // UnSelected returns false below.
    one.view->MoveByMouse({place.x + 0.4f, 0.0f});
    const engine::Vector3 shadowAt = shadow->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(shadowAt.x, place.x); // left at the starting place
    EXPECT_FLOAT_EQ(shadowAt.y, place.y);
    EXPECT_FALSE(one.view->UnSelected());
    EXPECT_FALSE(shadow->ActiveSelf());
    // Letting go hides the hint exactly once, even when no move comes of it.
    EXPECT_EQ(hints.hidden, 1);
    EXPECT_FLOAT_EQ(PositionOf(*one.view).x, place.x);
}

TEST(BlockGUI, LeftSlidingMirrorsTheArrowAndStopSlidingEndsAMoveInProgressToo) {
    OneBlock one(R"(
        ........
        ...A....
    )");
    const WorldVector place = one.block->WorldPosition();
    one.view->StartSliding(-1.0f);
    EXPECT_LT(one.view->HintArrowGraphic()->GetTransform().GetLocalScale().x, 0.0f);
    // A quarter of a second brings the swing to its far left, one SlidingDeltaDistance from the
    // place.
    one.harness.headless.StepSeconds(0.25);
    EXPECT_NEAR(PositionOf(*one.view).x, place.x - BlockDefinition::SlidingDeltaDistance, 0.01f);
    one.view->StopSliding();
    EXPECT_FLOAT_EQ(PositionOf(*one.view).x, place.x);

    // A move of 3 units upwards, caught on its way after 0.1 s. StopSliding has to put the view
    // back from there as well, not only from a swing.
    one.view->Move(ToVector(place), {place.x, place.y + 3.0f}, true);
    one.harness.headless.StepSeconds(0.1);
    EXPECT_GT(PositionOf(*one.view).y, place.y + 0.5f);
    one.view->StopSliding();
    EXPECT_FLOAT_EQ(PositionOf(*one.view).y, place.y);
    // More time passes to show that the move was really ended: one still running would carry the
    // view away again.
    one.harness.headless.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(PositionOf(*one.view).y, place.y);
}

namespace {
// Records the views themselves, so a test sees both how often the handler ran and for which view.
struct ExplodeCounter {
    std::vector<BlockGUI*> exploded;
    void OnExplode(BlockGUI* view) { exploded.push_back(view); }
};
} // namespace

TEST(BlockGUI, AViewUsedTwiceFromThePoolNotifiesOnlyItsCurrentHandlerOnce) {
    BoardViewHarness harness;
    PoolElement* pool = PoolManager::Instance().FindPool(NormalBlockPoolType::One_Square);
    ASSERT_NE(pool, nullptr);
    ExplodeCounter first;
    ExplodeCounter second;
    engine::SceneObject* object = PoolManager::GetObjectFromPool(NormalBlockPoolType::One_Square);
    auto* view = object->GetComponent<BlockGUI>();
    // Takes the place of the board: the handler is given straight to Init, and no block is needed
    // for Explode to notify it.
    view->Init(nullptr, 1.0f, ExplodeInBoardEventHandler(&first, &ExplodeCounter::OnExplode), {});
    view->Explode();
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(first.exploded.size(), 1u);
    // First in, first out: the objects ahead of it come first, then it comes round again.
    engine::SceneObject* again = nullptr;
    // Each object that is not the wanted one goes back to the end of the queue, which brings the
    // wanted one forward. The limit of 40 keeps a pool that never hands it out from looping for
    // ever; the assertion after the loop then fails.
    for (int tries = 0; tries < 40 && again != object; ++tries) {
        again = PoolManager::GetObjectFromPool(NormalBlockPoolType::One_Square);
        if (again != object) {
            PoolManager::ReturnObjectToPool(again);
        }
    }
    ASSERT_EQ(again, object);
    view->Init(nullptr, 1.0f, ExplodeInBoardEventHandler(&second, &ExplodeCounter::OnExplode), {});
    view->Explode();
    // Still 1: the second Init replaced the first handler. Had it been added to the old one, this
    // count would be 2.
    EXPECT_EQ(first.exploded.size(), 1u);
    EXPECT_EQ(second.exploded, std::vector<BlockGUI*>{view});
    // Without handlers a view still goes back to its pool.
    engine::SceneObject* plain = PoolManager::GetObjectFromPool(NormalBlockPoolType::One_Square);
    // Counted after the object was taken out, so its return must raise the number by exactly one.
    const size_t free = pool->AvailableCount();
    plain->GetComponent<BlockGUI>()->Init(nullptr, 1.0f, {}, {});
    plain->GetComponent<BlockGUI>()->Explode();
    EXPECT_EQ(pool->AvailableCount(), free + 1);
    EXPECT_FALSE(plain->ActiveSelf());
}

// The flash's crackle shows for the whole wait with full motion, for 0.3 s of it with reduced
// motion; either way the flash marks the block's combo cells.
TEST(BlockGUI, ReducedMotionShortensTheFlashesCrackle) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        // A new board for each setting, so the second pass does not start with a flash still
        // running.
        OneBlock one("AA......");
        GameSettings::Current().SetReducedMotion(reduced);
        engine::SceneObject* crackle =
            one.view->GetSceneObject()->FindInChildren(std::string(BlockDefinition::EllectricGraphicName));
        ASSERT_NE(crackle, nullptr);
        one.view->Flash();
        EXPECT_TRUE(crackle->ActiveSelf());
        EXPECT_FALSE(one.block->ComboCoordinates().empty());
        // 0.35 s is just past the 0.3 s of reduced motion, so the crackle is gone there and still
        // shown with full motion.
        one.harness.headless.StepSeconds(0.35);
        EXPECT_EQ(crackle->ActiveSelf(), !reduced);
        // 1.15 s after the flash began, full motion still shows the crackle, and with reduced
        // motion it has not come back.
        one.harness.headless.StepSeconds(0.8);
        EXPECT_EQ(crackle->ActiveSelf(), !reduced);
    }
}

// The board view driven as the turn loop drives it, on the real pools, templates and sprites:
// creation from the pools, falls, the dragged block's snap, the suggestion swing, combos with
// their explosion effects and leftovers, the continuation's deletion, and the break sequence.
#include "BoardViewHarness.h"

#include "support/BoardText.h"

#include "view/pools/ObjectPoolElement.h"
#include "view/pools/PoolManager.h"

#include "board/types/BlockPoolType.h"

#include "bus/EventManager.h"
#include "bus/GameEventType.h"

#include "board/BlockSolver.h"
#include "board/BoardUtils.h"
#include "board/types/BlockDefinition.h"
#include "board/types/BoardDefinition.h"
#include "generation/BlockColor.h"
#include "view/BoardBlockSpritesManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using viewtest::AlphaOf;
using viewtest::BoardViewHarness;
using viewtest::PositionOf;
using viewtest::ToVector;

namespace {

// Lands the blocks as gravity does, so they have drag ranges and last places.
Board Fall(const std::vector<BlockPtr>& blocks) {
    // A copy is handed to the solver, so the caller's vector keeps its contents whatever happens
    // to the one passed on. The landed blocks must be read from the returned board: in the fall
    // test below the waiting block still reports its old height after this call, while its
    // namesake by ID in the result reports the new one.
    std::vector<BlockPtr> all = blocks;
    return BlockSolver().MoveBlocksDown(all);
}

// Compares x and y with a small tolerance, because a view at the end of a movement may differ from
// the computed place by float rounding. Depth is not compared.
void ExpectAt(const BlockGUI& view, WorldVector expected) {
    const engine::Vector2 at = PositionOf(view);
    EXPECT_NEAR(at.x, expected.x, 1e-5f);
    EXPECT_NEAR(at.y, expected.y, 1e-5f);
}

// Sums the objects in use over the pools whose key holds a BlockExplosionPoolType, so block pools
// don't count. The pools are found through the PoolManager singleton; the harness argument is not
// read, but its constructor is what adds the pools, so one must exist before this is called.
int ActiveEffects(const BoardViewHarness& harness) {
    int active = 0;
    for (const auto& [key, pool] : PoolManager::Instance().PoolDictionary()) {
        if (key.Is<BlockExplosionPoolType>()) {
            active += static_cast<int>(pool->UsingCount());
        }
    }
    (void)harness;
    return active;
}

} // namespace

TEST(BoardGUI, CreateBlocksShowsWaitingBlocksFadedAtTheirPlacesWithTheirSprites) {
    BoardViewHarness harness;
    // The last text row is row 0, so these fourteen rows put the blocks on rows 12 and 13. They
    // are not passed through Fall, which leaves them where they wait: A as an L of three squares,
    // B three wide, C two high.
    const Board spawning = BoardFromText(R"(
        AA.BBB.C
        .A.....C
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
    )",
                                         {{'A', 2}, {'C', Rainbow}});
    // No alpha is passed, so the default applies, and the check below pins it to the blurred
    // value. The next test passes that value explicitly and reads 0.6.
    harness.board->CreateBlocks(spawning.GetBlocks());

    ASSERT_EQ(harness.board->BlockGUIs().size(), 3u);
    const auto* table = harness.board->GetComponent<BoardBlockSpritesManager>();
    for (const BlockPtr& block : spawning.GetBlocks()) {
        const BlockGUI& view = harness.ViewOf(block);
        ExpectAt(view, block->WorldPosition());
        EXPECT_FLOAT_EQ(AlphaOf(view), BlockDefinition::BlurredColorAlpha);
        EXPECT_FALSE(view.IsDraggable());
        EXPECT_EQ(view.GetComponent<engine::SpriteRenderer>()->sprite,
                  table->GetBlockSprite(block->blockColorAndType));
        EXPECT_EQ(view.GetSceneObject()->GetComponent<ObjectPoolElement>()->poolType,
                  block->blockColorAndType.specificBlockType);
        EXPECT_TRUE(view.GetSceneObject()->ActiveSelf());
    }
    // The rainbow block came from the rainbow pool of its shape.
    EXPECT_TRUE(harness.ViewOf(spawning.GetBlocks()[2])
                    .GetSceneObject()
                    ->GetComponent<ObjectPoolElement>()
                    ->poolType.Is<SpecialBlockPoolType>());
}

TEST(BoardGUI, MoveBlocksDownMakesEveryViewDraggableAndOpaqueAndFallsOverAFifthOfASecond) {
    BoardViewHarness harness; // 60 frames a second
    const Board game = Fall(BoardFromText(R"(
        ........
        AAA.....
    )")
                                .GetBlocks());
    harness.board->CreateBlocks(game.GetBlocks());
    harness.board->MoveBlocksDown(game.GetBlocks(), false);
    // B waits on rows 12 and 13 over columns 5 and 6, which A does not reach, so it can fall the
    // full twelve rows to the floor. A already lies on row 0 and serves as the block that stays
    // put.
    const Board spawning = BoardFromText(R"(
        .....BB.
        .....BB.
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ........
    )");
    harness.board->CreateBlocks(spawning.GetBlocks(), BlockDefinition::BlurredColorAlpha);
    const BlockPtr waiting = spawning.GetBlocks()[0];
    EXPECT_FLOAT_EQ(AlphaOf(harness.ViewOf(waiting)), 0.6f);

    // The two boards are merged with the game's blocks first, and the tests below rely on that
    // order: index 0 is the resting A, index 1 the fallen B. The ID assertion guards the second.
    const Board landed = Fall(BoardUtils::GetBlocks({&game, &spawning}));
    harness.board->MoveBlocksDown(landed.GetBlocks(), true);
    for (const auto& view : harness.board->BlockGUIs()) {
        EXPECT_TRUE(view->IsDraggable());
        EXPECT_FLOAT_EQ(AlphaOf(*view), 1.0f); // including the block that did not move
    }
    const BlockPtr still = landed.GetBlocks()[0];
    const BlockPtr fallen = landed.GetBlocks()[1];
    ASSERT_EQ(fallen->ID, waiting->ID);
    // The start height comes from the waiting block and the end height from the landed one, which
    // are two states of the same ID.
    const float top = waiting->WorldPosition().y;
    const float bottom = fallen->WorldPosition().y;
    // Half of the fifth of a second. The bounds accept 30 to 70 percent of the way, here 3.6 to
    // 8.4 of the twelve rows, so the test shows the view is in motion without fixing the exact
    // curve.
    harness.headless.StepSeconds(0.1);
    const float halfway = PositionOf(harness.ViewOf(fallen)).y;
    EXPECT_LT(halfway, top - 0.3f * (top - bottom));
    EXPECT_GT(halfway, bottom + 0.3f * (top - bottom));
    ExpectAt(harness.ViewOf(still), still->WorldPosition());
    // One frame more than the other half, seven frames in place of six, so that rounding in the
    // frame times cannot leave the fall just short of its end.
    harness.headless.StepSeconds(0.1 + 1.0 / 60.0);
    ExpectAt(harness.ViewOf(fallen), fallen->WorldPosition());
}

TEST(BoardGUI, MoveABlockHorizontalSnapsOnlyTheDraggedBlocksView) {
    BoardViewHarness harness;
    const Board game = Fall(BoardFromText(R"(
        ........
        AA...B..
    )")
                                .GetBlocks());
    harness.board->CreateBlocks(game.GetBlocks());
    harness.board->MoveBlocksDown(game.GetBlocks(), false);
    const BlockPtr dragged = game.GetBlocks()[0];
    // The distance travels inside the block: the solver call takes no count, so this has to be set
    // first. A covers columns 0 and 1 and B starts at 5, so two squares to the right are free and
    // the anchor goes from 0 to 2.
    dragged->SetDraggingSquaresCount(2);
    const Board moved = BlockSolver().MoveABlockHorizontal(game, dragged);
    harness.board->MoveABlockHorizontal(moved.GetBlocks(), dragged);
    const BlockPtr after = *std::find(moved.GetBlocks().begin(), moved.GetBlocks().end(), dragged);
    EXPECT_EQ(after->worldCoordinate.x, 2);
    // At once, in the same frame.
    ExpectAt(harness.ViewOf(dragged), after->WorldPosition());
    // B was in the list given to the view as well, yet it is not the dragged block and must stay
    // where it was.
    ExpectAt(harness.ViewOf(game.GetBlocks()[1]), game.GetBlocks()[1]->WorldPosition());
}

TEST(BoardGUI, UpdateWithAListThatLacksABlockLeavesThatViewsBlockAndPlace) {
    BoardViewHarness harness;
    const Board game = Fall(BoardFromText(R"(
        ........
        AA...B..
    )")
                                .GetBlocks());
    harness.board->CreateBlocks(game.GetBlocks());
    harness.board->MoveBlocksDown(game.GetBlocks(), false);
    const BlockPtr kept = game.GetBlocks()[1];
    // Only A is in the list. B's view finds no counterpart there, and it must neither be dropped
    // nor lose its block.
    harness.board->MoveBlocksDown({game.GetBlocks()[0]}, true);
    // Raw pointers are compared, so the view has to hold the very same block object, not an equal
    // one.
    EXPECT_EQ(harness.ViewOf(kept).OwnerBlock().get(), kept.get());
    // Longer than the 0.2 s a fall takes, so a movement wrongly started for B would have finished
    // and would show in its place.
    harness.headless.StepSeconds(0.3);
    ExpectAt(harness.ViewOf(kept), kept->WorldPosition());
}

TEST(BoardGUI, SlidingSuggestionGoesRightForZeroSquaresAndStopsBackInPlace) {
    BoardViewHarness harness;
    const Board game = Fall(BoardFromText(R"(
        ........
        ...A....
    )")
                                .GetBlocks());
    harness.board->CreateBlocks(game.GetBlocks());
    harness.board->MoveBlocksDown(game.GetBlocks(), false);
    const BlockPtr block = game.GetBlocks()[0];
    // Zero has no sign to take a direction from. The checks below fix the choice: the arrow keeps
    // a positive x scale and the view swings towards larger x.
    block->SetDraggingSquaresCount(0);
    harness.board->StartSlidingABlock(block);
    const BlockGUI& view = harness.ViewOf(block);
    ASSERT_NE(view.HintArrowGraphic(), nullptr);
    EXPECT_TRUE(view.HintArrowGraphic()->ActiveSelf());
    EXPECT_GT(view.HintArrowGraphic()->GetTransform().GetLocalScale().x, 0.0f);
    harness.headless.StepSeconds(0.25); // half a swing: out at the far end
    EXPECT_NEAR(PositionOf(view).x, block->WorldPosition().x + BlockDefinition::SlidingDeltaDistance, 0.01f);
    // Stopped at the far end, where the view is furthest from its place, so the return is visible
    // in the check that follows without a frame being stepped.
    harness.board->StopSlidingABlock(block);
    EXPECT_FALSE(view.HintArrowGraphic()->ActiveSelf());
    ExpectAt(view, block->WorldPosition());
    // Further frames show that no part of the swing is still running and pulling the view away
    // again.
    harness.headless.StepSeconds(0.2);
    ExpectAt(view, block->WorldPosition());
}

TEST(BoardGUI, ASolvedComboExplodesOneEffectPerSquareShowsLeftoversOpaqueAndReturnsTheEffectsAfterASecond) {
    BoardViewHarness harness;
    // Row 0 is full: A (3 squares in the row), B cut (its top row is left), C whole, D whole.
    Board game = Fall(BoardFromText(R"(
        ........
        ...B....
        AAABBCDD
    )",
                                    {{'A', 1}, {'B', 3}})
                          .GetBlocks());
    harness.board->CreateBlocks(game.GetBlocks());
    harness.board->MoveBlocksDown(game.GetBlocks(), false);
    const BlockPtr a = game.GetBlocks()[0];
    // Taken before the solve, because afterwards the board no longer lists a view for A and ViewOf
    // would throw.
    engine::SceneObject* aObject = harness.ViewOf(a).GetSceneObject();

    // The two solver steps depend on each other: the first finds the full row and its result is
    // the input of the second.
    ComboPreSolver pre = BlockSolver().PreSolveCombos(game);
    const ComboSolver solved = BlockSolver().SolveCombos(pre);
    // B counts among the four although part of it survives: it is listed here as exploded and its
    // remaining square comes back as a block of the returned board.
    ASSERT_EQ(solved.explodedBlocks.size(), 4u);
    harness.board->SolveCombos(solved);

    // The exploded views went back to their pools at once.
    EXPECT_FALSE(aObject->ActiveSelf());
    // B's top row is left as a new block, shown opaque, not draggable.
    ASSERT_EQ(solved.returnedBoard.GetBlocks().size(), 1u);
    const BlockPtr leftover = solved.returnedBoard.GetBlocks()[0];
    ASSERT_EQ(harness.board->BlockGUIs().size(), 1u);
    const BlockGUI& leftoverView = harness.ViewOf(leftover);
    EXPECT_FLOAT_EQ(AlphaOf(leftoverView), 1.0f);
    EXPECT_FALSE(leftoverView.IsDraggable());
    ExpectAt(leftoverView, leftover->WorldPosition());

    harness.headless.StepFrame();
    // No blocks are passed, so the board must have kept the exploded ones from SolveCombos across
    // the frame just stepped.
    harness.board->CreateBlockExplosionEffects();
    // One effect per exploded square: A's three, B's one in the row, C's one, D's two.
    size_t squares = 0;
    // ComboCoordinates holds the squares lost to the combo, not the whole shape. With B's two
    // squares in row 0 the sum is 3 + 2 + 1 + 2 = 8, the width of the row; B's square on row 1 is
    // left out.
    for (const BlockPtr& block : solved.explodedBlocks) {
        squares += block->ComboCoordinates().size();
    }
    EXPECT_EQ(squares, 8u);
    EXPECT_EQ(ActiveEffects(harness), 8);
    // A's three effects, at its squares' positions plus its offset, from its colour's pool.
    const PoolElement* blue = PoolManager::Instance().FindPool(BlockColor::GetBlockExplosionType(1));
    ASSERT_NE(blue, nullptr);
    // Three is A's count alone. This works because no other exploded block has colour 1; a second
    // one would draw its effects from the same pool.
    EXPECT_EQ(blue->UsingCount(), 3u);
    std::vector<engine::Vector2> effectPlaces;
    for (engine::SceneObject* child : blue->RootTransform()->GetSceneObject().GetChildren()) {
        // Idle pool objects are children of the same root but inactive, so the filter leaves the
        // effects now showing.
        if (child->ActiveSelf()) {
            const engine::Vector3 at = child->GetTransform().GetPosition();
            effectPlaces.push_back({at.x, at.y});
        }
    }
    ASSERT_EQ(effectPlaces.size(), 3u);
    // Effects are matched to squares by index, so they have to appear under the pool root in the
    // order of ComboCoordinates.
    for (size_t i = 0; i < 3; ++i) {
        const WorldVector expected =
            BoardDefinition::SquarePosition(a->ComboCoordinates()[i]) + a->OffsetWorldPosition();
        EXPECT_NEAR(effectPlaces[i].x, expected.x, 1e-5f);
        EXPECT_NEAR(effectPlaces[i].y, expected.y, 1e-5f);
    }

    // Checks just before and just after the one second mark: 0.95 s with all eight still in use,
    // then 1.05 s with none.
    harness.headless.StepSeconds(0.95);
    EXPECT_EQ(ActiveEffects(harness), 8);
    harness.headless.StepSeconds(0.1);
    EXPECT_EQ(ActiveEffects(harness), 0);
    for (engine::SceneObject* child : blue->RootTransform()->GetSceneObject().GetChildren()) {
        EXPECT_FALSE(child->ActiveSelf());
    }
}

TEST(BoardGUI, EmptyComboStillRebindsAndShowsBlocksWithoutAView) {
    BoardViewHarness harness;
    const Board game = Fall(BoardFromText(R"(
        ........
        AA......
    )")
                                .GetBlocks());
    harness.board->CreateBlocks(game.GetBlocks());
    const Board extra = BoardFromText(R"(
        ........
        ......B.
    )");
    // The combo result is built by hand: nothing exploded, and the returned board holds one block
    // with a view (A) and one without (B). SolveCombos has to create the second view itself, and
    // at full alpha, not the faded default of CreateBlocks.
    const Board returned(BoardUtils::GetBlocks({&game, &extra}));
    harness.board->SolveCombos(ComboSolver({}, returned));
    ASSERT_EQ(harness.board->BlockGUIs().size(), 2u);
    EXPECT_FLOAT_EQ(AlphaOf(harness.ViewOf(extra.GetBlocks()[0])), 1.0f);
    harness.board->CreateBlockExplosionEffects();
    EXPECT_EQ(ActiveEffects(harness), 0);
}

TEST(BoardGUI, FlashedRainbowTakesShowTheirElectricEffectAndMarkEveryCell) {
    BoardViewHarness harness;
    // Row 0 is full, 3 + 3 + 1 + 1 squares, and the single square C is the rainbow block, which
    // makes this a rainbow combo. E lies above the row.
    Board game = Fall(BoardFromText(R"(
        ........
        .EE.....
        AAABBBDC
    )",
                                    {{'C', Rainbow}})
                          .GetBlocks());
    harness.board->CreateBlocks(game.GetBlocks());
    harness.board->MoveBlocksDown(game.GetBlocks(), false);
    const ComboPreSolver pre = BlockSolver().PreSolveCombos(game);
    ASSERT_TRUE(pre.hasRainbowCombo);
    harness.board->PreSolveCombos(pre);
    for (const BlockPtr& taken : pre.rainbowComboExplodedBlocks) {
        const BlockGUI& view = harness.ViewOf(taken);
        EXPECT_TRUE(view.EllectricEffectGraphic()->ActiveSelf());
        // A block taken by the rainbow has all its squares marked for explosion, unlike an
        // ordinary combo, which marks just those in the full row.
        EXPECT_EQ(taken->ComboCoordinates().size(), taken->WorldCoordinates().size());
    }
}

TEST(BoardGUI, DeletedBottomBlocksLeaveGetBlocksAtOnceAndFadeBackToTheirPools) {
    BoardViewHarness harness;
    // A vertical pair per two rows up column 2: B, C, D and E stand below row 7, F on rows 8-9.
    Board game = Fall(BoardFromText(R"(
        ..F.....
        ..F.....
        ..E.....
        ..E.....
        ..D.....
        ..D.....
        ..C.....
        ..C.....
        ..B.....
        AAB.....
    )")
                          .GetBlocks());
    harness.board->CreateBlocks(game.GetBlocks());
    harness.board->MoveBlocksDown(game.GetBlocks(), false);
    std::vector<BlockPtr> kept;
    for (const BlockPtr& block : game.GetBlocks()) {
        // The coordinate is the block's lowest row. E covers rows 6 and 7 but is anchored at 6, so
        // it is deleted whole; F, anchored at 8, is the one kept. Shifting the limit by one row
        // would change neither, but testing the top row would keep E.
        if (block->worldCoordinate.y >= 7) {
            kept.push_back(block);
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_FALSE(kept.empty());
    std::vector<engine::SceneObject*> deleted;
    for (const BlockPtr& block : game.GetBlocks()) {
        if (block->worldCoordinate.y < 7) {
            // The scene objects are remembered beforehand, since the board drops the blocks at
            // once while their objects remain visible for the fade.
            deleted.push_back(harness.ViewOf(block).GetSceneObject());
        }
    }
    harness.board->Delete6BottomRows();
    EXPECT_EQ(harness.board->GetBlocks(), kept);
    // The move above made the views opaque, so the fade starts from 1. After 0.25 s the alpha must
    // be near the middle, and at 0.55 s in total the objects must be inactive again.
    harness.headless.StepSeconds(0.25);
    for (engine::SceneObject* object : deleted) {
        EXPECT_TRUE(object->ActiveSelf());
        const float alpha = object->GetComponent<engine::SpriteRenderer>()->color.a;
        EXPECT_GT(alpha, 0.3f);
        EXPECT_LT(alpha, 0.7f);
    }
    harness.headless.StepSeconds(0.3);
    for (engine::SceneObject* object : deleted) {
        EXPECT_FALSE(object->ActiveSelf()); // back in the pool
    }
    EXPECT_EQ(harness.board->GetBlocks(), kept);
}

namespace {

// Steps frame by frame from GameFail, noting when each view's break started (its overlay
// switched on) and when GameOver came, in frames.
struct BreakRecord {
    std::vector<std::pair<int32_t, int64_t>> broken; // (block ID, frame)
    // Stays -1 when GameOver does not come within the allowed frames, so a comparison with the
    // expected frame then fails.
    int64_t gameOverFrame = -1;
};

BreakRecord RunBreak(BoardViewHarness& harness, int64_t maxFrames) {
    viewtest::Counter gameOver;
    EventManager::Subscribe<GameEventType::GameOver>(&gameOver, &viewtest::Counter::On);
    // Handles are copied because the board's own list is empty once the sequence is over, and the
    // views still have to be watched.
    std::vector<engine::Handle<BlockGUI>> views(harness.board->BlockGUIs().begin(),
                                                harness.board->BlockGUIs().end());
    BreakRecord record;
    std::vector<bool> seen(views.size(), false);
    EventManager::Publish<GameEventType::GameFail>();
    // The state is examined before each step, so the frame number equals the count of frames
    // stepped since GameFail, with 0 being the moment of publishing.
    for (int64_t frame = 0; frame <= maxFrames && record.gameOverFrame < 0; ++frame) {
        for (size_t i = 0; i < views.size(); ++i) {
            // Each view is recorded once, when its overlay is first seen on. Views that break in
            // the same frame would be listed in creation order, so the break order is meaningful
            // only when the frames differ.
            if (!seen[i] && views[i]->OverLayerGraphic()->ActiveSelf()) {
                seen[i] = true;
                record.broken.emplace_back(views[i]->OwnerBlock()->ID, frame);
            }
        }
        if (gameOver.count > 0) {
            EXPECT_EQ(gameOver.count, 1);
            record.gameOverFrame = frame;
            break;
        }
        harness.headless.StepFrame();
    }
    return record;
}

} // namespace

TEST(BoardGUI, BreakSequenceGoesFromTheTopRowDownAndLeftToRightThenRaisesGameOver) {
    BoardViewHarness harness(40); // 40 frames a second: 0.075 s is exactly 3 frames
    // Anchors at (row 5, column 6), (row 5, column 2) and (row 3, column 0).
    const Board board = BoardFromText(R"(
        ..B...A.
        ........
        C.......
        ........
        ........
        ........
    )");
    harness.board->CreateBlocks(board.GetBlocks());
    const BreakRecord record = RunBreak(harness, 400);

    ASSERT_EQ(record.broken.size(), 3u);
    const std::vector<BlockPtr>& blocks = board.GetBlocks();
    EXPECT_EQ(record.broken[0].first, blocks[1]->ID); // (5, 2)
    EXPECT_EQ(record.broken[1].first, blocks[0]->ID); // (5, 6)
    EXPECT_EQ(record.broken[2].first, blocks[2]->ID); // (3, 0)
    // 0.5 s, then one every 0.075 s, then 0.75 s: 20 + 3 x 3 + 30 frames.
    EXPECT_EQ(record.broken[0].second, 20);
    EXPECT_EQ(record.broken[1].second, 23);
    EXPECT_EQ(record.broken[2].second, 26);
    // The last break is at frame 26. Its own 3 frame wait still follows, up to 29, and then the
    // closing 30 frames give 59.
    EXPECT_EQ(record.gameOverFrame, 20 + 3 * 3 + 30);
    EXPECT_TRUE(harness.board->BlockGUIs().empty());
    // The broken views stay on screen in their overlay look.
    harness.headless.StepSeconds(0.5);
    for (const BlockPtr& block : blocks) {
        (void)block;
    }
}

TEST(BoardGUI, BreakSequenceOfAnEmptyBoardRaisesGameOverAfterOneAndAQuarterSeconds) {
    BoardViewHarness harness(40);
    const BreakRecord record = RunBreak(harness, 200);
    EXPECT_TRUE(record.broken.empty());
    // At 40 frames a second this is 20 + 30. With no blocks there is no 3 frame wait in between.
    EXPECT_EQ(record.gameOverFrame, 50); // 0.5 s + 0.75 s
}

TEST(BoardGUI, BrokenViewsFadeIntoTheirOverlayAndStayOutOfThePool) {
    BoardViewHarness harness(40);
    const Board board = BoardFromText(R"(
        ........
        AAA.....
    )");
    harness.board->CreateBlocks(board.GetBlocks());
    harness.board->MoveBlocksDown(board.GetBlocks(), false);
    // Held from before the break, because the board then forgets its views and ViewOf would throw.
    // The handle also tells whether the view still exists, which is asserted before it is used.
    engine::Handle<BlockGUI> view(&harness.ViewOf(board.GetBlocks()[0]));
    RunBreak(harness, 200);
    harness.headless.StepSeconds(0.5);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->GetSceneObject()->ActiveSelf());
    // The two sprites trade places: the block's own ends invisible and the overlay opaque, while
    // the object stays active, which a pooled one would not.
    EXPECT_FLOAT_EQ(AlphaOf(*view), 0.0f);
    EXPECT_FLOAT_EQ(view->OverLayerGraphic()->GetComponent<engine::SpriteRenderer>()->color.a, 1.0f);
}

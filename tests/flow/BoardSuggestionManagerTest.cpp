// The suggestion ghost and its idle clock.
#include "flow/BoardSuggestionManager.h"

#include "bus/EventManager.h"

#include "board/BlockFactory.h"
#include "board/types/BoardDefinition.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;

// Runs the suggestion component frame by frame on a headless engine and checks when it says a
// suggestion may appear, and where the ghost then stands. AskFor plays the turn loop's part by
// stepping a frame and asking, while Advice makes the block that the show event carries. A yes
// does not show the ghost; a test must send the advice itself. The tests share the idle clock's
// rule: it advances over asking frames, stands still while the ghost is up, and starts over after
// a touch.
struct SuggestionScene {
    engine::HeadlessEngine headless; // 60 frames per second
    BoardSuggestionManager* suggestions = nullptr;
    std::vector<BlockSuggestion> table;

    SuggestionScene() {
        const auto image = std::make_shared<const engine::Image>(4, 4, engine::Rgba8{255, 255, 255, 255});
        for (int32_t shape = 0; shape < 9; ++shape) {
            // Entries are added in the order of the shape's enum value, so an index into the table
            // is also the shape's number. All nine sprites share one image.
            table.push_back({static_cast<BlockType>(shape), engine::Sprite::Create(image, 4.0f)});
        }
        SceneObject* ghost = SceneObject::CreateTemplate("Ghost");
        ghost->AddComponent<engine::SpriteRenderer>();
        suggestions = SceneObject::Create("BoardSuggestion")->AddComponent<BoardSuggestionManager>();
        suggestions->SetBlockSuggestionTemplate(ghost);
        suggestions->SetBlockSuggestions(table);
        headless.StepFrame();
    }

    // Asks once per frame, as the turn loop does; the frame whose answer is true, or -1.
    int AskFor(int frames) {
        for (int frame = 1; frame <= frames; ++frame) {
            headless.StepFrame();
            if (suggestions->CanShowSuggestion()) {
                return frame;
            }
        }
        return -1;
    }
};

// The move is a signed number of columns, negative to the left. It is stored on the block as its
// dragging count, and the block itself stays at the given square.
BlockPtr Advice(BlockType type, SquareCoordinate at, int32_t move) {
    BlockPtr block = BlockFactory::GetBlock(Block::GetID(), BlockColorAndType(0, type, {}), at, at);
    block->SetDraggingSquaresCount(move);
    return block;
}

} // namespace

TEST(BoardSuggestionManager, TheClockReachesFiveSecondsOfAskingFrames) {
    SuggestionScene scene;
    // 5 s at 60 frames per second: the 300th asking frame.
    EXPECT_EQ(scene.AskFor(400), 300);
    EXPECT_FALSE(scene.suggestions->BlockSuggestionHolder()->ActiveSelf());
}

TEST(BoardSuggestionManager, WhileTheGhostIsShownTheAnswerIsNoAndTheClockStands) {
    SuggestionScene scene;
    ASSERT_EQ(scene.AskFor(400), 300);
    EventManager::Invoke(GameEventType::ShowBlockSuggestion, Advice(BlockType::One_Square, {0, 0}, 3));
    const float clock = scene.suggestions->SuggestionWaitingTime();
    // 600 frames are ten seconds, twice the wait, so a clock that kept running would have answered
    // yes.
    EXPECT_EQ(scene.AskFor(600), -1);
    EXPECT_EQ(scene.suggestions->SuggestionWaitingTime(), clock);
    EXPECT_TRUE(scene.suggestions->BlockSuggestionHolder()->ActiveSelf());
}

TEST(BoardSuggestionManager, ATouchWithoutAGhostOnlyRestartsTheClock) {
    SuggestionScene scene;
    // 200 frames stop short of the 300 needed, leaving the clock partly run when the touch comes.
    ASSERT_EQ(scene.AskFor(200), -1);
    EventManager::Invoke(GameEventType::HideBlockSuggestion);
    EXPECT_EQ(scene.suggestions->SuggestionWaitingTime(), 0.0f);
    EXPECT_FALSE(scene.suggestions->HasHiddenSuggestion());
    // The full 300 frames are needed again; without the restart the yes would come after about
    // 100.
    EXPECT_EQ(scene.AskFor(400), 300);
}

TEST(BoardSuggestionManager, ATouchHidesTheGhostUntilTheTurnLoopRestoresIt) {
    SuggestionScene scene;
    ASSERT_EQ(scene.AskFor(400), 300);
    EventManager::Invoke(GameEventType::ShowBlockSuggestion, Advice(BlockType::One_Square, {0, 0}, 3));
    EventManager::Invoke(GameEventType::HideBlockSuggestion);
    EXPECT_FALSE(scene.suggestions->BlockSuggestionHolder()->ActiveSelf());
    // Hiding a visible ghost leaves this flag set, unlike a touch with no ghost. It stays set
    // until Restore clears it.
    EXPECT_TRUE(scene.suggestions->HasHiddenSuggestion());
    EXPECT_FALSE(scene.suggestions->IsShowingSuggestion());
    scene.suggestions->Restore();
    EXPECT_FALSE(scene.suggestions->HasHiddenSuggestion());
    // The wait after Restore is a whole one, with nothing carried over from the 300 frames before
    // the ghost.
    EXPECT_EQ(scene.AskFor(400), 300);
}

TEST(BoardSuggestionManager, TheGhostStandsWhereTheMoveWouldTakeTheBlock) {
    SuggestionScene scene;
    // A Four_Square advised two columns to the left from row 3, column 4.
    const BlockPtr advice = Advice(BlockType::Four_Square, {3, 4}, -2);
    scene.suggestions->OnShowBlockSuggestion(advice);
    const SceneObject* ghost = scene.suggestions->BlockSuggestionHolder();
    ASSERT_TRUE(ghost->ActiveSelf());
    // Column 4 moved by -2 gives column 2, with the row still 3. The block's own world offset is
    // added because the ghost is placed by that offset from the square's position.
    const WorldVector expected = BoardDefinition::SquarePositions[3][2] + advice->OffsetWorldPosition();
    EXPECT_FLOAT_EQ(ghost->GetTransform().GetPosition().x, expected.x);
    EXPECT_FLOAT_EQ(ghost->GetTransform().GetPosition().y, expected.y);
    // Index 8 is the table entry for Four_Square, so the ghost must have taken the sprite that
    // matches the advised shape.
    EXPECT_EQ(ghost->GetComponent<engine::SpriteRenderer>()->sprite, scene.table[8].sprite);
}

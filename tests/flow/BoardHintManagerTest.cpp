// The landing hint's squares and the warning layer's triggers.
#include "flow/BoardHintManager.h"

#include "bus/EventManager.h"

#include "board/types/BoardDefinition.h"
#include "engine/animation/Animator.h"
#include "platform/headless/HeadlessEngine.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using engine::SceneObject;
using Square = std::pair<int32_t, int32_t>; // row, column

// Drives the hint component on a headless engine and reads back which board squares it has
// switched on. HintScene wires the component to a square template and a warning layer, then steps
// one frame so that its start has run before a test looks at it. Tests of lit squares give the two
// boards first and a hint afterwards, by direct call or through the event bus, and compare Lit
// with the set that Columns builds. The warning test reads the animator's triggers instead.
struct HintScene {
    engine::HeadlessEngine headless;
    BoardHintManager* hints = nullptr;
    engine::Animator* warning = nullptr;

    HintScene() {
        SceneObject* hintTemplate = SceneObject::CreateTemplate("HintSquare");
        SceneObject* layer = SceneObject::Create("WarningLayer");
        warning = layer->AddComponent<engine::Animator>();
        hints = SceneObject::Create("BoardHint")->AddComponent<BoardHintManager>();
        hints->SetHintLayerTemplate(hintTemplate);
        hints->SetWarningLayer(layer);
        headless.StepFrame();
    }

    [[nodiscard]] std::set<Square> Lit() const {
        std::set<Square> lit;
        for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
            for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
                if (hints->HintLayerObject(row, column)->ActiveSelf()) {
                    lit.emplace(row, column);
                }
            }
        }
        return lit;
    }
};

// Builds the expected set: the listed columns over the full board height, minus the exceptions,
// which are given as row and column. An exception outside the listed columns has no effect.
std::set<Square> Columns(std::initializer_list<int32_t> columns, std::set<Square> except = {}) {
    std::set<Square> squares;
    for (const int32_t column : columns) {
        for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
            if (!except.contains({row, column})) {
                squares.emplace(row, column);
            }
        }
    }
    return squares;
}

} // namespace

TEST(BoardHintManager, MakesOneDarkSquareAtEveryBoardSquare) {
    HintScene scene;
    for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
        for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
            SceneObject* square = scene.hints->HintLayerObject(row, column);
            // Fatal on purpose, since the next checks dereference the square.
            ASSERT_NE(square, nullptr);
            EXPECT_FALSE(square->ActiveSelf());
            EXPECT_EQ(square->GetParent(), scene.hints->GetSceneObject());
            const WorldVector at =
                BoardDefinition::SquarePositions[static_cast<size_t>(row)][static_cast<size_t>(column)];
            EXPECT_FLOAT_EQ(square->GetTransform().GetPosition().x, at.x);
            EXPECT_FLOAT_EQ(square->GetTransform().GetPosition().y, at.y);
        }
    }
}

TEST(BoardHintManager, LightsTheFreeSquaresOfTheColumnsTheBlockWouldCover) {
    HintScene scene;
    // Game-board blocks and waiting blocks both keep their squares dark.
    const Board game = BoardFromText(R"(
        .....A..
        ....BBB.
    )");
    // The first text line is the highest row, so thirteen empty lines beneath it put C on row 13,
    // in column 6.
    std::string top = "......C.\n";
    for (int row = 0; row < 13; ++row) {
        top += "........\n";
    }
    const Board waiting = BoardFromText(top);
    scene.hints->UpdateStatus(game, waiting);
    // A width-2 block at column 3 dragged 2 to the right covers columns 5 and 6.
    EventManager::Invoke(GameEventType::ShowBoardHint, 3, 2, 2);
    // Rows 0 and 1 lose B's squares in columns 5 and 6 and A's in column 5, and C takes row 13 of
    // column 6. B's square in column 4 lies outside the hint, so it needs no exception.
    EXPECT_EQ(scene.Lit(), Columns({5, 6}, {{0, 5}, {0, 6}, {1, 5}, {13, 6}}));
}

TEST(BoardHintManager, TheSameValuesTwiceChangeNothingAndNewOnesDarkenFirst) {
    HintScene scene;
    // Two empty boards block no square, so a hint lights its columns from bottom to top.
    scene.hints->UpdateStatus(Board(), Board());
    scene.hints->OnShowBoardHint(0, 1, 0);
    ASSERT_EQ(scene.Lit(), Columns({0}));
    // Darken one square by hand: a repeat of the same values must not light it again.
    scene.hints->HintLayerObject(4, 0)->SetActive(false);
    scene.hints->OnShowBoardHint(0, 1, 0);
    EXPECT_EQ(scene.Lit(), Columns({0}, {{4, 0}}));
    // Only the drag offset differs from the last hint, and that is enough to count as new: column
    // 0 goes dark and 0 + 1 = 1 lights up.
    scene.hints->OnShowBoardHint(0, 1, 1);
    EXPECT_EQ(scene.Lit(), Columns({1}));
}

TEST(BoardHintManager, HidingForgetsThePositionSoTheSameHintShowsAgain) {
    HintScene scene;
    scene.hints->UpdateStatus(Board(), Board());
    scene.hints->OnShowBoardHint(2, 3, -1);
    // The block starts at column 2 and is dragged by -1, so its three columns begin at 1.
    ASSERT_EQ(scene.Lit(), Columns({1, 2, 3}));
    EventManager::Invoke(GameEventType::HideBoardHint);
    EXPECT_TRUE(scene.Lit().empty());
    // These are the values shown before the hide. If hiding kept them, they would count as a
    // repeat and the board would stay dark.
    scene.hints->OnShowBoardHint(2, 3, -1);
    EXPECT_EQ(scene.Lit(), Columns({1, 2, 3}));
}

TEST(BoardHintManager, ColumnsOffTheBoardLightNothing) {
    HintScene scene;
    scene.hints->UpdateStatus(Board(), Board());
    scene.hints->OnShowBoardHint(6, 3, 0); // columns 6, 7 and 8
    EXPECT_EQ(scene.Lit(), Columns({6, 7}));
    // The block would cover columns -3 and -2, both left of the board. The empty result also shows
    // that columns 6 and 7 from the previous hint were darkened.
    scene.hints->OnShowBoardHint(0, 2, -3);
    EXPECT_TRUE(scene.Lit().empty());
}

TEST(BoardHintManager, AStatusGivenBeforeItsOwnStartIsKept) {
    // The turn loop's start runs before the children's, and gives the first status then.
    engine::HeadlessEngine headless;
    auto* hints = SceneObject::Create("BoardHint")->AddComponent<BoardHintManager>();
    hints->UpdateStatus(BoardFromText("AAA....."), Board());
    headless.StepFrame();
    hints->OnShowBoardHint(0, 1, 0);
    // Column 0 has one occupied square, on row 0, so one less than the height is lit. A start that
    // dropped the earlier status would give a different count.
    EXPECT_EQ(hints->ActiveHintCount(), BoardDefinition::Height - 1);
}

TEST(BoardHintManager, AStartAtOnceFollowedByAStopLeavesOnlyTheStop) {
    HintScene scene;
    // No frame is stepped between these events, so the requests meet before the animator's next
    // update. Each event must clear the opposite trigger as well as set its own, or a start and a
    // stop would be pending together.
    EventManager::Invoke(GameEventType::ShowWarningLayer);
    EXPECT_TRUE(scene.warning->IsTriggerSet("StartWarning"));
    EXPECT_FALSE(scene.warning->IsTriggerSet("StopWarning"));
    EventManager::Invoke(GameEventType::HideWarningLayer);
    EXPECT_FALSE(scene.warning->IsTriggerSet("StartWarning"));
    EXPECT_TRUE(scene.warning->IsTriggerSet("StopWarning"));
    EventManager::Invoke(GameEventType::ShowWarningLayer);
    EXPECT_TRUE(scene.warning->IsTriggerSet("StartWarning"));
    EXPECT_FALSE(scene.warning->IsTriggerSet("StopWarning"));
}

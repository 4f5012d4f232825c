// The game scene on screens from 3:4 to 9:21, and through window resizes in play: the whole board
// stays in view, the score, best and level sit on the screen above the board, the pause button
// beside them, and the pop-ups' panels stay on the screen.
#include "game/GameFixture.h"

#include "view/CameraManager.h"

#include "engine/Camera.h"

#include <gtest/gtest.h>

#include <string>

using gametest::GameRun;

namespace {

// The object's rectangle on the screen, in output pixels (y down).
engine::UIRect OnScreen(const engine::SceneObject& object) {
    const engine::UIRect rect = engine::RectTransform::ResolveFrame(object)->CanvasRect();
    const auto* canvas = const_cast<engine::SceneObject&>(object).GetRoot().GetComponent<engine::Canvas>();
    const engine::Vector2 a = canvas->CanvasToScreen({rect.x, rect.y});
    const engine::Vector2 b = canvas->CanvasToScreen({rect.x + rect.width, rect.y + rect.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void ExpectLaidOut(engine::PixelSize screen) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->orthographicSize,
                    CameraManager::Instance().OrthographicSizeFor(camera->aspect()));
    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    const engine::Vector2 lowerLeft = camera->WorldToScreen2D({-Square / 2.0f, -Square / 2.0f});
    const engine::Vector2 upperRight = camera->WorldToScreen2D(
        {(BoardDefinition::Width - 0.5f) * Square, (BoardDefinition::Height - 0.5f) * Square});
    const auto width = static_cast<float>(screen.width);
    const auto height = static_cast<float>(screen.height);
    EXPECT_GE(lowerLeft.x, 0.0f);
    EXPECT_LE(upperRight.x, width);
    EXPECT_LE(lowerLeft.y, height);
    EXPECT_GE(upperRight.y, 0.0f);
    const float boardTop = upperRight.y;
    for (const char* name :
         {"Score", "Best", "BestCaption", "Level", "LevelBarFrame", "LevelPercentage", "PauseButton"}) {
        const engine::UIRect rect = OnScreen(*GameRun::Find("Canvas", name));
        EXPECT_GE(rect.x, 0.0f) << name;
        EXPECT_LE(rect.x + rect.width, width) << name;
        EXPECT_GE(rect.y, 0.0f) << name;
        EXPECT_LE(rect.y + rect.height, boardTop + 1.0f) << name;
    }
}

} // namespace

TEST(ScreenShapes, TheBoardAndItsScoresFitFrom3To4To9To21AndFollowAResize) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    for (const engine::PixelSize screen : {engine::PixelSize{540, 960}, engine::PixelSize{720, 960},
                                           engine::PixelSize{540, 1260}, engine::PixelSize{1080, 1920}}) {
        run.headless.SetScreenSize(screen);
        engine::SceneManager::LoadSceneNow(content::Scenes::Game);
        run.headless.StepFrames(2);
        ExpectLaidOut(screen);
    }
    // Resized in play, one shape after another.
    for (const engine::PixelSize screen :
         {engine::PixelSize{720, 960}, engine::PixelSize{450, 1050}, engine::PixelSize{600, 1000}}) {
        run.headless.SetScreenSize(screen);
        run.headless.StepFrame();
        ExpectLaidOut(screen);
    }
}

// Under the board is room for the banner on every shape, from a tall phone to a landscape desktop
// on the whole screen, and after a resize in play: no square of the bottom row is hidden.
TEST(ScreenShapes, TheBannerLeavesTheBottomRowInView) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    const auto expectBannerBelowTheBoard = [](engine::PixelSize screen) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const engine::SceneObject* banner =
            GameRun::Find(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::BannerName);
        ASSERT_NE(banner, nullptr);
        constexpr float Square = BoardDefinition::DistanceBetweenSquares;
        const float boardBottom = engine::Camera::main()->WorldToScreen2D({-Square / 2.0f, -Square / 2.0f}).y;
        const engine::UIRect strip = OnScreen(*banner);
        EXPECT_GE(strip.y, boardBottom - 0.5f);
        EXPECT_NEAR(strip.y + strip.height, static_cast<float>(screen.height), 0.5f);
        EXPECT_GE(strip.x, -0.5f);
        EXPECT_LE(strip.x + strip.width, static_cast<float>(screen.width) + 0.5f);
    };
    for (const engine::PixelSize screen :
         {engine::PixelSize{540, 960}, engine::PixelSize{720, 960}, engine::PixelSize{700, 700},
          engine::PixelSize{1920, 1080}, engine::PixelSize{540, 1260}}) {
        run.headless.SetScreenSize(screen);
        engine::SceneManager::LoadSceneNow(content::Scenes::Game);
        run.headless.StepFrame();
        run.SettleAds();
        expectBannerBelowTheBoard(screen);
    }
    for (const engine::PixelSize screen : {engine::PixelSize{1280, 720}, engine::PixelSize{450, 1050}}) {
        run.headless.SetScreenSize(screen);
        run.headless.StepFrame();
        expectBannerBelowTheBoard(screen);
    }
}

TEST(ScreenShapes, ThePopUpPanelsStayOnTheScreen) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    for (const engine::PixelSize screen : {engine::PixelSize{720, 960}, engine::PixelSize{540, 1260}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        run.headless.SetScreenSize(screen);
        engine::SceneManager::LoadSceneNow(content::Scenes::Game);
        run.headless.StepFrames(2);
        GameScene* scene = GameRun::Scene();
        for (const engine::Handle<engine::SceneObject>& popUp :
             {scene->_pausePopUp, scene->_askContinueGamePopUp, scene->_gameOverPopUp, scene->_rankPopUp}) {
            popUp->SetActive(true);
            const engine::UIRect rect = OnScreen(*popUp->FindInChildren("Plate"));
            EXPECT_GE(rect.x, 0.0f) << popUp->GetName();
            EXPECT_GE(rect.y, 0.0f) << popUp->GetName();
            EXPECT_LE(rect.x + rect.width, static_cast<float>(screen.width)) << popUp->GetName();
            EXPECT_LE(rect.y + rect.height, static_cast<float>(screen.height)) << popUp->GetName();
            popUp->SetActive(false);
        }
    }
}

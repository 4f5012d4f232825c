// The game scene on screens from 3:4 to 9:21, and through window resizes in play: the whole board
// stays in view, the score, best and level sit on the screen above the board, the pause button
// beside them, and the pop-ups' panels stay on the screen, with what they hold inside their
// border.
#include "support/GameFixture.h"

#include "scenes/PausePopUp.h"

#include "content/scenes/InterfaceBuilder.h"
#include "services/RankPopUp.h"
#include "view/CameraManager.h"

#include "engine/render/Camera.h"
#include "engine/render/UIImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Whether a point of a panel of this size (canvas units, from the panel's lower left corner) is
// inside the panel's border by `margin` at least. With `corners`, the border bends round the
// rounded corners too.
bool InsideBorder(engine::Vector2 point, engine::Vector2 panel, float margin, bool corners) {
    using IB = content::InterfaceBuilder;
    const float fromSide = std::min(point.x, panel.x - point.x);
    const float fromEnd = std::min(point.y, panel.y - point.y);
    if (fromSide < IB::PanelBorder * panel.x + margin || fromEnd < IB::PanelBorder * panel.y + margin) {
        return false;
    }
    const engine::Vector2 bend{IB::PanelCorner * panel.x, IB::PanelCorner * panel.y};
    if (!corners || fromSide >= bend.x || fromEnd >= bend.y) {
        return true;
    }
    const float radiusX = (IB::PanelCorner - IB::PanelBorder) * panel.x - margin;
    const float radiusY = (IB::PanelCorner - IB::PanelBorder) * panel.y - margin;
    const float dx = (bend.x - fromSide) / radiusX;
    const float dy = (bend.y - fromEnd) / radiusY;
    return dx * dx + dy * dy <= 1.0f;
}

bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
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
        run.LoadGameScene();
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
             {scene->_pausePopUp, scene->_askContinueGamePopUp, scene->_gameOverPopUp, scene->_rankPopUp,
              scene->_pausePopUp->GetComponent<PausePopUp>()->_settingsPopUp}) {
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

// Every piece of every pop-up (the title, the labels, the buttons, the leaderboard's rows) lies
// inside the panel's glowing border with room to spare, pictures clear of its rounded corners too,
// and no two pieces cover each other. The close button sits on the leaderboard's corner and its
// window tabs on its top edge on purpose, clear of each other; the loading panel covers the rows
// while they load.
TEST(ScreenShapes, ThePopUpsHoldTheirPiecesInsideTheirBorderAndApart) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    run.headless.SetScreenSize({540, 960});
    engine::SceneManager::LoadSceneNow(content::Scenes::Game);
    run.headless.StepFrames(2);
    constexpr float Margin = 30.0f;
    GameScene* scene = GameRun::Scene();
    for (const engine::Handle<engine::SceneObject>& popUp :
         {scene->_pausePopUp, scene->_askContinueGamePopUp, scene->_gameOverPopUp, scene->_rankPopUp,
          scene->_pausePopUp->GetComponent<PausePopUp>()->_settingsPopUp}) {
        SCOPED_TRACE(popUp->GetName());
        popUp->SetActive(true);
        const engine::SceneObject* plate = popUp->FindInChildren("Plate");
        ASSERT_NE(plate, nullptr);
        const engine::UIRect panel = engine::RectTransform::ResolveFrame(*plate)->CanvasRect();
        std::vector<std::pair<std::string, engine::UIRect>> pieces;
        for (const engine::SceneObject* child : plate->GetChildren()) {
            const std::string& name = child->GetName();
            if (name == "Backing" || name == "BackingAcross" || name == "Frame" ||
                name == RankPopUp::CloseButtonName) {
                continue;
            }
            if (name == RankPopUp::WindowTabsName) {
                const engine::SceneObject* close = plate->FindInChildren(RankPopUp::CloseButtonName);
                ASSERT_NE(close, nullptr);
                EXPECT_FALSE(Overlap(engine::RectTransform::ResolveFrame(*child)->CanvasRect(),
                                     engine::RectTransform::ResolveFrame(*close)->CanvasRect()));
                continue;
            }
            const engine::UIRect rect = engine::RectTransform::ResolveFrame(*child)->CanvasRect();
            // A label's rectangle is wider than its words, which stand in its middle: only
            // pictures must keep clear of the corners' bend.
            const bool picture = child->GetComponentInChildren<engine::UIImage>(true) != nullptr;
            for (const engine::Vector2 corner :
                 {engine::Vector2{rect.x, rect.y}, engine::Vector2{rect.x + rect.width, rect.y},
                  engine::Vector2{rect.x, rect.y + rect.height},
                  engine::Vector2{rect.x + rect.width, rect.y + rect.height}}) {
                EXPECT_TRUE(InsideBorder({corner.x - panel.x, corner.y - panel.y},
                                         {panel.width, panel.height}, Margin, picture))
                    << name << " at " << corner.x - panel.x << ", " << corner.y - panel.y;
            }
            if (name != RankPopUp::LoadingPanelName) {
                pieces.emplace_back(name, rect);
            }
        }
        EXPECT_GE(pieces.size(), 4u);
        for (size_t i = 0; i < pieces.size(); ++i) {
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                EXPECT_FALSE(Overlap(pieces[i].second, pieces[j].second))
                    << pieces[i].first << " and " << pieces[j].first;
            }
        }
        popUp->SetActive(false);
    }
}

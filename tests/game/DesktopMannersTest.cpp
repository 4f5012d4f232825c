// The desktop's ways into the pause and out of the pop-ups: Escape and a window losing the focus
// pause a game in play, Escape answers the top pop-up (resume, decline, close) and leaves the game
// from the bare home screen; a lost game and the offer's video are never paused.
#include "support/GameFixture.h"

#include "scenes/AskContinueGamePopUp.h"
#include "scenes/GameOverPopUp.h"
#include "scenes/PausePopUp.h"

#include "engine/input/InputField.h"

#include "bus/EventManager.h"

#include <gtest/gtest.h>

using gametest::GameRun;

namespace {

class DesktopManners : public testing::Test {
protected:
    void LoadGame() { scene = run.LoadGameScene(); }
    void LoseFocus() {
        run.headless.GetPlatform().QueueEvents([](engine::PlatformEvents& frame) { frame.focusLost = true; });
        run.headless.StepFrame();
    }
    [[nodiscard]] bool IsOpen(const engine::Handle<engine::SceneObject>& popUp) const {
        return popUp->GetComponent<PopUp>()->IsOpen();
    }

    // Declared before run, which takes its path while being built. It is also destroyed after run,
    // so the folder outlasts the game using it.
    const TemporaryDirectory folder;
    GameRun run{folder.Path()};
    GameScene* scene = nullptr;
};

} // namespace

TEST_F(DesktopManners, EscapePausesAndResumesAndALostFocusPauses) {
    LoadGame();
    run.headless.TapKey(engine::Key::Escape);
    EXPECT_TRUE(IsOpen(scene->_pausePopUp));
    EXPECT_EQ(scene->GetGameState(), GameState::Paused);
    run.headless.StepSeconds(0.3);
    run.headless.TapKey(engine::Key::Escape);
    // The pop-up counts as closed right after the key, before the 0.6 seconds below have passed.
    EXPECT_FALSE(IsOpen(scene->_pausePopUp));
    EXPECT_TRUE(scene->IsPlaying());
    run.headless.StepSeconds(0.6);

    LoseFocus();
    EXPECT_TRUE(IsOpen(scene->_pausePopUp));
    EXPECT_EQ(scene->GetGameState(), GameState::Paused);
    // Losing it again while paused opens nothing more.
    LoseFocus();
    EXPECT_EQ(scene->currentPopups.size(), 1u);
}

TEST_F(DesktopManners, EscapeDeclinesTheOfferAndLeavesTheVideoAndTheLostGameAlone) {
    LoadGame();
    EventManager::Publish<GameEventType::AskContinueToPlay>();
    run.headless.StepSeconds(0.5);
    run.headless.TapKey(engine::Key::Escape);
    // Declining by Escape fails the game exactly once.
    EXPECT_EQ(run.recorder.Count(GameEventType::GameFail), 1u);
    EXPECT_FALSE(IsOpen(scene->_askContinueGamePopUp));
    // The board breaking, then the game-over pop-up: neither pauses.
    run.headless.TapKey(engine::Key::Escape);
    LoseFocus();
    EXPECT_FALSE(IsOpen(scene->_pausePopUp));
    // Published directly instead of waiting for the board to finish breaking.
    EventManager::Publish<GameEventType::GameOver>();
    run.headless.StepSeconds(0.5);
    run.headless.TapKey(engine::Key::Escape);
    // Escape leaves this pop-up open: unlike the offer, it is not dismissed by the key.
    EXPECT_TRUE(IsOpen(scene->_gameOverPopUp));
    EXPECT_FALSE(IsOpen(scene->_pausePopUp));
}

TEST_F(DesktopManners, EscapeDuringTheOffersVideoPausesNothing) {
    LoadGame();
    EventManager::Publish<GameEventType::AskContinueToPlay>();
    run.headless.StepSeconds(0.5);
    run.Tap("AskContinueGamePopUp", "WatchButton");
    run.headless.TapKey(engine::Key::Escape);
    LoseFocus();
    // An empty list shows both that the offer has gone and that neither Escape nor the lost focus
    // opened the pause.
    EXPECT_TRUE(scene->currentPopups.empty());
    // Escape during the video is not taken as declining the offer.
    EXPECT_EQ(run.recorder.Count(GameEventType::GameFail), 0u);
}

TEST_F(DesktopManners, EscapeEndsANameEditThenClosesTheHomeScreensLeaderboardThenLeavesTheGame) {
    run.Tap("Canvas", "RankButton");
    // Stops the test if the pop-up did not open, because later lines use what they find in it
    // unchecked.
    ASSERT_NE(GameRun::Find("Canvas", "RankPopUp"), nullptr);
    run.headless.StepSeconds(0.3);
    run.Tap("RankPopUp", "NameInputField");
    auto* field = GameRun::Find("RankPopUp", "NameInputField")->GetComponent<engine::InputField>();
    ASSERT_TRUE(field->IsFocused());
    // The first Escape goes to the focused field alone, so the pop-up around it stays open.
    run.headless.TapKey(engine::Key::Escape);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(GameRun::Find("Canvas", "RankPopUp")->GetComponent<PopUp>()->IsOpen());
    run.headless.TapKey(engine::Key::Escape);
    // The second Escape is used up by closing the pop-up and does not also quit.
    EXPECT_FALSE(run.headless.GetEngine().IsQuitRequested());
    // After this wait the pop-up is gone from the canvas altogether, so the third Escape meets the
    // bare home screen.
    run.headless.StepSeconds(0.6);
    EXPECT_EQ(GameRun::Find("Canvas", "RankPopUp"), nullptr);
    run.headless.TapKey(engine::Key::Escape);
    EXPECT_TRUE(run.headless.GetEngine().IsQuitRequested());
}

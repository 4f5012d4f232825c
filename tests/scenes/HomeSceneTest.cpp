// The home scene: the switches show the stored settings when it opens and turn them over on a
// tap, the leaderboard opens, the rate button opens the game's page.
#include "support/GameFixture.h"

#include "framework/SpriteSwapper.h"
#include "scenes/HomeScene.h"
#include "services/RankPopUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gametest::GameRun;

TEST(HomeScene, MusicStoredOffShowsTheOffPictureAndATapTurnsItOnAndStoresIt) {
    const TemporaryDirectory folder;
    {
        GameRun first(folder.Path());
        PlayerPrefsManager::Instance().savedData().SetSoundBGMOn(false);
    }
    GameRun run(folder.Path());
    auto* music = GameRun::Find("Canvas", "MusicButton")->GetComponent<SpriteSwapper>();
    auto* sound = GameRun::Find("Canvas", "SoundButton")->GetComponent<SpriteSwapper>();
    EXPECT_EQ(music->image->sprite, music->disabledSprite);
    EXPECT_EQ(sound->image->sprite, sound->enabledSprite);
    run.Tap("Canvas", "MusicButton");
    EXPECT_TRUE(PlayerPrefsManager::Instance().savedData().SoundBGMOn());
    EXPECT_EQ(music->image->sprite, music->enabledSprite);
    run.Tap("Canvas", "SoundButton");
    EXPECT_FALSE(PlayerPrefsManager::Instance().savedData().SoundSFXOn());
    EXPECT_EQ(sound->image->sprite, sound->disabledSprite);
}

TEST(HomeScene, TheLeaderboardOpensWithTheStoredNameAndRateOpensTheGamesPage) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    RankPopUp::HasLoadedLeaderboardOnce = true;
    run.headless.StepFrame();
    run.Tap("Canvas", "RankButton");
    run.headless.StepFrames(5);
    ASSERT_NE(GameRun::Find("Canvas", "RankPopUp"), nullptr);
    EXPECT_EQ(GameRun::TextOf("RankPopUp", RankPopUp::UserNameTextName),
              PlayerPrefsManager::Instance().savedData().UserName());
    run.Tap("RankPopUp", RankPopUp::CloseButtonName);
    run.headless.StepSeconds(0.6);
    EXPECT_EQ(GameRun::Find("Canvas", "RankPopUp"), nullptr);
    run.Tap("Canvas", "RateButton");
    EXPECT_EQ(run.headless.GetUrls().GetOpened(), (std::vector<std::string>{std::string(AppRateLink)}));
}

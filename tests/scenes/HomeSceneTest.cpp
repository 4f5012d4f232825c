// The home scene: the switches show the stored settings when it opens and turn them over on a
// tap, the leaderboard opens, the rate button opens the game's page.
#include "support/GameFixture.h"

#include "framework/SpriteSwapper.h"
#include "persistence/GameHistory.h"
#include "scenes/HomeScene.h"
#include "scenes/StatsPopUp.h"
#include "services/RankPopUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gametest::GameRun;

// Opens the home scene, works its buttons by taps and compares the pictures, texts and opened
// links with what is stored. A run reads the saved data of the folder it is given, so two runs on
// one folder stand for leaving the game and coming back. Pop-ups are looked up by name; the lookup
// gives null for one that has closed, which takes a short wait after the tap. The time texts are
// checked by themselves, without a scene.
TEST(HomeScene, MusicStoredOffShowsTheOffPictureAndATapTurnsItOnAndStoresIt) {
    const TemporaryDirectory folder;
    {
        // Ends with the block, before the second run opens the same folder, so what that run shows
        // can come only from the stored data.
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

TEST(HomeScene, TheStatisticsSayNoGamesYetThenShowTheStoredGames) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    run.Tap("Canvas", "StatsButton");
    run.headless.StepSeconds(0.5);
    // With no games stored the notice takes the place of both the figures and the plot.
    ASSERT_NE(GameRun::Find("StatsPopUp", "EmptyNotice"), nullptr);
    EXPECT_EQ(GameRun::Find("StatsPopUp", "Figures"), nullptr);
    EXPECT_EQ(GameRun::Find("StatsPopUp", "Plot"), nullptr);
    run.Tap("StatsPopUp", "CloseButton");
    run.headless.StepSeconds(0.6);
    ASSERT_EQ(GameRun::Find("StatsPopUp", "Plate"), nullptr) << "closed";

    // Three games, the last one 62 minutes after the first began.
    for (const FinishedGame& game : {FinishedGame{400, 3, 12, 1, 1200.0}, FinishedGame{0, 0, 0, 0, 20.0},
                                     FinishedGame{1000, 5, 30, 2, 2500.0}}) {
        // Written straight to the store while the pop-up is closed: it has already been opened
        // once with nothing to show, so it must read the games again when it opens.
        ASSERT_TRUE(GameHistory::Record(engine::Settings::Store(), game));
    }
    run.Tap("Canvas", "StatsButton");
    run.headless.StepSeconds(0.5);
    EXPECT_EQ(GameRun::Find("StatsPopUp", "EmptyNotice"), nullptr);
    // The game that scored 0 counts as well: the mean is 1400 / 3 = 466.7, shown as 467. The chain
    // is the longest of 3, 0 and 5; the rows are 12 + 0 + 30, the rainbow clears 1 + 0 + 2. The
    // time is 1200 + 20 + 2500 = 3720 s, or 62 minutes.
    const std::vector<std::pair<std::string, std::string>> figures = {
        {"Games played", "3"},         {"Best score", "1000"}, {"Mean score", "467"},
        {"Longest chain", "5"},        {"Rows cleared", "42"}, {"Rainbow clears", "3"},
        {"Time played", "1 h 02 min"},
    };
    for (const auto& [name, value] : figures) {
        EXPECT_EQ(GameRun::TextOf("StatsPopUp", name), value) << name;
    }
    // A bar for each game that scored, the best the full height of the plot.
    const engine::SceneObject* plot = GameRun::Find("StatsPopUp", "Plot");
    ASSERT_NE(plot, nullptr);
    std::vector<float> heights;
    for (const engine::SceneObject* child : plot->GetChildren()) {
        // Bars that are switched off are passed over, so only those on show are measured.
        if (child->GetName() == "Bar" && child->ActiveSelf()) {
            heights.push_back(child->GetComponent<engine::RectTransform>()->sizeDelta.y);
        }
    }
    const auto* stats = GameRun::Find("StatsPopUp", "Plate")->GetParent()->GetComponent<StatsPopUp>();
    ASSERT_EQ(heights.size(), 2u);
    // Bars stand in the order the games were stored: 400 against the best of 1000 gives 0.4 of the
    // height, and 1000 the whole of it.
    EXPECT_FLOAT_EQ(heights[0], stats->_plotHeight * 0.4f);
    EXPECT_FLOAT_EQ(heights[1], stats->_plotHeight);
}

TEST(HomeScene, StatisticsTimesReadInHoursMinutesOrSeconds) {
    // Parts of a second are cut, not rounded: 59.9 gives 59 s. From an hour up the seconds are
    // dropped: 3725 s is 1 h 2 min 5 s and reads "1 h 02 min". A negative time reads as zero.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0 s"},           {59.9, "59 s"},         {60.0, "1 min 00 s"}, {754.0, "12 min 34 s"},
        {3600.0, "1 h 00 min"}, {3725.0, "1 h 02 min"}, {-5.0, "0 s"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(StatsPopUp::TimeText(seconds), text) << seconds;
    }
}

// How to play in the real home scene: a new player's first Play opens the three panels, whose
// animations move real blocks; Done starts the game and is remembered, so the next run's Play
// starts the game at once; the "?" opens the panels again without starting anything.
#include "support/GameFixture.h"

#include "persistence/GameSettings.h"
#include "scenes/HomeScene.h"
#include "scenes/HowToPlayPopUp.h"

#include <gtest/gtest.h>

using gametest::GameRun;

namespace {

// A new installation for the runs of one test.
class HowToPlayTest : public testing::Test {
protected:
    // The flag is static and read by the runs made after it is set, so it must be on before a test
    // makes its first GameRun. The destructor turns it off again, for other tests count on a
    // player who has already seen the panels.
    HowToPlayTest() { GameRun::newPlayer = true; }
    ~HowToPlayTest() override { GameRun::newPlayer = false; }

    [[nodiscard]] static HowToPlayPopUp* Panels() {
        engine::SceneObject* object = GameRun::Find("Canvas", "HowToPlayPopUp");
        return object != nullptr ? object->GetComponent<HowToPlayPopUp>() : nullptr;
    }
    // Find gives null for a hidden button as for a missing one, so this tells whether the button
    // is on show on the current panel.
    [[nodiscard]] static bool Shown(const char* button) {
        return GameRun::Find("HowToPlayPopUp", button) != nullptr;
    }

    // Shared by the runs of one test, so a second run finds what the first one stored.
    const TemporaryDirectory folder;
};

} // namespace

TEST_F(HowToPlayTest, TheFirstPlayShowsThePanelsOnceAndDoneStartsTheGame) {
    {
        GameRun run(folder.Path());
        EXPECT_TRUE(GameSettings::Current().ShowHowToPlay());
        run.Tap("Canvas", "PlayButton");
        run.headless.StepSeconds(1.0);
        ASSERT_NE(Panels(), nullptr);
        EXPECT_EQ(GameRun::Gameplay(), nullptr) << "no game before the panels are done";
        // Nor is a change of scene under way: Play has opened the panels and done nothing else.
        EXPECT_FALSE(Transition::IsRunning());
        EXPECT_EQ(GameRun::TextOf("HowToPlayPopUp", "PageCount"), "1 / 3");
        EXPECT_FALSE(Shown(HowToPlayPopUp::BackButtonName));
        EXPECT_FALSE(Shown(HowToPlayPopUp::DoneButtonName));

        run.Tap("HowToPlayPopUp", HowToPlayPopUp::NextButtonName);
        run.Tap("HowToPlayPopUp", HowToPlayPopUp::NextButtonName);
        EXPECT_EQ(GameRun::TextOf("HowToPlayPopUp", "PageCount"), "3 / 3");
        EXPECT_FALSE(Shown(HowToPlayPopUp::NextButtonName));
        run.Tap("HowToPlayPopUp", HowToPlayPopUp::BackButtonName);
        // Pages count from 0 in code and from 1 on the screen: two steps on from page 0 show "3 /
        // 3", and one step back is page 1.
        EXPECT_EQ(Panels()->CurrentPage(), 1);
        EXPECT_NE(GameRun::Find("HowToPlayPopUp", "ChainPage"), nullptr);
        EXPECT_EQ(GameRun::Find("HowToPlayPopUp", "RainbowPage"), nullptr);
        run.Tap("HowToPlayPopUp", HowToPlayPopUp::NextButtonName);
        run.Tap("HowToPlayPopUp", HowToPlayPopUp::DoneButtonName);
        // Stored by the tap itself, before the game scene has come up.
        EXPECT_FALSE(GameSettings::Current().ShowHowToPlay());
        ASSERT_TRUE(run.headless.StepUntil([] { return GameRun::Gameplay() != nullptr; }, 120));
    }
    // The first run ended with its block, so only the stored setting can tell this one that the
    // panels were seen.
    GameRun again(folder.Path());
    EXPECT_FALSE(GameSettings::Current().ShowHowToPlay());
    again.Tap("Canvas", "PlayButton");
    EXPECT_TRUE(again.headless.StepUntil([] { return GameRun::Gameplay() != nullptr; }, 120));
    EXPECT_EQ(Panels(), nullptr);
}

TEST_F(HowToPlayTest, EachPanelsAnimationMovesItsBlocksAndTheQuestionMarkOpensThemAgain) {
    GameRun run(folder.Path());
    // This class makes a new player, so the setting is turned off to show that the question mark
    // opens the panels whatever it says.
    GameSettings::Current().SetShowHowToPlay(false);
    run.Tap("Canvas", "HelpButton");
    run.headless.StepSeconds(0.3);
    ASSERT_NE(Panels(), nullptr);
    // Each panel's block that moves: where it is now, and again 1.2 s later.
    const struct {
        const char* page;
        const char* block;
    } moving[] = {{"SlidePage", "Mover"}, {"ChainPage", "Faller"}, {"RainbowPage", "Other"}};
    for (const auto& [page, block] : moving) {
        SCOPED_TRACE(page);
        ASSERT_NE(GameRun::Find("HowToPlayPopUp", page), nullptr);
        const engine::SceneObject* object = GameRun::Find(page, block);
        ASSERT_NE(object, nullptr);
        const engine::Vector2 start = object->GetComponent<engine::RectTransform>()->anchoredPosition;
        // Were two seconds a whole number of rounds of a repeating animation, the block would be
        // back at its start and the check would fail although it moves. Keep this in mind when
        // changing either time.
        run.headless.StepSeconds(2.0);
        const engine::Vector2 later = object->GetComponent<engine::RectTransform>()->anchoredPosition;
        EXPECT_FALSE(start.x == later.x && start.y == later.y);
        // The last panel has no Next button, so the loop ends there, with Done on show for the tap
        // below.
        if (Shown(HowToPlayPopUp::NextButtonName)) {
            run.Tap("HowToPlayPopUp", HowToPlayPopUp::NextButtonName);
        }
    }
    run.Tap("HowToPlayPopUp", HowToPlayPopUp::DoneButtonName);
    run.headless.StepSeconds(1.0);
    EXPECT_EQ(Panels(), nullptr);
    EXPECT_EQ(GameRun::Gameplay(), nullptr) << "the question mark's panels start no game";
    EXPECT_FALSE(Transition::IsRunning());
}

// The keys' way through the buttons: nothing shows until a key is used, Tab and the arrows go
// round the top pop-up's buttons (or the home screen's), Enter presses the focused one as a tap
// does, a press of the pointer hides the ring, and a text field being edited keeps its keys.
#include "framework/ButtonFocus.h"

#include "support/GameFixture.h"

#include "scenes/HomeScene.h"
#include "services/RankPopUp.h"

#include "engine/input/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Key;
using gametest::GameRun;

namespace {

std::string FocusedName(const ButtonFocus& focus) {
    const NormalButton* button = focus.Focused();
    return button != nullptr ? button->GetSceneObject()->GetName() : "(none)";
}

} // namespace

TEST(ButtonFocus, TabGoesRoundThePausePopUpsButtonsAndEnterPressesTheFocusedOne) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    GameScene* scene = run.LoadGameScene();
    const auto* focus = scene->GetSceneObject()->GetComponent<ButtonFocus>();
    ASSERT_NE(focus, nullptr);
    // The bare game screen: the keys are the board's.
    run.headless.TapKey(Key::Tab);
    EXPECT_EQ(focus->Focused(), nullptr);

    run.headless.TapKey(Key::Escape);
    run.headless.StepSeconds(0.5);
    ASSERT_FALSE(scene->IsPlaying());
    EXPECT_EQ(focus->Focused(), nullptr) << "nothing shows before a key";
    std::vector<std::string> names;
    for (const engine::SceneObject* target : focus->Reachable()) {
        names.push_back(target->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"MusicButton", "SoundButton", "SettingsButton", "ResumeButton",
                                               "QuitButton"}));
    const struct {
        Key key;
        const char* focused;
    } steps[] = {{Key::Tab, "MusicButton"},    {Key::Tab, "SoundButton"}, {Key::Down, "SettingsButton"},
                 {Key::Right, "ResumeButton"}, {Key::Tab, "QuitButton"},  {Key::Tab, "MusicButton"},
                 {Key::Left, "QuitButton"},    {Key::Up, "ResumeButton"}};
    for (const auto& step : steps) {
        run.headless.TapKey(step.key);
        EXPECT_EQ(FocusedName(*focus), step.focused);
    }
    // The ring is drawn on the button, over it.
    const engine::SceneObject* ring = focus->Focused()->GetSceneObject()->FindInChildren("ButtonFocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    run.headless.TapKey(Key::Enter);
    run.headless.StepSeconds(GameRun::ButtonActionSeconds);
    EXPECT_TRUE(scene->IsPlaying()) << "Resume was pressed";
    EXPECT_EQ(focus->Focused(), nullptr) << "no pop-up, no ring";

    // Paused again by a key: the ring is on the first button at once; a press of the pointer
    // hides it.
    run.headless.StepSeconds(0.5);
    run.headless.TapKey(Key::Escape);
    run.headless.StepSeconds(0.5);
    EXPECT_EQ(FocusedName(*focus), "MusicButton");
    run.headless.TapKey(Key::Down);
    EXPECT_EQ(FocusedName(*focus), "SoundButton");
    run.headless.Tap({5.0f, 5.0f});
    EXPECT_EQ(focus->Focused(), nullptr);
}

TEST(ButtonFocus, EnterOnTheHomeScreenStartsAGameAndAFieldBeingEditedKeepsItsKeys) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    auto* home = engine::FindObjectOfType<HomeScene>();
    const auto* focus = home->GetSceneObject()->GetComponent<ButtonFocus>();
    ASSERT_NE(focus, nullptr);
    run.headless.TapKey(Key::Enter);
    EXPECT_EQ(FocusedName(*focus), "PlayButton") << "the first key only shows the focus";
    // Round the bottom row to the statistics, and back to play.
    for (const char* next : {"MusicButton", "SoundButton", "RankButton", "RateButton", "StatsButton"}) {
        run.headless.TapKey(Key::Right);
        EXPECT_EQ(FocusedName(*focus), next);
    }
    run.headless.TapKey(Key::Enter);
    run.headless.StepSeconds(0.6);
    ASSERT_NE(GameRun::Find("StatsPopUp", "Plate"), nullptr) << "Stats opened";
    // In a pop-up the focus starts on its first button: here its close button.
    run.headless.TapKey(Key::Tab);
    EXPECT_EQ(FocusedName(*focus), "CloseButton");
    run.headless.TapKey(Key::Escape);
    run.headless.StepSeconds(0.6);

    // The leaderboard's name field, being edited: Tab and Enter are the field's.
    run.Tap("Canvas", "RankButton");
    run.headless.StepSeconds(0.6);
    engine::SceneObject* field = GameRun::Find("RankPopUp", RankPopUp::NameInputFieldName);
    ASSERT_NE(field, nullptr);
    run.Tap("RankPopUp", RankPopUp::NameInputFieldName);
    ASSERT_TRUE(field->GetComponent<engine::InputField>()->IsFocused());
    run.headless.TapKey(Key::Tab);
    EXPECT_EQ(focus->Focused(), nullptr);
}

// The settings pop-up in the real scenes: opened by the home screen's gear and by the pause
// pop-up's Settings (over the pause pop-up); the sliders follow a drag, are heard at once and
// stored when let go; the switches store and apply at once; each opening shows what is stored.
#include "support/GameFixture.h"

#include "framework/ButtonFocus.h"
#include "persistence/GameSettings.h"
#include "scenes/HomeScene.h"
#include "scenes/PausePopUp.h"
#include "scenes/SettingsPopUp.h"

#include "engine/audio/Audio.h"
#include "engine/input/Slider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using gametest::GameRun;

namespace {

// A point of the object's rectangle on the screen: (0, 0.5) its left middle, (1, 0.5) its right.
engine::Vector2 ScreenPoint(engine::SceneObject& object, float across, float up = 0.5f) {
    // The frame is worked out at the time of the call, in the canvas's units, and the root's
    // canvas turns it into a screen point. Values outside 0 to 1 give points beyond the rectangle:
    // -0.4 lies 0.4 of the width to the left of it.
    const engine::UIRect rect = engine::RectTransform::ResolveFrame(object)->CanvasRect();
    return object.GetRoot().GetComponent<engine::Canvas>()->CanvasToScreen(
        {rect.x + rect.width * across, rect.y + rect.height * up});
}

// Presses on the slider's track at `from` of its width and drags to `to`, held for a few frames.
void DragSlider(GameRun& run, const std::string& name, float from, float to) {
    engine::SceneObject* track = GameRun::Find("SettingsPopUp", name);
    // A failure returns from this helper alone, and the test that called it goes on.
    ASSERT_NE(track, nullptr) << name;
    run.headless.PressAt(ScreenPoint(*track, from));
    // The pointer stays down, so the caller can check what a drag does before it ends; the caller
    // must then release it.
    run.headless.MoveTo(ScreenPoint(*track, to), 4);
}

// Counts from the start of the audio's list, so tests compare the counts before and after a step.
int ClicksHeard(GameRun& run) {
    const std::vector<std::string> clips = run.headless.GetAudio().StartedClips();
    return static_cast<int>(std::count(clips.begin(), clips.end(), content::SoundLibrary::ButtonClick));
}

// These read the mixer, that is, what is heard; GameSettings tells what is stored, and during a
// drag the two differ.
float MusicGroup() { return engine::Audio::Mixer().GroupVolume(engine::AudioGroup::Music); }
float EffectsGroup() { return engine::Audio::Mixer().GroupVolume(engine::AudioGroup::Effects); }

} // namespace

TEST(SettingsPopUp, TheGearOpensItAndTheSlidersAreHeardAtOnceAndStoredWhenLetGo) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    run.Tap("Canvas", "SettingsButton");
    run.headless.StepSeconds(0.3);
    ASSERT_NE(GameRun::Find("Canvas", "SettingsPopUp"), nullptr);
    EXPECT_EQ(GameRun::TextOf("SettingsPopUp", "MusicValue"), "100 %");

    DragSlider(run, SettingsPopUp::MusicSliderName, 0.9f, 0.25f);
    EXPECT_NEAR(MusicGroup(), 0.25f, 0.011f); // heard while the finger is still down
    // The stored volume keeps its old value for as long as the finger is down.
    EXPECT_EQ(GameSettings::Current().MusicVolume(), 100);
    EXPECT_EQ(GameRun::TextOf("SettingsPopUp", "MusicValue"), "25 %");
    // Taken before the music slider is let go, so the check further down covers both releases: the
    // music's adds no click and the effects' adds one.
    const int before = ClicksHeard(run);
    run.headless.ReleaseAt(
        ScreenPoint(*GameRun::Find("SettingsPopUp", SettingsPopUp::MusicSliderName), 0.25f));
    run.headless.StepFrame();
    EXPECT_EQ(GameSettings::Current().MusicVolume(), 25);
    EXPECT_EQ(engine::Settings::Store().GetString(GameSettings::MusicVolumeKey), "25");

    // Past the track's end is its end; the effects' click is heard at the new level.
    DragSlider(run, SettingsPopUp::EffectsSliderName, 0.5f, -0.4f);
    run.headless.ReleaseAt(
        ScreenPoint(*GameRun::Find("SettingsPopUp", SettingsPopUp::EffectsSliderName), -0.4f));
    run.headless.StepFrame();
    // The finger was let go 0.4 of a width left of the track, which is held to the lowest volume,
    // 0.
    EXPECT_EQ(GameSettings::Current().EffectsVolume(), 0);
    EXPECT_EQ(EffectsGroup(), 0.0f);
    EXPECT_EQ(ClicksHeard(run), before + 1);
    EXPECT_FLOAT_EQ(MusicGroup(), 0.25f);

    // A press beside the sliders moves neither.
    run.Tap("SettingsPopUp", "MusicLabel");
    EXPECT_EQ(GameSettings::Current().MusicVolume(), 25);
    EXPECT_EQ(GameSettings::Current().EffectsVolume(), 0);

    run.Tap("SettingsPopUp", SettingsPopUp::DoneButtonName);
    run.headless.StepSeconds(0.6);
    EXPECT_EQ(GameRun::Find("Canvas", "SettingsPopUp"), nullptr);
}

TEST(SettingsPopUp, TheSwitchesStoreAndApplyAtOnceAndTheNextRunShowsThem) {
    const TemporaryDirectory folder;
    {
        GameRun run(folder.Path());
        run.Tap("Canvas", "SettingsButton");
        run.headless.StepSeconds(0.3);
        for (const char* name : {SettingsPopUp::ReducedMotionButtonName, SettingsPopUp::HouseAdsButtonName,
                                 SettingsPopUp::HowToPlayButtonName}) {
            SCOPED_TRACE(name);
            // Each switch has a "Caption" of its own, so it is looked up under the switch's name
            // and not under the pop-up's.
            const std::string before = GameRun::TextOf(name, "Caption");
            run.Tap("SettingsPopUp", name);
            EXPECT_NE(GameRun::TextOf(name, "Caption"), before);
        }
        // One tap each has turned all three over: reduced motion was off, the house ads were on
        // and the panels were marked as seen.
        EXPECT_TRUE(GameSettings::Current().ReducedMotion());
        EXPECT_FALSE(GameSettings::Current().HouseAds());
        EXPECT_TRUE(GameSettings::Current().ShowHowToPlay()); // the fixture's player had seen it
        EXPECT_FALSE(AdmobController::AdsWanted());
    }
    GameRun next(folder.Path());
    // Read before the pop-up is opened, so the setting is in force from the start of the run and
    // not only once it is shown.
    EXPECT_TRUE(GameSettings::Current().ReducedMotion());
    next.Tap("Canvas", "SettingsButton");
    next.headless.StepSeconds(0.3);
    EXPECT_EQ(GameRun::TextOf(SettingsPopUp::ReducedMotionButtonName, "Caption"), "On");
    EXPECT_EQ(GameRun::TextOf(SettingsPopUp::HouseAdsButtonName, "Caption"), "Off");
}

TEST(SettingsPopUp, HouseAdsOffAsksForNoAdvertisementsSoAFullBoardIsLostWithoutAnOffer) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    // Set before the game scene loads, since that is when the advertisements are asked for.
    GameSettings::Current().SetHouseAds(false);
    run.LoadGameScene();
    // Gives the ads their time to load, so that a missing banner means none was asked for, not
    // that it is still on its way.
    run.SettleAds();
    EXPECT_EQ(AdmobController::Instance().GetBannerView(), nullptr);
    EXPECT_FALSE(AdmobController::Instance().CanShowRewardedVideoAd());
    EXPECT_EQ(GameRun::Find(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::BannerName), nullptr);

    // On again: the next game asks for them, as ever.
    GameSettings::Current().SetHouseAds(true);
    // The scene is loaded again within the same run: the switch counts from the next game on,
    // without a restart.
    run.LoadGameScene();
    run.SettleAds();
    EXPECT_TRUE(AdmobController::Instance().CanShowRewardedVideoAd());
    EXPECT_NE(GameRun::Find(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::BannerName), nullptr);
}

TEST(SettingsPopUp, ThePausePopUpsSettingsOpenOverItAndCloseBackToIt) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    run.LoadGameScene();
    run.Tap("Canvas", "PauseButton");
    run.headless.StepSeconds(0.3);
    run.Tap("PausePopUp", "SettingsButton");
    run.headless.StepSeconds(0.3);
    ASSERT_NE(GameRun::Find("Canvas", "SettingsPopUp"), nullptr);
    // The pause pop-up stays in the list beneath the settings, so closing the settings leaves one
    // pop-up and the game still paused.
    EXPECT_EQ(GameRun::Scene()->currentPopups.size(), 2u);
    EXPECT_EQ(GameRun::Scene()->GetGameState(), GameState::Paused);
    run.Tap("SettingsPopUp", SettingsPopUp::ReducedMotionButtonName);
    EXPECT_TRUE(GameSettings::Current().ReducedMotion());
    run.Tap("SettingsPopUp", SettingsPopUp::DoneButtonName);
    run.headless.StepSeconds(0.6);
    EXPECT_EQ(GameRun::Find("Canvas", "SettingsPopUp"), nullptr);
    EXPECT_NE(GameRun::Find("Canvas", "PausePopUp"), nullptr);
    EXPECT_EQ(GameRun::Scene()->currentPopups.size(), 1u);
}

TEST(SettingsPopUp, WhenTheCommandLineChoseTheAdsTheSwitchIsOnlyStored) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    // With this off, the ads mode given to the run decides and the stored switch has no say. The
    // flag is static and outlives the run.
    AdmobController::SetFollowsAdsSetting(false);
    GameSettings::Current().SetHouseAds(false);
    run.LoadGameScene();
    run.SettleAds();
    // The answer is taken while the flag is off and checked only after it has been put back for
    // the tests that follow.
    const bool videoReady = AdmobController::Instance().CanShowRewardedVideoAd();
    AdmobController::SetFollowsAdsSetting(true);
    EXPECT_TRUE(videoReady);
    // The switch is stored as off all the same, ready for a run that follows the setting.
    EXPECT_EQ(engine::Settings::Store().GetString(GameSettings::HouseAdsKey), "0");
}

TEST(SettingsPopUp, TheKeysReachTheSlidersAndSwitchesLeftAndRightMoveAVolumeByATenth) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    GameSettings::Current().SetMusicVolume(25); // off the steps: the first step lands on one
    run.Tap("Canvas", "SettingsButton");
    run.headless.StepSeconds(0.3);
    // The focus component sits on the home scene's own object, not on the pop-up, yet while the
    // pop-up is open it reaches the pop-up's controls alone.
    const auto* focus = engine::FindObjectOfType<HomeScene>()->GetSceneObject()->GetComponent<ButtonFocus>();
    ASSERT_NE(focus, nullptr);
    std::vector<std::string> names;
    for (const engine::SceneObject* target : focus->Reachable()) {
        names.push_back(target->GetName());
    }
    // The order matters as much as the names: Tab and the arrows walk through the list in this
    // order.
    EXPECT_EQ(names, (std::vector<std::string>{
                         SettingsPopUp::MusicSliderName, SettingsPopUp::EffectsSliderName,
                         SettingsPopUp::ReducedMotionButtonName, SettingsPopUp::HouseAdsButtonName,
                         SettingsPopUp::HowToPlayButtonName, SettingsPopUp::DoneButtonName}));
    // The ring is a child of the control that has the focus, so its parent's name tells which one
    // that is. Before the first key it is missing or hidden, which gives "(none)".
    const auto focusedName = [] {
        const engine::SceneObject* ring = GameRun::Find("SettingsPopUp", "ButtonFocusRing");
        return ring != nullptr && ring->ActiveInHierarchy() ? ring->GetParent()->GetName()
                                                            : std::string("(none)");
    };

    const int clicks = ClicksHeard(run);
    // The steps build on each other, each starting from the focus and volumes the last one left.
    // Music goes from 25 to the next ten, 30, then a full ten to 40 and back to 30. Left and Right
    // change a volume on a slider but move the focus on a button.
    const struct {
        engine::Key key;
        const char* focused;
        int music;   // stored
        int effects; // stored
    } steps[] = {
        {engine::Key::Tab, SettingsPopUp::MusicSliderName, 25, 100}, // the first key shows the ring
        {engine::Key::Right, SettingsPopUp::MusicSliderName, 30, 100},
        {engine::Key::Right, SettingsPopUp::MusicSliderName, 40, 100},
        {engine::Key::Left, SettingsPopUp::MusicSliderName, 30, 100},
        {engine::Key::Down, SettingsPopUp::EffectsSliderName, 30, 100},
        {engine::Key::Right, SettingsPopUp::EffectsSliderName, 30, 100}, // already at the top
        {engine::Key::Left, SettingsPopUp::EffectsSliderName, 30, 90},
        {engine::Key::Up, SettingsPopUp::MusicSliderName, 30, 90},
        {engine::Key::Tab, SettingsPopUp::EffectsSliderName, 30, 90},
        {engine::Key::Tab, SettingsPopUp::ReducedMotionButtonName, 30, 90},
        {engine::Key::Right, SettingsPopUp::HouseAdsButtonName, 30, 90}, // on a button, Right moves on
        {engine::Key::Left, SettingsPopUp::ReducedMotionButtonName, 30, 90},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.focused);
        run.headless.TapKey(step.key);
        EXPECT_EQ(focusedName(), step.focused);
        // Read right after the key: a step by key is stored at once, with no release to wait for
        // as in a drag.
        EXPECT_EQ(GameSettings::Current().MusicVolume(), step.music);
        EXPECT_EQ(GameSettings::Current().EffectsVolume(), step.effects);
    }
    EXPECT_FLOAT_EQ(MusicGroup(), 0.3f);
    EXPECT_FLOAT_EQ(EffectsGroup(), 0.9f);
    EXPECT_EQ(GameRun::TextOf("SettingsPopUp", "MusicValue"), "30 %");
    EXPECT_EQ(engine::Settings::Store().GetString(GameSettings::EffectsVolumeKey), "90");
    // Only the step from 100 to 90 clicks. The Right pressed at 100 changes nothing and is silent,
    // as are the music's steps and the moves of the focus.
    EXPECT_EQ(ClicksHeard(run), clicks + 1) << "the effects' one step down, heard at the new level";

    // Enter and Space press the switches, as taps do.
    run.headless.TapKey(engine::Key::Enter);
    // The last step of the table left the focus on the reduced-motion switch. A button acts some
    // time after it is pressed, so the result is read only after that wait.
    run.headless.StepSeconds(GameRun::ButtonActionSeconds);
    EXPECT_TRUE(GameSettings::Current().ReducedMotion());
    EXPECT_EQ(GameRun::TextOf(SettingsPopUp::ReducedMotionButtonName, "Caption"), "On");
    // Moves on to the house-ads switch, so that Space is tried on a different button from Enter.
    run.headless.TapKey(engine::Key::Tab);
    run.headless.TapKey(engine::Key::Space);
    run.headless.StepSeconds(GameRun::ButtonActionSeconds);
    EXPECT_FALSE(GameSettings::Current().HouseAds());
    EXPECT_EQ(GameRun::TextOf(SettingsPopUp::HouseAdsButtonName, "Caption"), "Off");
}

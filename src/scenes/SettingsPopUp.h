// The settings pop-up of the home screen and the pause pop-up: the music and effects volumes,
// reduced motion, the house ads and the how-to-play panels before the next game.
#pragma once

#include "framework/PopUp.h"

#include "engine/base/Handle.h"
#include "engine/input/Slider.h"
#include "engine/render/Text.h"

// The scene data sets the widgets and binds the sliders and buttons to the public operations.
// Every change is applied at once (the mixer's groups, the ads) and stored in GameSettings: a
// volume when its slider is let go, a switch on its tap.
class SettingsPopUp final : public engine::Behaviour<SettingsPopUp, PopUp> {
public:
    static constexpr const char* MusicSliderName = "MusicVolume";
    static constexpr const char* EffectsSliderName = "EffectsVolume";
    static constexpr const char* ReducedMotionButtonName = "ReducedMotionButton";
    static constexpr const char* HouseAdsButtonName = "HouseAdsButton";
    static constexpr const char* HowToPlayButtonName = "HowToPlayButton";
    static constexpr const char* DoneButtonName = "DoneButton";

    engine::Handle<engine::Slider> _musicSlider;
    engine::Handle<engine::Slider> _effectsSlider;
    engine::Handle<engine::Text> _musicValueText; // "80 %"
    engine::Handle<engine::Text> _effectsValueText;
    engine::Handle<engine::Text> _reducedMotionText; // the switches' captions: "On" or "Off"
    engine::Handle<engine::Text> _houseAdsText;
    engine::Handle<engine::Text> _howToPlayText;

    // The base Init; then every widget shows the stored settings, each time the pop-up opens.
    void Init(BaseScene& scene) override;

    // A slider being dragged: heard at once, shown as a percentage; let go: stored.
    void ChangeMusicVolume(float share);
    void StoreMusicVolume(float share);
    void ChangeEffectsVolume(float share);
    // Stored, and the click sound plays at the new level.
    void StoreEffectsVolume(float share);
    void ToggleReducedMotion();
    void ToggleHouseAds();
    void ToggleHowToPlay();

private:
    void Show();
};

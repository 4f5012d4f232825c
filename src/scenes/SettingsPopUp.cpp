// The settings pop-up.
#include "scenes/SettingsPopUp.h"

#include "audio/SoundManager.h"
#include "persistence/GameSettings.h"
#include "services/AdmobController.h"

#include "engine/audio/Audio.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Rounds to the nearest whole step rather than cutting off: with a MaxVolume of 100, a share of
// 0.256 becomes 26. Nothing is clamped here.
int32_t Percent(float share) {
    return static_cast<int32_t>(std::lround(share * static_cast<float>(GameSettings::MaxVolume)));
}

// Both sides are cast before dividing, since an integer division would give 0 for every volume
// below the maximum.
float Share(int32_t percent) {
    return static_cast<float>(percent) / static_cast<float>(GameSettings::MaxVolume);
}

void ShowPercent(engine::Text* text, int32_t percent) {
    if (text != nullptr) {
        text->text = std::to_string(percent) + " %";
    }
}

void ShowSwitch(engine::Text* text, bool on) {
    if (text != nullptr) {
        text->text = on ? "On" : "Off";
    }
}

} // namespace

void SettingsPopUp::Init(BaseScene& scene) {
    PopUp::Init(scene);
    Show();
}

// Reads everything back from GameSettings, so after a change the widgets show what is stored, not
// what was asked for.
void SettingsPopUp::Show() {
    const GameSettings& settings = GameSettings::Current();
    if (engine::Slider* slider = _musicSlider.Get()) {
        slider->SetValue(Share(settings.MusicVolume()));
    }
    if (engine::Slider* slider = _effectsSlider.Get()) {
        slider->SetValue(Share(settings.EffectsVolume()));
    }
    ShowPercent(_musicValueText.Get(), settings.MusicVolume());
    ShowPercent(_effectsValueText.Get(), settings.EffectsVolume());
    ShowSwitch(_reducedMotionText.Get(), settings.ReducedMotion());
    ShowSwitch(_houseAdsText.Get(), settings.HouseAds());
    ShowSwitch(_howToPlayText.Get(), settings.ShowHowToPlay());
}

// Touches only the mixer and the label. GameSettings keeps the old volume until StoreMusicVolume
// runs.
void SettingsPopUp::ChangeMusicVolume(float share) {
    // Heard at the percentage shown, as it will be stored.
    engine::Audio::Mixer().SetGroupVolume(engine::AudioGroup::Music, Share(Percent(share)));
    ShowPercent(_musicValueText.Get(), Percent(share));
}

// The setting is written first because ApplyVolumes is handed no volume of its own. Show then
// moves the slider onto the stored step: with a MaxVolume of 100, one let go at 0.333 settles at
// 0.33.
void SettingsPopUp::StoreMusicVolume(float share) {
    GameSettings::Current().SetMusicVolume(Percent(share));
    SoundManager::Instance().ApplyVolumes();
    Show();
}

void SettingsPopUp::ChangeEffectsVolume(float share) {
    engine::Audio::Mixer().SetGroupVolume(engine::AudioGroup::Effects, Share(Percent(share)));
    ShowPercent(_effectsValueText.Get(), Percent(share));
}

// The click comes after ApplyVolumes so that it is heard at the volume just chosen.
void SettingsPopUp::StoreEffectsVolume(float share) {
    GameSettings::Current().SetEffectsVolume(Percent(share));
    SoundManager& sound = SoundManager::Instance();
    sound.ApplyVolumes();
    (void)sound.PlaySound(sound.buttonClickSFXClip);
    Show();
}

void SettingsPopUp::ToggleReducedMotion() {
    GameSettings& settings = GameSettings::Current();
    settings.SetReducedMotion(!settings.ReducedMotion());
    Show();
}

// The setting must change before ApplyAdsSetting, which is not told the new value.
void SettingsPopUp::ToggleHouseAds() {
    GameSettings& settings = GameSettings::Current();
    settings.SetHouseAds(!settings.HouseAds());
    AdmobController::Instance().ApplyAdsSetting();
    Show();
}

// The same setting is turned off by Done in HowToPlayPopUp, so this switch is how the player gets
// the panels back.
void SettingsPopUp::ToggleHowToPlay() {
    GameSettings& settings = GameSettings::Current();
    settings.SetShowHowToPlay(!settings.ShowHowToPlay());
    Show();
}

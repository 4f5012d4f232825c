// The player's settings beside the saved-data entry: the music and effects volumes, reduced
// motion, the house ads and whether the how-to-play panels come before the next game.
#pragma once

#include "engine/storage/SettingsStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Each setting is a key of its own in the engine's settings store, so the saved-data entry keeps
// its format. Values are stored as plain decimal text ("0" to "100" for a volume, "0" or "1" for a
// switch); a stored value that is no such text reads as the default, with one line on stderr
// naming the key, and is written over at the next change only.
//
// Main thread only. GameSettings::Current() reads the store that engine::Settings::Store() holds
// now, once, and again whenever the engine is given another store; every setter stores at once.
class GameSettings {
public:
    static constexpr const char* MusicVolumeKey = "Settings.MusicVolume";
    static constexpr const char* EffectsVolumeKey = "Settings.EffectsVolume";
    static constexpr const char* ReducedMotionKey = "Settings.ReducedMotion";
    static constexpr const char* HouseAdsKey = "Settings.HouseAds";
    static constexpr const char* ShowHowToPlayKey = "Settings.ShowHowToPlay";

    // A new installation: both volumes at 100 %, full motion, house ads on, how to play shown.
    static constexpr int32_t DefaultVolume = 100;
    static constexpr int32_t MaxVolume = 100;

    // Reads the five settings from store; damaged values are reported through report (one line
    // each, without a newline) and read as the default.
    GameSettings(std::shared_ptr<engine::SettingsStore> store,
                 const std::function<void(const std::string&)>& report);

    // The settings of the engine's current store (read on first use and whenever it is replaced).
    [[nodiscard]] static GameSettings& Current();

    // 0 .. 100 (a percentage of the game's own levels).
    [[nodiscard]] int32_t MusicVolume() const { return _musicVolume; }
    [[nodiscard]] int32_t EffectsVolume() const { return _effectsVolume; }
    // No camera shake, no particle bursts, shorter flashes; the game's timings stay as they are.
    [[nodiscard]] bool ReducedMotion() const { return _reducedMotion; }
    [[nodiscard]] bool HouseAds() const { return _houseAds; }
    // True until the player has gone through the how-to-play panels (or asks to see them again).
    [[nodiscard]] bool ShowHowToPlay() const { return _showHowToPlay; }

    // Each stores at once (a volume limited to 0 .. 100). Whoever changes a setting applies it
    // too (the settings pop-up tells the sound manager and the ads controller).
    void SetMusicVolume(int32_t percent);
    void SetEffectsVolume(int32_t percent);
    void SetReducedMotion(bool on);
    void SetHouseAds(bool on);
    void SetShowHowToPlay(bool on);

private:
    void Store(const char* key, const std::string& value);

    std::shared_ptr<engine::SettingsStore> _store;
    int32_t _musicVolume = DefaultVolume;
    int32_t _effectsVolume = DefaultVolume;
    bool _reducedMotion = false;
    bool _houseAds = true;
    bool _showHowToPlay = true;
};

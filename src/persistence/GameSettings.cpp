// The player's settings beside the saved-data entry.
#include "persistence/GameSettings.h"

#include "engine/base/Utf8.h"
#include "engine/storage/Settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// The whole text is one decimal number from min to max.
std::optional<int32_t> ReadNumber(std::string_view text, int32_t min, int32_t max) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The stop test refuses "100%", where parsing ends before the last character; the range test
    // refuses "101" for a volume.
    if (text.empty() || error != std::errc{} || stop != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// Holds references only, so it must not outlive the store and the report function; the constructor
// uses it as a local.
class Reader {
public:
    Reader(const engine::SettingsStore& store, const std::function<void(const std::string&)>& report)
        : _store(store), _report(report) {}

    // A missing key gives the fallback silently, as on a new installation. Unreadable text is
    // reported but left in the store, so it is reported again at each reading until a setter
    // replaces it.
    [[nodiscard]] int32_t Number(const char* key, int32_t min, int32_t max, int32_t fallback) const {
        if (!_store.HasKey(key)) {
            return fallback;
        }
        const std::string text = _store.GetString(key);
        if (const std::optional<int32_t> value = ReadNumber(text, min, max)) {
            return *value;
        }
        if (_report) {
            _report("the stored setting " + std::string(key) + " " + engine::Quoted(text) +
                    " is no number from " + std::to_string(min) + " to " + std::to_string(max) + "; using " +
                    std::to_string(fallback));
        }
        return fallback;
    }
    // Only "0" and "1" lie in the range, so a stored "2" or "true" is reported and gives the
    // fallback.
    [[nodiscard]] bool Switch(const char* key, bool fallback) const {
        return Number(key, 0, 1, fallback ? 1 : 0) == 1;
    }

private:
    const engine::SettingsStore& _store;
    const std::function<void(const std::string&)>& _report;
};

} // namespace

GameSettings::GameSettings(std::shared_ptr<engine::SettingsStore> store,
                           const std::function<void(const std::string&)>& report)
    : _store(std::move(store)) {
    // Reads through the member because the parameter has been moved from and is now null. The
    // store must not be null.
    const Reader read(*_store, report);
    _musicVolume = read.Number(MusicVolumeKey, 0, MaxVolume, DefaultVolume);
    _effectsVolume = read.Number(EffectsVolumeKey, 0, MaxVolume, DefaultVolume);
    _reducedMotion = read.Switch(ReducedMotionKey, false);
    _houseAds = read.Switch(HouseAdsKey, true);
    _showHowToPlay = read.Switch(ShowHowToPlayKey, true);
}

GameSettings& GameSettings::Current() {
    // The settings follow the engine's store: a test's next run, or the application's real store
    // given after the engine's first in-memory one.
    static std::weak_ptr<engine::SettingsStore> readFrom;
    static std::unique_ptr<GameSettings> current;
    const std::shared_ptr<engine::SettingsStore> store = engine::Settings::SharedStore();
    // Replacing the store destroys the previous GameSettings, so a reference from an earlier call
    // must not be kept across such a change. Testing current first covers the first call, when
    // readFrom is still empty.
    if (!current || readFrom.lock() != store) {
        current = std::make_unique<GameSettings>(
            store, [](const std::string& line) { std::fprintf(stderr, "glowtile: %s\n", line.c_str()); });
        // Set only after the new settings are built: if reading throws, the old pair stays and the
        // next call tries again.
        readFrom = store;
    }
    return *current;
}

// A percent of 130 is kept and stored as 100, so the text written is always one that Number
// accepts.
void GameSettings::SetMusicVolume(int32_t percent) {
    _musicVolume = std::clamp(percent, 0, MaxVolume);
    Store(MusicVolumeKey, std::to_string(_musicVolume));
}

void GameSettings::SetEffectsVolume(int32_t percent) {
    _effectsVolume = std::clamp(percent, 0, MaxVolume);
    Store(EffectsVolumeKey, std::to_string(_effectsVolume));
}

// The text must stay "1" or "0", the two values that Switch reads back.
void GameSettings::SetReducedMotion(bool on) {
    _reducedMotion = on;
    Store(ReducedMotionKey, on ? "1" : "0");
}

void GameSettings::SetHouseAds(bool on) {
    _houseAds = on;
    Store(HouseAdsKey, on ? "1" : "0");
}

void GameSettings::SetShowHowToPlay(bool on) {
    _showHowToPlay = on;
    Store(ShowHowToPlayKey, on ? "1" : "0");
}

// Catches nothing, so an exception from SetString reaches the setter's caller, with the member
// already changed.
void GameSettings::Store(const char* key, const std::string& value) { _store->SetString(key, value); }

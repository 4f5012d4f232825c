// The player's settings: the defaults of a new installation, each stored under its own key and
// read back by the next run, the saved-data entry left alone, and a damaged value read as its
// default with one line.
#include "persistence/GameSettings.h"

#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "platform/headless/HeadlessEngine.h"
#include "support/RecordingSettingsStore.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds GameSettings over a given store and looks both at the values it reports and at the lines
// it says while reading. ReadFrom gathers the two into one result, which the tests compare with
// what the store holds. The stores are a recording one for single reads and the SQLite one where
// values must outlive a run. The last test takes the other way in, GameSettings::Current, which
// works on the store set in the engine.
struct Read {
    GameSettings settings;
    std::vector<std::string> lines;
};

// The callback fills a local vector while the constructor runs, and the vector is then moved into
// the result, so the lines are those said on reading the stored values.
Read ReadFrom(const std::shared_ptr<engine::SettingsStore>& store) {
    std::vector<std::string> lines;
    GameSettings settings(store, [&lines](const std::string& line) { lines.push_back(line); });
    return {std::move(settings), std::move(lines)};
}

} // namespace

TEST(GameSettings, ANewInstallationHasFullVolumesFullMotionAdsAndHowToPlay) {
    const Read read = ReadFrom(std::make_shared<RecordingSettingsStore>());
    EXPECT_EQ(read.settings.MusicVolume(), 100);
    EXPECT_EQ(read.settings.EffectsVolume(), 100);
    EXPECT_FALSE(read.settings.ReducedMotion());
    EXPECT_TRUE(read.settings.HouseAds());
    EXPECT_TRUE(read.settings.ShowHowToPlay());
    EXPECT_TRUE(read.lines.empty());
}

TEST(GameSettings, EachSettingIsStoredUnderItsOwnKeyAndTheNextRunReadsItBack) {
    // Declared outside the block because both runs open a store on this same folder.
    const TemporaryDirectory folder;
    {
        // This store and its settings end with the block, so the second store opened below can get
        // the values only from the folder.
        const auto store = std::make_shared<engine::SqliteSettingsStore>(folder.Path());
        store->SetString("GlowTileCascade", "the saved-data entry");
        Read first = ReadFrom(store);
        first.settings.SetMusicVolume(35);
        first.settings.SetEffectsVolume(140); // limited to 100
        first.settings.SetReducedMotion(true);
        first.settings.SetHouseAds(false);
        first.settings.SetShowHowToPlay(false);
        // Values are stored as text, flags as 1 or 0. The volume of 140 is limited before it is
        // stored, so the entry is 100 and the next run reads it without a complaint.
        EXPECT_EQ(store->GetString(GameSettings::MusicVolumeKey), "35");
        EXPECT_EQ(store->GetString(GameSettings::EffectsVolumeKey), "100");
        EXPECT_EQ(store->GetString(GameSettings::ReducedMotionKey), "1");
        EXPECT_EQ(store->GetString(GameSettings::HouseAdsKey), "0");
        EXPECT_EQ(store->GetString(GameSettings::ShowHowToPlayKey), "0");
    }
    const auto store = std::make_shared<engine::SqliteSettingsStore>(folder.Path());
    const Read next = ReadFrom(store);
    EXPECT_EQ(next.settings.MusicVolume(), 35);
    EXPECT_EQ(next.settings.EffectsVolume(), 100);
    EXPECT_TRUE(next.settings.ReducedMotion());
    EXPECT_FALSE(next.settings.HouseAds());
    EXPECT_FALSE(next.settings.ShowHowToPlay());
    EXPECT_TRUE(next.lines.empty());
    EXPECT_EQ(store->GetString("GlowTileCascade"), "the saved-data entry");
}

TEST(GameSettings, ADamagedValueReadsAsTheDefaultWithOneLineNamingItsKey) {
    struct Case {
        const char* key;
        std::string stored;
    };
    // The numbers sit just outside the range of 0 to 100 on both sides, and the last is too large
    // for 64 bits. Out of range is refused on reading, unlike in the setter, which limits the
    // value. The text must match as a whole, so a trailing space or a second line also counts as
    // damage.
    const std::vector<Case> cases{
        {GameSettings::MusicVolumeKey, "loud"},
        {GameSettings::MusicVolumeKey, "101"},
        {GameSettings::EffectsVolumeKey, "-1"},
        {GameSettings::EffectsVolumeKey, "50 "},
        {GameSettings::EffectsVolumeKey, ""},
        {GameSettings::ReducedMotionKey, "2"},
        {GameSettings::HouseAdsKey, "yes"},
        {GameSettings::ShowHowToPlayKey, "1\n0"},
        {GameSettings::MusicVolumeKey, "99999999999999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.stored + "\"");
        const auto store = std::make_shared<RecordingSettingsStore>();
        store->SetString(c.key, c.stored);
        const Read read = ReadFrom(store);
        // All five settings are checked for each case, because one damaged entry must neither
        // disturb the others nor add lines about them.
        EXPECT_EQ(read.settings.MusicVolume(), 100);
        EXPECT_EQ(read.settings.EffectsVolume(), 100);
        EXPECT_FALSE(read.settings.ReducedMotion());
        EXPECT_TRUE(read.settings.HouseAds());
        EXPECT_TRUE(read.settings.ShowHowToPlay());
        ASSERT_EQ(read.lines.size(), 1u);
        EXPECT_NE(read.lines[0].find(c.key), std::string::npos) << read.lines[0];
        // One of the stored values contains a line break, which must not reach the message and
        // split it in two.
        EXPECT_EQ(read.lines[0].find('\n'), std::string::npos) << read.lines[0];
        // Left as it is until the player changes the setting.
        EXPECT_EQ(store->GetString(c.key), c.stored);
    }
}

TEST(GameSettings, CurrentFollowsTheEnginesStore) {
    const engine::HeadlessEngine headless;
    const auto first = std::make_shared<RecordingSettingsStore>();
    engine::Settings::SetStore(first);
    GameSettings::Current().SetMusicVolume(20);
    EXPECT_EQ(GameSettings::Current().MusicVolume(), 20);
    const auto second = std::make_shared<RecordingSettingsStore>();
    second->SetString(GameSettings::MusicVolumeKey, "70");
    engine::Settings::SetStore(second);
    // Reads 70, not the 20 set a moment ago, so nothing is carried over from the earlier store.
    // The first store still holding 20 shows that the switch did not write the new value back to
    // it.
    EXPECT_EQ(GameSettings::Current().MusicVolume(), 70);
    EXPECT_EQ(first->GetString(GameSettings::MusicVolumeKey), "20");
}

// Loading the saved data once, storing every change, and recovering from an entry that cannot be read.
#include "persistence/SavedDataStore.h"

#include "engine/storage/SqliteSettingsStore.h"
#include "support/RecordingSettingsStore.h"
#include "support/SavedDataTestSupport.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Writes = std::vector<std::pair<std::string, std::string>>;

constexpr const char* Passphrase = "TidepoolLantern";

TEST(SavedDataStore, FirstRunStoresTheDefaultsAtOnce) {
    const ScopedEnvironment defaultPassphrase(XMLHelper::PassphraseVariable, nullptr);
    RecordingSettingsStore settings;
    std::ostringstream diagnostics;
    // The passphrase comes from the setting here, as in the game.
    SavedDataStore store(settings, XMLHelper::Passphrase(), diagnostics);

    EXPECT_EQ(store.Record(), SavedData::Default());
    EXPECT_EQ(settings.writes, (Writes{{"GlowTileCascade", DefaultRecordEntry}}));
    EXPECT_EQ(diagnostics.str(), "");

    // The live record is the store's own: playing never changes the defaults.
    store.Record().SetUserName("Ada");
    EXPECT_EQ(SavedData::Default().UserName(), "You");
}

TEST(SavedDataStore, LoadingAReadableEntryWritesNothingAndEveryAssignmentStores) {
    RecordingSettingsStore settings;
    const SavedData stored = MakeRecord(false, true, 4200, "Tom & Jerry <3", 17, 6);
    settings.SetString("GlowTileCascade", XMLHelper::Encrypt(XMLHelper::Serialize(stored), Passphrase));
    settings.writes.clear();

    SavedDataStore store(settings, Passphrase);
    EXPECT_EQ(store.Record(), stored);
    EXPECT_TRUE(settings.writes.empty());

    store.Record().SetBestScore(4200); // the value it holds already
    store.Record().SetLevel(7);
    EXPECT_EQ(settings.writes,
              (Writes{{"GlowTileCascade", XMLHelper::Encrypt(XMLHelper::Serialize(stored), Passphrase)},
                      {"GlowTileCascade", XMLHelper::Encrypt(XMLHelper::Serialize(MakeRecord(
                                                                 false, true, 4200, "Tom & Jerry <3", 17, 7)),
                                                             Passphrase)}}));
}

TEST(SavedDataStore, AllSixValuesSurviveARestartOnDisk) {
    const TemporaryDirectory directory;
    const SavedData played = MakeRecord(false, false, 987654321012, "名前 & <co>", 3, 11);
    {
        engine::SqliteSettingsStore settings(directory.Path());
        SavedDataStore store(settings, Passphrase);
        store.Record().SetSoundBGMOn(false);
        store.Record().SetSoundSFXOn(false);
        store.Record().SetBestScore(987654321012);
        store.Record().SetUserName("名前 & <co>");
        store.Record().SetRank(3);
        store.Record().SetLevel(11);
    }
    engine::SqliteSettingsStore settings(directory.Path());
    const std::string entryBefore = settings.GetString("GlowTileCascade");
    const SavedDataStore store(settings, Passphrase);
    EXPECT_EQ(store.Record(), played);
    EXPECT_EQ(settings.GetString("GlowTileCascade"), entryBefore);
    EXPECT_FALSE(settings.HasKey("GlowTileCascade.unreadable"));
}

// Each unreadable entry is kept as it was, the defaults are stored, one line tells the player,
// and the game goes on with the save action attached.
TEST(SavedDataStore, KeepsAnUnreadableEntryAndStartsFromTheDefaults) {
    struct UnreadableEntryCase {
        const char* name;
        std::string entry;
        const char* reasonWord;
    };
    const UnreadableEntryCase cases[] = {
        {"truncated Base64", DefaultRecordEntry.substr(0, 101), "Base64"},
        {"not Base64", "<SavedData>plain text</SavedData>", "Base64"},
        {"wrong passphrase",
         XMLHelper::Encrypt(XMLHelper::Serialize(SavedData::Default()), "Another Lantern"), "decipher"},
        {"bad padding", BadPaddingEntry, "decipher"},
        {"another root element", XMLHelper::Encrypt("<Leaderboard><Rank>1</Rank></Leaderboard>", Passphrase),
         "<Leaderboard>"},
        {"a value of the wrong type",
         XMLHelper::Encrypt("<SavedData><Level>high</Level></SavedData>", Passphrase), "<Level>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSettingsStore settings;
        settings.SetString("GlowTileCascade", c.entry);
        settings.writes.clear();
        std::ostringstream diagnostics;

        SavedDataStore store(settings, Passphrase, diagnostics);

        EXPECT_EQ(store.Record(), SavedData::Default());
        // Kept first, so a game killed in between finds the same entry at its next start.
        EXPECT_EQ(settings.writes,
                  (Writes{{"GlowTileCascade.unreadable", c.entry}, {"GlowTileCascade", DefaultRecordEntry}}));
        const std::string line = diagnostics.str();
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_TRUE(line.ends_with("\n")) << line;
        EXPECT_NE(line.find(c.reasonWord), std::string::npos) << line;
        EXPECT_NE(line.find("GlowTileCascade.unreadable"), std::string::npos) << line;
        EXPECT_EQ(line.find(Passphrase), std::string::npos) << "the passphrase is never logged";

        store.Record().SetRank(5);
        EXPECT_EQ(settings.writes.size(), 3U);
        EXPECT_EQ(settings.GetString("GlowTileCascade.unreadable"), c.entry);
    }
}

} // namespace

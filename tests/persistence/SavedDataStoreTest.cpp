// Loading the saved data once, storing every change, and recovering from an entry that cannot be read.
#include "persistence/SavedDataStore.h"

#include "engine/storage/SqliteSettingsStore.h"
#include "persistence/SavedDataLimits.h"
#include "support/RecordingSettingsStore.h"
#include "support/SavedDataTestSupport.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Writes = std::vector<std::pair<std::string, std::string>>;

// Puts an entry, or none, in a settings store, constructs the saved data store over it, and then
// compares the loaded record, the writes that reached the settings and the diagnostics text. The
// constructor does the loading, so what it wrote can be checked before a setter is called. Most
// cases use a recording store whose list of key and value pairs shows both the content and the
// order of writes. The restart case uses SQLite in a temporary folder, so that its values have to
// come back from disk.
constexpr const char* Passphrase = "TidepoolLantern";

TEST(SavedDataStore, FirstRunStoresTheDefaultsAtOnce) {
    // Must come before the passphrase is looked up below: a value left in the environment of the
    // test run would change the ciphertext, and the comparison with DefaultRecordEntry would fail.
    const ScopedEnvironment defaultPassphrase(XMLHelper::PassphraseVariable, nullptr);
    RecordingSettingsStore settings;
    std::ostringstream diagnostics;
    // The passphrase comes from the setting here, as in the game.
    SavedDataStore store(settings, XMLHelper::Passphrase(), diagnostics);

    EXPECT_EQ(store.Record(), SavedData::Default());
    // Exactly one write, made by the constructor, since no setter has run yet.
    EXPECT_EQ(settings.writes, (Writes{{"GlowTileCascade", DefaultRecordEntry}}));
    EXPECT_EQ(diagnostics.str(), "");

    // The live record is the store's own: playing never changes the defaults.
    store.Record().SetUserName("Ada");
    EXPECT_EQ(SavedData::Default().UserName(), "You");
}

TEST(SavedDataStore, LoadingAReadableEntryWritesNothingAndEveryAssignmentStores) {
    RecordingSettingsStore settings;
    const SavedData stored = MakeRecord(false, true, 4200, "Tom&Jerry <3", 17, 6);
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
                                                                 false, true, 4200, "Tom&Jerry <3", 17, 7)),
                                                             Passphrase)}}));
}

TEST(SavedDataStore, AllSixValuesSurviveARestartOnDisk) {
    const TemporaryDirectory directory;
    const SavedData played = MakeRecord(false, false, 12345678901, "名前 & <co>", 3, 11);
    {
        engine::SqliteSettingsStore settings(directory.Path());
        SavedDataStore store(settings, Passphrase);
        store.Record().SetSoundBGMOn(false);
        store.Record().SetSoundSFXOn(false);
        store.Record().SetBestScore(12345678901);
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
    // The cases fail at successive stages: Base64, deciphering, the root element, then a value.
    // The third field is a word the message must contain, so a failure reported for the wrong
    // stage is caught. The first entry is cut to 101 characters, which is 25 groups of four and
    // one over, so it cannot be complete Base64.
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
        // One line feed in total and, by the next check, at the very end: the message is a single
        // finished line.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_TRUE(line.ends_with("\n")) << line;
        EXPECT_NE(line.find(c.reasonWord), std::string::npos) << line;
        EXPECT_NE(line.find("GlowTileCascade.unreadable"), std::string::npos) << line;
        EXPECT_EQ(line.find(Passphrase), std::string::npos) << "the passphrase is never logged";

        store.Record().SetRank(5);
        // Two writes came from the recovery and the third from SetRank, so the save action works
        // after a failed load too.
        EXPECT_EQ(settings.writes.size(), 3U);
        EXPECT_EQ(settings.GetString("GlowTileCascade.unreadable"), c.entry);
    }
}

size_t LineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::string EntryOf(const SavedData& record, const std::string& passphrase = Passphrase) {
    return XMLHelper::Encrypt(XMLHelper::Serialize(record), passphrase);
}

// The stored form of the record with its name written as the given XML text, as another program
// might write it.
std::string EntryWithNameText(const SavedData& record, const std::string& nameText) {
    std::string xml = XMLHelper::Serialize(record);
    const std::string written = "<UserName>" + record.UserName() + "</UserName>";
    xml.replace(xml.find(written), written.size(), "<UserName>" + nameText + "</UserName>");
    return XMLHelper::Encrypt(xml, Passphrase);
}

// The values a peer or an edited file may hold beyond what the game can make are mended to the
// nearest in range; the entry as it was is kept aside and the mended record stored at once, so
// the next start reads it without a word.
TEST(SavedDataStore, AnEntryOutOfRangeIsMendedAndKeptAsItWas) {
    struct OutOfRangeCase {
        const char* name;
        std::string entry;
        SavedData expected;
        const char* said;
    };
    const auto record = [](int64_t best, std::string name, int32_t rank, int32_t level) {
        return MakeRecord(true, false, best, std::move(name), rank, level);
    };
    const OutOfRangeCase cases[] = {
        {"a negative level", EntryOf(record(90, "Ada", 3, -5)), record(90, "Ada", 3, 1),
         "Level -5 is read as 1"},
        {"the highest 32-bit level", EntryOf(record(90, "Ada", 3, 2147483647)), record(90, "Ada", 3, 40),
         "Level 2147483647 is read as 40"},
        {"no level at all (another writer)",
         XMLHelper::Encrypt("<SavedData><BestScore>90</BestScore><UserName>Ada</UserName></SavedData>",
                            Passphrase),
         MakeRecord(false, false, 90, "Ada", 0, 1), "Level 0 is read as 1"},
        {"a negative best score", EntryOf(record(-3, "Ada", 3, 2)), record(0, "Ada", 3, 2), "BestScore -3"},
        {"a best score no game makes", EntryOf(record(66'571'993'057, "Ada", 3, 2)),
         record(SavedDataLimits::HighestBestScore, "Ada", 3, 2), "BestScore 66571993057"},
        {"rank -9", EntryOf(record(90, "Ada", -9, 2)), record(90, "Ada", -1, 2), "Rank -9 is read as -1"},
        {"a megabyte of name", EntryOf(record(90, std::string(1 << 20, 'y'), 3, 2)),
         record(90, std::string(12, 'y'), 3, 2), "cut to 12"},
        {"control characters in the name", EntryOf(record(90, "Ada\x01\x1B[2J\x7F", 3, 2)),
         record(90, "Ada[2J", 3, 2), "control characters"},
        {"invalid UTF-8 in the name",
         EntryOf(record(90,
                        "Ad\xFF\xC0\xAF"
                        "a",
                        3, 2)),
         record(90, "Ada", 3, 2), "UTF-8"},
        // XML 1.0 allows no reference to U+0000: the name is not cut there but mended as a whole.
        {"a reference to U+0000 in the name", EntryWithNameText(record(90, "A", 3, 2), "A&#0;B"),
         record(90, "AB", 3, 2), "control characters"},
        {"hexadecimal references to controls", EntryWithNameText(record(90, "A", 3, 2), "A&#x0;B&#x1;C&#xD;"),
         record(90, "ABC", 3, 2), "control characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSettingsStore settings;
        settings.SetString("GlowTileCascade", c.entry);
        settings.writes.clear();
        std::ostringstream diagnostics;
        {
            SavedDataStore store(settings, Passphrase, diagnostics);
            EXPECT_EQ(store.Record(), c.expected);
        }
        EXPECT_EQ(settings.writes, (Writes{{"GlowTileCascade.unreadable", c.entry},
                                           {"GlowTileCascade", EntryOf(c.expected)}}));
        const std::string line = diagnostics.str();
        EXPECT_EQ(LineCount(line), 1U) << line;
        EXPECT_NE(line.find("out of range"), std::string::npos) << line;
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        EXPECT_NE(line.find("\"GlowTileCascade.unreadable\""), std::string::npos) << line;
        EXPECT_LT(line.size(), 300U) << "the name is never written out";
        EXPECT_TRUE(std::none_of(line.begin(), line.end() - 1, [](char ch) {
            return static_cast<unsigned char>(ch) < 0x20;
        })) << line;
        EXPECT_EQ(line.find(Passphrase), std::string::npos);

        // The next start finds the mended record: nothing to say, nothing to write.
        settings.writes.clear();
        std::ostringstream next;
        const SavedDataStore again(settings, Passphrase, next);
        EXPECT_EQ(again.Record(), c.expected);
        EXPECT_EQ(next.str(), "");
        EXPECT_TRUE(settings.writes.empty());
    }
}

// The ends of every range read as they always have: loading writes nothing and says nothing.
TEST(SavedDataStore, ARecordAtTheEndsOfItsRangesReadsAsItWasAndWritesNothing) {
    const SavedData records[] = {
        MakeRecord(true, true, 0, "名前 & <co> ✓ü", -1, 1),
        MakeRecord(false, false, SavedDataLimits::HighestBestScore, "", std::numeric_limits<int32_t>::max(),
                   40),
        MakeRecord(true, false, 123, "   ", 0, 17),
    };
    for (const auto& stored : records) {
        SCOPED_TRACE(testing::PrintToString(stored));
        RecordingSettingsStore settings;
        settings.SetString("GlowTileCascade", EntryOf(stored));
        settings.writes.clear();
        std::ostringstream diagnostics;
        const SavedDataStore store(settings, Passphrase, diagnostics);
        EXPECT_EQ(store.Record(), stored);
        EXPECT_TRUE(settings.writes.empty());
        EXPECT_EQ(diagnostics.str(), "");
    }
}

// A passphrase set where none was (or the other way round): the entry stored without one reads
// and goes on under the one set; one stored under a passphrase that is not known now is kept
// aside as any unreadable entry. The passphrases are never written out.
TEST(SavedDataStore, AnEntryOfTheBuiltInPassphraseIsStoredAgainUnderTheOneSet) {
    constexpr const char* Set = "Harbour Light";
    constexpr const char* Other = "Another Lantern";
    struct PassphraseCase {
        const char* name;
        std::string entry;
        const char* inForce;
        SavedData expected;
        Writes writes;
        std::vector<const char*> said; // one line each
    };
    const SavedData played = MakeRecord(false, true, 4321, "Ada", 8, 9);
    const SavedData mended = MakeRecord(false, true, 4321, "Ada", 8, 1);
    const PassphraseCase cases[] = {
        {"stored with none, one set now",
         EntryOf(played, Passphrase),
         Set,
         played,
         Writes{{"GlowTileCascade", EntryOf(played, Set)}},
         {"stored under the built-in passphrase"}},
        {"stored with none, out of range, one set now",
         EntryOf(MakeRecord(false, true, 4321, "Ada", 8, -2)),
         Set,
         mended,
         Writes{{"GlowTileCascade.unreadable", EntryOf(MakeRecord(false, true, 4321, "Ada", 8, -2))},
                {"GlowTileCascade", EntryOf(mended, Set)}},
         {"stored under the built-in passphrase", "Level -2 is read as 1"}},
        {"stored with one, none set now",
         EntryOf(played, Set),
         Passphrase,
         SavedData::Default(),
         Writes{{"GlowTileCascade.unreadable", EntryOf(played, Set)},
                {"GlowTileCascade", DefaultRecordEntry}},
         {"does not decipher with the built-in passphrase"}},
        {"stored with one, another set now",
         EntryOf(played, Other),
         Set,
         SavedData::Default(),
         Writes{{"GlowTileCascade.unreadable", EntryOf(played, Other)},
                {"GlowTileCascade", EntryOf(SavedData::Default(), Set)}},
         {"deciphers neither with the passphrase GLOWTILE_SAVE_PASSPHRASE sets nor with the built-in one"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSettingsStore settings;
        settings.SetString("GlowTileCascade", c.entry);
        settings.writes.clear();
        std::ostringstream diagnostics;
        {
            const SavedDataStore store(settings, c.inForce, diagnostics);
            EXPECT_EQ(store.Record(), c.expected);
        }
        EXPECT_EQ(settings.writes, c.writes);
        const std::string said = diagnostics.str();
        EXPECT_EQ(LineCount(said), c.said.size()) << said;
        for (const char* words : c.said) {
            EXPECT_NE(said.find(words), std::string::npos) << words << "\n" << said;
        }
        for (const char* secret : {Passphrase, Set, Other}) {
            EXPECT_EQ(said.find(secret), std::string::npos) << "a passphrase was written out: " << said;
        }

        // From now on the entry reads under the passphrase in force, with nothing to write.
        settings.writes.clear();
        std::ostringstream next;
        const SavedDataStore again(settings, c.inForce, next);
        EXPECT_EQ(again.Record(), c.expected);
        EXPECT_EQ(next.str(), "");
        EXPECT_TRUE(settings.writes.empty());
    }
}

// What the game itself sets beyond the limits (a level risen past the table, a best score taken
// from a leaderboard) is stored at the nearest value in range: the next start finds nothing to
// mend, keeps no copy aside and says nothing.
TEST(SavedDataStore, AValueSetBeyondTheLimitsIsStoredInRange) {
    RecordingSettingsStore settings;
    std::ostringstream diagnostics;
    {
        SavedDataStore store(settings, Passphrase, diagnostics);
        store.Record().SetLevel(41);
        store.Record().SetBestScore(SavedDataLimits::HighestBestScore + 5);
        store.Record().SetRank(-3);
        store.Record().SetUserName("Thirteen char");
        EXPECT_EQ(store.Record(),
                  MakeRecord(true, true, SavedDataLimits::HighestBestScore + 5, "Thirteen char", -3, 41))
            << "the record in memory holds what it was given";
    }
    const SavedData inRange =
        MakeRecord(true, true, SavedDataLimits::HighestBestScore, "Thirteen cha", -1, 40);
    EXPECT_EQ(settings.GetString("GlowTileCascade"), EntryOf(inRange));
    settings.writes.clear();
    const SavedDataStore next(settings, Passphrase, diagnostics);
    EXPECT_EQ(next.Record(), inRange);
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_EQ(diagnostics.str(), "");
}

} // namespace

// The saved data through the faults of a real disk: a full filesystem, a database locked by
// another process, a settings file that became a folder, and a run of unreadable entries whose
// rescued copies must all be kept. Every case runs on the real SQLite store.
#include "persistence/SavedDataStore.h"

#include "engine/storage/SqliteSettingsStore.h"
#include "persistence/SmallFilesystem.h"
#include "support/SavedDataTestSupport.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::SqliteSettingsStore;

constexpr const char* DefaultPassphrase = "TidepoolLantern";
constexpr const char* OtherPassphrase = "Another Lantern";
constexpr const char* ThirdPassphrase = "Third Lantern";

// The record stored in the folder now, read by a connection of its own as the next start would.
SavedData StoredRecord(const std::filesystem::path& folder, const std::string& passphrase,
                       const std::string& key = SavedDataStore::DataKey) {
    const SqliteSettingsStore reader(folder);
    const auto plain = XMLHelper::Decrypt(reader.GetString(key, "<none>"), passphrase);
    if (!plain) {
        ADD_FAILURE() << key << ": " << plain.reason;
        return {};
    }
    const auto record = XMLHelper::Deserialize<SavedData>(*plain.value);
    if (!record) {
        ADD_FAILURE() << key << ": " << record.reason;
        return {};
    }
    return *record.value;
}

size_t LineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// One start of the game on the folder: loads, plays the given changes, ends.
template <typename Play>
std::string StartGame(const std::filesystem::path& folder, const std::string& passphrase, Play play) {
    SqliteSettingsStore settings(folder);
    std::ostringstream diagnostics;
    {
        SavedDataStore store(settings, passphrase, diagnostics);
        play(store.Record());
    }
    return diagnostics.str();
}

// A record kept under one passphrase, rescued once, must survive the record of another
// passphrase being found unreadable too: each rescued text gets a key of its own. Both are
// passphrases set by the player, so neither start can know the other's.
TEST(SavedDataFaults, EveryRescuedCopyIsKeptUnderItsOwnKey) {
    const TemporaryDirectory folder;
    // First start with one passphrase: the player reaches a best score of 98765.
    EXPECT_EQ(
        StartGame(folder.Path(), OtherPassphrase, [](SavedData& record) { record.SetBestScore(98765); }), "");
    const std::string otherEntry = SqliteSettingsStore(folder.Path()).GetString(SavedDataStore::DataKey);
    // Then with a third one: that entry cannot be read, is kept, the defaults go on.
    const std::string second =
        StartGame(folder.Path(), ThirdPassphrase, [](SavedData& record) { record.SetLevel(3); });
    EXPECT_NE(second.find("\"GlowTileCascade.unreadable\""), std::string::npos) << second;
    const std::string thirdEntry = SqliteSettingsStore(folder.Path()).GetString(SavedDataStore::DataKey);
    // Back to the first passphrase: now the third one's entry is unreadable in turn.
    const std::string third = StartGame(folder.Path(), OtherPassphrase, [](SavedData&) {});
    EXPECT_NE(third.find("\"GlowTileCascade.unreadable.2\""), std::string::npos) << third;

    const SqliteSettingsStore settings(folder.Path());
    EXPECT_EQ(settings.GetString(SavedDataStore::UnreadableKey), otherEntry);
    EXPECT_EQ(settings.GetString(SavedDataStore::RescueKey(2)), thirdEntry);
    EXPECT_FALSE(settings.HasKey(SavedDataStore::RescueKey(3)));
    EXPECT_EQ(StoredRecord(folder.Path(), OtherPassphrase, SavedDataStore::UnreadableKey).BestScore(), 98765);
    EXPECT_EQ(StoredRecord(folder.Path(), ThirdPassphrase, SavedDataStore::RescueKey(2)).Level(), 3);
}

// The player sets a passphrase after playing without one, then unsets it and sets it again.
// Setting it keeps the record and stores it under the passphrase; unsetting it cannot know the
// passphrase, so that entry alone is kept aside. Five starts, one rescued copy.
TEST(SavedDataFaults, SettingAPassphraseBetweenStartsKeepsTheRecord) {
    const TemporaryDirectory folder;
    EXPECT_EQ(
        StartGame(folder.Path(), DefaultPassphrase, [](SavedData& record) { record.SetBestScore(500); }), "");

    const std::string set = StartGame(folder.Path(), OtherPassphrase, [](SavedData& record) {
        EXPECT_EQ(record.BestScore(), 500);
        record.SetLevel(4);
    });
    EXPECT_EQ(LineCount(set), 1U) << set;
    EXPECT_NE(set.find("stored again under the one set"), std::string::npos) << set;
    EXPECT_EQ(StoredRecord(folder.Path(), OtherPassphrase), MakeRecord(true, true, 500, "You", -1, 4));
    EXPECT_EQ(StartGame(folder.Path(), OtherPassphrase, [](SavedData&) {}), "")
        << "read as it is from now on";
    const std::string underOther = SqliteSettingsStore(folder.Path()).GetString(SavedDataStore::DataKey);

    const std::string unset = StartGame(folder.Path(), DefaultPassphrase, [](SavedData& record) {
        EXPECT_EQ(record, SavedData::Default());
        record.SetRank(2);
    });
    EXPECT_NE(unset.find("\"GlowTileCascade.unreadable\""), std::string::npos) << unset;
    EXPECT_NE(unset.find(XMLHelper::PassphraseVariable), std::string::npos) << unset;

    const std::string setAgain = StartGame(folder.Path(), OtherPassphrase, [](SavedData& record) {
        EXPECT_EQ(record, MakeRecord(true, true, 0, "You", 2, 1));
    });
    EXPECT_NE(setAgain.find("stored again under the one set"), std::string::npos) << setAgain;

    const SqliteSettingsStore settings(folder.Path());
    EXPECT_EQ(settings.GetString(SavedDataStore::UnreadableKey), underOther);
    EXPECT_FALSE(settings.HasKey(SavedDataStore::RescueKey(2)));
    EXPECT_EQ(StoredRecord(folder.Path(), OtherPassphrase, SavedDataStore::UnreadableKey).Level(), 4);
    for (const std::string& said : {set, unset, setAgain}) {
        EXPECT_EQ(said.find(DefaultPassphrase), std::string::npos) << said;
        EXPECT_EQ(said.find(OtherPassphrase), std::string::npos) << said;
    }
}

// A game that died after keeping the text aside but before storing the defaults finds the same
// entry again: it is the same copy, kept once, and the next different text takes the next key.
TEST(SavedDataFaults, TheSameUnreadableTextIsKeptOnce) {
    const TemporaryDirectory folder;
    {
        SqliteSettingsStore settings(folder.Path());
        settings.SetString(SavedDataStore::DataKey, "damaged once");
    }
    (void)StartGame(folder.Path(), DefaultPassphrase, [](SavedData&) {});
    SqliteSettingsStore(folder.Path()).SetString(SavedDataStore::DataKey, "damaged once");
    const std::string again = StartGame(folder.Path(), DefaultPassphrase, [](SavedData&) {});
    EXPECT_NE(again.find("\"GlowTileCascade.unreadable\""), std::string::npos) << again;
    SqliteSettingsStore(folder.Path()).SetString(SavedDataStore::DataKey, "damaged twice");
    (void)StartGame(folder.Path(), DefaultPassphrase, [](SavedData&) {});

    const SqliteSettingsStore settings(folder.Path());
    EXPECT_EQ(settings.GetString(SavedDataStore::UnreadableKey), "damaged once");
    EXPECT_EQ(settings.GetString(SavedDataStore::RescueKey(2)), "damaged twice");
    EXPECT_FALSE(settings.HasKey(SavedDataStore::RescueKey(3)));
    EXPECT_EQ(StoredRecord(folder.Path(), DefaultPassphrase), SavedData::Default());
}

// The data folder fills up mid-game: the game goes on, says so once, the stored record stays the
// last one written, and once space is back the next change stores the whole record again.
TEST(SavedDataFaults, AFullDiskKeepsTheLastStoredRecordAndStoresAgainWhenThereIsSpace) {
    SmallFilesystem disk(384);
    if (!disk.Available()) {
        GTEST_SKIP() << disk.WhyNot();
    }
    const auto folder = disk.Path() / "glowtile";
    SqliteSettingsStore settings(folder);
    std::ostringstream diagnostics;
    SavedDataStore store(settings, DefaultPassphrase, diagnostics);
    store.Record().SetBestScore(100);
    store.Record().SetLevel(2);
    const SavedData lastStored = store.Record();
    ASSERT_FALSE(store.Unsaved());

    ASSERT_GT(disk.Fill(), 0U);
    // The write-ahead log may still have room in pages it holds; the disk shows within a few writes.
    int64_t best = 100;
    while (!store.Unsaved() && best < 400) {
        ASSERT_EQ(StoredRecord(folder, DefaultPassphrase), store.Record());
        store.Record().SetBestScore(++best);
    }
    ASSERT_TRUE(store.Unsaved()) << "the full disk never showed";
    const SavedData beforeFailure = MakeRecord(true, true, best - 1, "You", -1, 2);
    for (int i = 0; i < 20; ++i) {
        store.Record().SetBestScore(++best);
        store.Record().SetUserName("Ada " + std::to_string(i));
    }
    EXPECT_TRUE(store.Unsaved());
    const std::string said = diagnostics.str();
    EXPECT_EQ(LineCount(said), 1U) << said;
    EXPECT_NE(said.find("disk is full"), std::string::npos) << said;
    EXPECT_EQ(StoredRecord(folder, DefaultPassphrase), best - 21 == 100 ? lastStored : beforeFailure);

    disk.Free();
    store.Record().SetLevel(3);
    EXPECT_FALSE(store.Unsaved());
    EXPECT_EQ(StoredRecord(folder, DefaultPassphrase), MakeRecord(true, true, best, "Ada 19", -1, 3));
    EXPECT_EQ(LineCount(diagnostics.str()), 1U) << diagnostics.str();
}

// A start on a full disk that finds an unreadable entry cannot keep it aside, so it writes
// nothing over it; when space comes back the text is kept first, then the defaults stored.
TEST(SavedDataFaults, AnUnreadableEntryIsNeverOverwrittenBeforeItIsKeptAside) {
    SmallFilesystem disk(384);
    if (!disk.Available()) {
        GTEST_SKIP() << disk.WhyNot();
    }
    const auto folder = disk.Path() / "glowtile";
    SqliteSettingsStore settings(folder);
    const std::string damaged(3000, 'Q');
    settings.SetString(SavedDataStore::DataKey, damaged);
    ASSERT_GT(disk.Fill(), 0U);

    std::ostringstream diagnostics;
    SavedDataStore store(settings, DefaultPassphrase, diagnostics);
    EXPECT_EQ(store.Record(), SavedData::Default());
    for (int i = 0; i < 50 && store.Unsaved(); ++i) {
        EXPECT_EQ(SqliteSettingsStore(folder).GetString(SavedDataStore::DataKey), damaged);
        store.Record().SetBestScore(i);
    }
    ASSERT_TRUE(store.Unsaved()) << "the full disk never showed";
    EXPECT_EQ(LineCount(diagnostics.str()), 1U) << diagnostics.str();
    EXPECT_NE(diagnostics.str().find("left as it is"), std::string::npos) << diagnostics.str();
    EXPECT_FALSE(SqliteSettingsStore(folder).HasKey(SavedDataStore::UnreadableKey));

    disk.Free();
    store.Record().SetBestScore(77);
    EXPECT_FALSE(store.Unsaved());
    EXPECT_EQ(SqliteSettingsStore(folder).GetString(SavedDataStore::UnreadableKey), damaged);
    EXPECT_EQ(StoredRecord(folder, DefaultPassphrase).BestScore(), 77);
    EXPECT_EQ(LineCount(diagnostics.str()), 2U) << diagnostics.str();
}

// Another process (a second running game, a database tool) holds the write lock: each change
// waits the busy timeout once, then goes on without waiting; nothing stored is lost.
TEST(SavedDataFaults, ADatabaseLockedByAnotherProcessIsOneLineAndNoLostRecord) {
    const TemporaryDirectory folder;
    SqliteSettingsStore settings(folder.Path());
    std::ostringstream diagnostics;
    SavedDataStore store(settings, DefaultPassphrase, diagnostics);
    store.Record().SetBestScore(500);
    const SavedData lastStored = store.Record();

    int locked[2] = {-1, -1};
    int release[2] = {-1, -1};
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        sqlite3* connection = nullptr;
        const auto file = folder.Path() / SqliteSettingsStore::FileName;
        if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            ::_exit(2);
        }
        const char ready = 'L';
        char go = 0;
        if (::write(locked[1], &ready, 1) != 1 || ::read(release[0], &go, 1) != 1) {
            ::_exit(3);
        }
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(connection);
        ::_exit(0);
    }
    char ready = 0;
    ASSERT_EQ(::read(locked[0], &ready, 1), 1);

    store.Record().SetBestScore(600);
    EXPECT_TRUE(store.Unsaved());
    const auto start = std::chrono::steady_clock::now();
    for (int level = 2; level < 12; ++level) {
        store.Record().SetLevel(level);
    }
    // Ten more changes while the lock is held: none of them waits the timeout again.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(SqliteSettingsStore::BusyTimeoutMilliseconds));
    const std::string said = diagnostics.str();
    EXPECT_EQ(LineCount(said), 1U) << said;
    EXPECT_NE(said.find("locked by another program"), std::string::npos) << said;
    EXPECT_EQ(StoredRecord(folder.Path(), DefaultPassphrase), lastStored);

    const char go = 'G';
    ASSERT_EQ(::write(release[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const int end : {locked[0], locked[1], release[0], release[1]}) {
        ::close(end);
    }

    store.Record().SetRank(9);
    EXPECT_FALSE(store.Unsaved());
    EXPECT_EQ(StoredRecord(folder.Path(), DefaultPassphrase), MakeRecord(true, true, 600, "You", 9, 11));
}

// The settings file is deleted and a folder put in its place while the game runs: SQLite sees
// that its file is gone, so the writes fail and the game goes on with one line; the next start
// names the folder in one clear error and leaves it alone.
TEST(SavedDataFaults, ASettingsFileReplacedByAFolderMidGameIsOneLine) {
    const TemporaryDirectory folder;
    const auto file = folder.Path() / SqliteSettingsStore::FileName;
    {
        SqliteSettingsStore settings(folder.Path());
        std::ostringstream diagnostics;
        SavedDataStore store(settings, DefaultPassphrase, diagnostics);
        store.Record().SetBestScore(42);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(file.string() + suffix);
        }
        std::filesystem::create_directory(file);
        store.Record().SetBestScore(43);
        store.Record().SetLevel(4);

        EXPECT_TRUE(store.Unsaved());
        const std::string said = diagnostics.str();
        EXPECT_EQ(LineCount(said), 1U) << said;
        EXPECT_NE(said.find("moved or deleted"), std::string::npos) << said;
    }
    try {
        const SqliteSettingsStore next(folder.Path());
        ADD_FAILURE() << "opened a folder as the settings file";
    } catch (const engine::SettingsStoreError& error) {
        EXPECT_EQ(error.Path(), file);
        EXPECT_NE(std::string(error.what()).find("is a folder"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_TRUE(std::filesystem::is_empty(file));
}

} // namespace

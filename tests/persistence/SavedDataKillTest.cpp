// A game killed at any moment never leaves a damaged record. A child process runs the game's own
// saved-data path (PlayerPrefsManager on the SQLite store of a data folder, under a headless
// engine) and raises the best score and the level one assignment after another, telling the
// parent through a pipe which record it is about to store and when each store returned. The
// parent kills it with SIGKILL after a random number of stores, 200 times in a row on the same
// folder; after each kill the next start must read the last stored record, or the one whose
// store was under way, and never recover from an unreadable entry.
#include "persistence/PlayerPrefsManager.h"

#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "platform/headless/HeadlessEngine.h"
#include "support/SavedDataTestSupport.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Report {
    int64_t bestScore = 0;
    int32_t level = 0;
    int32_t stored = 0; // 0: about to store this record, 1: its store returned
};

SavedData RecordOf(int64_t bestScore, int32_t level) {
    return MakeRecord(true, true, bestScore, "You", -1, level);
}

[[noreturn]] void PlayAndReport(const std::filesystem::path& folder, int reportTo) {
    try {
        engine::HeadlessEngine headless;
        engine::Settings::SetStore(std::make_shared<engine::SqliteSettingsStore>(folder));
        SavedData& record = PlayerPrefsManager::Instance().savedData();
        for (uint32_t step = 0;; ++step) {
            // Every store changes one member, so every record in the sequence is different.
            const bool raiseBest = step % 2 == 0;
            Report report{record.BestScore() + (raiseBest ? 1 : 0), record.Level() + (raiseBest ? 0 : 1), 0};
            if (::write(reportTo, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) {
                ::_exit(2);
            }
            raiseBest ? record.SetBestScore(report.bestScore) : record.SetLevel(report.level);
            report.stored = 1;
            if (::write(reportTo, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) {
                ::_exit(2);
            }
        }
    } catch (...) {
        ::_exit(3);
    }
}

TEST(SavedDataKill, EveryKillLeavesAStoredRecordNeverADamagedOne) {
    const ScopedEnvironment defaultPassphrase(XMLHelper::PassphraseVariable, nullptr);
    const TemporaryDirectory folder;
    constexpr int Kills = 200;
    // Up to this many stores before a kill; 0 kills the start itself (load, or first-run store).
    constexpr int MostStoresBeforeKill = 30;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> storesBeforeKill(0, MostStoresBeforeKill);

    SavedData before = SavedData::Default(); // the record the next start must find, if nothing new was stored
    bool firstStart = true;
    int killsWithAStoreUnderWay = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int reports[2] = {-1, -1};
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            PlayAndReport(folder.Path(), reports[1]);
        }
        ::close(reports[1]);
        const int wanted = storesBeforeKill(random);
        std::optional<SavedData> lastStored;
        std::optional<SavedData> underWay;
        Report report;
        int stored = 0;
        while (stored < wanted && ::read(reports[0], &report, sizeof report) == sizeof report) {
            (report.stored ? lastStored : underWay) = RecordOf(report.bestScore, report.level);
            stored += report.stored;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // What the child said before it died counts too.
        while (::read(reports[0], &report, sizeof report) == sizeof report) {
            (report.stored ? lastStored : underWay) = RecordOf(report.bestScore, report.level);
        }
        ::close(reports[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own: " << status;
        if (underWay && lastStored && *underWay == *lastStored) {
            underWay.reset();
        }
        killsWithAStoreUnderWay += underWay ? 1 : 0;

        // The next start, as the game makes it.
        engine::SqliteSettingsStore settings(folder.Path());
        std::ostringstream diagnostics;
        const bool hadEntry = settings.HasKey(SavedDataStore::DataKey);
        const SavedDataStore next(settings, XMLHelper::Passphrase(), diagnostics);
        EXPECT_EQ(diagnostics.str(), "") << "the stored record was damaged";
        EXPECT_FALSE(settings.HasKey(SavedDataStore::UnreadableKey));
        const SavedData& found = next.Record();
        const bool expected = found == lastStored.value_or(before) || (underWay && found == *underWay) ||
                              (firstStart && !hadEntry);
        EXPECT_TRUE(expected) << "found best " << found.BestScore() << " level " << found.Level();
        if (!expected) {
            return;
        }
        before = found;
        firstStart = firstStart && !hadEntry;
    }
    // Many kills must land while a store is under way, not only between stores.
    EXPECT_GT(killsWithAStoreUnderWay, Kills / 10) << killsWithAStoreUnderWay;
    RecordProperty("kills_with_a_store_under_way", killsWithAStoreUnderWay);
    std::printf("saved-data kill test: %d kills, %d with a store under way, last record best %lld level %d\n",
                Kills, killsWithAStoreUnderWay, static_cast<long long>(before.BestScore()), before.Level());
}

} // namespace

// A game killed while it stores never leaves a damaged record. A child process runs the game's
// own saved-data path (PlayerPrefsManager on the SQLite store of a data folder, under a headless
// engine) and changes the record one assignment after another. Two test-only hooks tell the
// parent through a pipe where it is: a settings store around the real SQLite one says when each
// store begins and ends, and a SQLite file layer under it stops before every step a store takes
// on disk (each write, sync, truncation, lock and unlock) until the parent says go. The parent
// kills the child with SIGKILL at one of those steps, drawn at random per kill, so every kill
// lands inside a store, at a point that does not depend on the machine's speed or load. After
// each kill the next start must read the last stored record, or the one whose store was under
// way, and never recover from an unreadable entry.
//
// [SECTION] What the child says
// [SECTION] The child: the file layer, the settings store, the game
// [SECTION] The parent
#include "persistence/PlayerPrefsManager.h"

#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "platform/headless/HeadlessEngine.h"
#include "support/SavedDataTestSupport.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// [SECTION] What the child says

enum class Said : int32_t {
    Next,        // the game is about to assign a change that makes this record
    StoreBegins, // a write to the settings store began
    DiskStep,    // a store is about to take a step on disk, and waits for go
    StoreEnds,   // that write returned
};

struct Message {
    Said said = Said::Next;
    int32_t level = 0;
    int64_t bestScore = 0;
};

SavedData RecordOf(int64_t bestScore, int32_t level) {
    return MakeRecord(true, true, bestScore, "You", -1, level);
}

// [SECTION] The child: the file layer, the settings store, the game

// The child's ends of the pipes, and whether a store is under way; set once after the fork.
int tellParent = -1;
int goFromParent = -1;
bool storeUnderWay = false;

void Tell(Said said, int64_t bestScore = 0, int32_t level = 0) {
    const Message message{said, level, bestScore};
    if (::write(tellParent, &message, sizeof message) != static_cast<ssize_t>(sizeof message)) {
        ::_exit(2);
    }
}

// A kill point: inside a store the step waits until the parent lets it go on (or kills).
void AwaitGo() {
    if (!storeUnderWay) {
        return;
    }
    Tell(Said::DiskStep);
    char go = 0;
    if (::read(goFromParent, &go, 1) != 1) {
        ::_exit(4);
    }
}

// A SQLite file layer over the real one that stops at every step that changes what is on disk
// or who may change it. Only the child installs it, as the default, before it opens the store.
namespace killpoints {

sqlite3_vfs* real = nullptr;
sqlite3_vfs layer{};
sqlite3_io_methods methods{};

struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};

sqlite3_file* Inner(sqlite3_file* file) { return reinterpret_cast<File*>(file)->inner; }
const sqlite3_io_methods& Real(sqlite3_file* file) { return *Inner(file)->pMethods; }

int Close(sqlite3_file* file) { return Real(file).xClose(Inner(file)); }
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file).xRead(Inner(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    AwaitGo();
    return Real(file).xWrite(Inner(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    AwaitGo();
    return Real(file).xTruncate(Inner(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    AwaitGo();
    return Real(file).xSync(Inner(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file).xFileSize(Inner(file), size); }
int Lock(sqlite3_file* file, int level) {
    AwaitGo();
    return Real(file).xLock(Inner(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    AwaitGo();
    return Real(file).xUnlock(Inner(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file).xCheckReservedLock(Inner(file), out);
}
int FileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file).xFileControl(Inner(file), op, argument);
}
int SectorSize(sqlite3_file* file) { return Real(file).xSectorSize(Inner(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file).xDeviceCharacteristics(Inner(file)); }
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Real(file).xShmMap(Inner(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    AwaitGo();
    return Real(file).xShmLock(Inner(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    AwaitGo();
    Real(file).xShmBarrier(Inner(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(file).xShmUnmap(Inner(file), deleteFlag); }
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return Real(file).xFetch(Inner(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return Real(file).xUnfetch(Inner(file), offset, pointer);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<File*>(file);
    shim->inner = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->inner->pMethods = nullptr;
    const int result = real->xOpen(real, name, shim->inner, flags, outFlags);
    // The methods above need the shared-memory and memory-map calls of version 3, which the
    // Unix files have; a file without them is left to fail on its own.
    shim->base.pMethods =
        shim->inner->pMethods != nullptr && shim->inner->pMethods->iVersion >= 3 ? &methods : nullptr;
    return result;
}
int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
    AwaitGo();
    return real->xDelete(real, name, syncDirectory);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real->xAccess(real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real->xFullPathname(real, name, size, out);
}

void Install() {
    real = sqlite3_vfs_find(nullptr);
    layer = *real;
    layer.pNext = nullptr;
    layer.zName = "glowtile-kill-points";
    layer.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    layer.xOpen = Open;
    layer.xDelete = Delete;
    layer.xAccess = Access;
    layer.xFullPathname = FullPathname;
    methods = sqlite3_io_methods{3,
                                 Close,
                                 Read,
                                 Write,
                                 Truncate,
                                 Sync,
                                 FileSize,
                                 Lock,
                                 Unlock,
                                 CheckReservedLock,
                                 FileControl,
                                 SectorSize,
                                 DeviceCharacteristics,
                                 ShmMap,
                                 ShmLock,
                                 ShmBarrier,
                                 ShmUnmap,
                                 Fetch,
                                 Unfetch};
    if (sqlite3_vfs_register(&layer, 1) != SQLITE_OK) {
        ::_exit(5);
    }
}

} // namespace killpoints

// The real SQLite store, saying when each of its writes begins and ends.
class TellingSettingsStore final : public engine::SettingsStore {
public:
    explicit TellingSettingsStore(const std::filesystem::path& folder) : _real(folder) {}

    [[nodiscard]] bool HasKey(const std::string& key) const override { return _real.HasKey(key); }
    [[nodiscard]] std::string GetString(const std::string& key,
                                        const std::string& defaultValue = {}) const override {
        return _real.GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        Tell(Said::StoreBegins);
        storeUnderWay = true;
        _real.SetString(key, value);
        storeUnderWay = false;
        Tell(Said::StoreEnds);
    }
    void DeleteKey(const std::string& key) override {
        Tell(Said::StoreBegins);
        storeUnderWay = true;
        _real.DeleteKey(key);
        storeUnderWay = false;
        Tell(Said::StoreEnds);
    }

private:
    engine::SqliteSettingsStore _real;
};

[[noreturn]] void PlayAndTell(const std::filesystem::path& folder) {
    try {
        killpoints::Install();
        engine::HeadlessEngine headless;
        engine::Settings::SetStore(std::make_shared<TellingSettingsStore>(folder));
        SavedData& record = PlayerPrefsManager::Instance().savedData();
        for (uint32_t step = 0;; ++step) {
            // Every store changes one member, so no record is the one before it; the level runs
            // round its range (40 back to 1) and the best score rises by one.
            const bool raiseBest = step % 2 == 0;
            const int64_t best = record.BestScore() + (raiseBest ? 1 : 0);
            const int32_t level = raiseBest ? record.Level() : record.Level() % 40 + 1;
            Tell(Said::Next, best, level);
            raiseBest ? record.SetBestScore(best) : record.SetLevel(level);
        }
    } catch (...) {
        ::_exit(3);
    }
}

// [SECTION] The parent

bool Receive(int from, Message& message) {
    auto* bytes = reinterpret_cast<char*>(&message);
    size_t got = 0;
    while (got < sizeof message) {
        const ssize_t n = ::read(from, bytes + got, sizeof message - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

// A go to a child that died on its own must fail the test, not end the test program.
class IgnoredBrokenPipes {
public:
    IgnoredBrokenPipes() : _old(std::signal(SIGPIPE, SIG_IGN)) {}
    ~IgnoredBrokenPipes() { std::signal(SIGPIPE, _old); }
    IgnoredBrokenPipes(const IgnoredBrokenPipes&) = delete;
    IgnoredBrokenPipes& operator=(const IgnoredBrokenPipes&) = delete;

private:
    void (*_old)(int);
};

TEST(SavedDataKill, EveryKillLeavesAStoredRecordNeverADamagedOne) {
    const ScopedEnvironment defaultPassphrase(XMLHelper::PassphraseVariable, nullptr);
    const IgnoredBrokenPipes ignoredBrokenPipes;
    const TemporaryDirectory folder;
    constexpr int Kills = 150;
    // The kill comes at one of the first this many disk steps the child's stores take (a store
    // takes ten to twenty), so it falls in the first store (the first-run store of the defaults
    // included) or one of the next few, anywhere from its first step to its last.
    constexpr int MostStepsBeforeKill = 40;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> stepsBeforeKill(0, MostStepsBeforeKill - 1);

    SavedData before = SavedData::Default(); // what the next start finds if nothing new was stored
    std::map<int, int> killsAtStep;          // step within its store -> kills there
    int fewestStepsOfAStore = 1000;
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int tell[2] = {-1, -1};
        int go[2] = {-1, -1};
        ASSERT_EQ(::pipe(tell), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(tell[0]);
            ::close(go[1]);
            tellParent = tell[1];
            goFromParent = go[0];
            PlayAndTell(folder.Path());
        }
        ::close(tell[1]);
        ::close(go[0]);

        const int killAt = stepsBeforeKill(random);
        std::optional<SavedData> announced;
        std::optional<SavedData> lastStored;
        std::optional<SavedData> underWay;
        int steps = 0;
        int stepInStore = 0;
        bool killed = false;
        Message message;
        while (!killed && Receive(tell[0], message)) {
            switch (message.said) {
            case Said::Next:
                announced = RecordOf(message.bestScore, message.level);
                break;
            case Said::StoreBegins:
                // Before the first change the only store is the first run's, of the defaults.
                underWay = announced.value_or(SavedData::Default());
                stepInStore = 0;
                break;
            case Said::DiskStep:
                if (steps == killAt) {
                    ::kill(child, SIGKILL);
                    killed = true;
                    break;
                }
                ++steps;
                ++stepInStore;
                if (::write(go[1], "g", 1) != 1) {
                    // The child is gone: the next read says so and the loop ends.
                }
                break;
            case Said::StoreEnds:
                lastStored = underWay;
                underWay.reset();
                fewestStepsOfAStore = std::min(fewestStepsOfAStore, stepInStore);
                break;
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(tell[0]);
        ::close(go[1]);
        ASSERT_TRUE(killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own: " << status;
        ASSERT_TRUE(underWay.has_value()) << "a kill outside a store";
        ++killsAtStep[stepInStore];

        // The next start, as the game makes it.
        engine::SqliteSettingsStore settings(folder.Path());
        std::ostringstream diagnostics;
        const SavedDataStore next(settings, XMLHelper::Passphrase(), diagnostics);
        EXPECT_EQ(diagnostics.str(), "") << "the stored record was damaged";
        EXPECT_FALSE(settings.HasKey(SavedDataStore::UnreadableKey));
        const SavedData& found = next.Record();
        const bool expected = found == lastStored.value_or(before) || found == *underWay;
        EXPECT_TRUE(expected) << "killed at step " << stepInStore << " of a store; found best "
                              << found.BestScore() << " level " << found.Level();
        if (!expected) {
            return;
        }
        before = found;
    }
    // The draw reaches every step of a store, the first one and the last one too.
    for (int step = 0; step < fewestStepsOfAStore; ++step) {
        EXPECT_GT(killsAtStep[step], 0) << "no kill at step " << step << " of a store";
    }
    std::printf("saved-data kill test: %d kills, each inside a store, at %zu different steps of one "
                "(a store took %d steps or more); last record best %lld level %d\n",
                Kills, killsAtStep.size(), fewestStepsOfAStore, static_cast<long long>(before.BestScore()),
                before.Level());
}

} // namespace

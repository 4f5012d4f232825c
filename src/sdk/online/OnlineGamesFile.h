// The online service's part of games.sqlite3: the pool of runs, the outbox of posts and the last
// page of each window, next to the records the local service keeps.
#pragma once

#include "sdk/games/LocalGamesFile.h"

#include "engine/storage/SqliteDatabase.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk::online {

// A run the server issued: its game seed, until expiresAt (seconds since 1970, UTC); taken once
// a game has started on it.
struct PooledRun {
    std::string runId;
    uint64_t seed = 0;
    int64_t expiresAt = 0;
    bool taken = false;
};

// A game waiting to be posted under its run.
struct OutboxRow {
    int64_t id = 0;
    std::string runId;
    std::string record;
    int64_t attempts = 0;
};

// A window's page as the server answered it, and when.
struct KeptPage {
    std::string window;
    int64_t fetchedAt = 0;
    std::string body;
};

// The tables are made (and the whole file checked) by LocalGamesFile::Open, so that a file either
// service has used opens with the other; this class holds a connection of its own for them. One
// thread only (the service's worker). Nothing throws: a fault is one line to the reporter, not
// said again until something has succeeded in between.
class OnlineGamesFile {
public:
    using FaultReporter = games::LocalGamesFile::FaultReporter;

    OnlineGamesFile(std::filesystem::path dataDirectory, FaultReporter reporter);
    ~OnlineGamesFile();
    OnlineGamesFile(const OnlineGamesFile&) = delete;
    OnlineGamesFile& operator=(const OnlineGamesFile&) = delete;

    // Makes or checks the file; false (one line) when it cannot be used, and every later call fails.
    bool Open();
    [[nodiscard]] bool IsOpen() const { return _database != nullptr; }

    // The pool, oldest first.
    [[nodiscard]] std::vector<PooledRun> ReadRuns();
    [[nodiscard]] bool AddRun(const PooledRun& run);
    [[nodiscard]] bool MarkTaken(const std::string& runId);
    // Runs past their expiry (taken ones too, unless a post for them waits), and, with
    // untakenToo, every run no game has started on (they belonged to a player now replaced).
    [[nodiscard]] bool ForgetRuns(int64_t now, bool untakenToo);

    // The record in the records table and, with a run, its post in the outbox: one transaction.
    [[nodiscard]] bool StoreGameRecord(const std::string& record, const std::optional<std::string>& runId);
    [[nodiscard]] std::optional<OutboxRow> FirstPost();
    [[nodiscard]] int64_t PostCount();
    // The post is answered (accepted or refused): it and its run go, in one transaction.
    [[nodiscard]] bool RemovePost(const OutboxRow& row);
    [[nodiscard]] bool PostFailed(const OutboxRow& row, int64_t nextAttemptMilliseconds);

    [[nodiscard]] bool KeepPage(const KeptPage& page);
    [[nodiscard]] std::vector<KeptPage> ReadPages();

private:
    // Runs `work` (statements on the connection) and turns a throw or a false into one line.
    template <class Work>
    bool Guarded(const char* what, Work work);
    void Report(const std::string& line);

    std::filesystem::path _directory;
    FaultReporter _reporter;
    std::string _lastFault;
    std::unique_ptr<games::LocalGamesFile> _tables; // checks and makes the file, then stays open
    std::unique_ptr<engine::SqliteDatabase> _database;
};

} // namespace sdk::online

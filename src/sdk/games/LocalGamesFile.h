// The local leaderboard's file, games.sqlite3: opened, checked and queried on the service's worker thread.
#pragma once

#include "sdk/games/GamesTypes.h"

#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/SqliteStatement.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk::games {

// players(id, name), devices(device, player_id), scores(leaderboard, player_id, score, reached),
// records(id, finished, record): each finished game's record, with the UTC time it was stored
// ("2027-01-03T12:08:45Z"). A file made before the records came opens as it is and gains the table.
// The online service's runs(run_id, seed, expires_at, taken), outbox(id, run_id, record, attempts,
// next_attempt) and pages(window, fetched_at, body) are made here too (empty for a local board),
// so that either service opens a file the other has used.
// Every query is a prepared statement. Ranks are standard competition ranks (1, 2, 2, 4); equal
// scores list the one reached first first.
//
// One thread only (the service's worker), but for StopWaitingForLocks and LastFault. Nothing
// throws: every fault is one line to the reporter (the file's path, what failed and why), a
// line not said again until something has succeeded in between, so a file locked for a whole
// game does not repeat itself at every new best.
class LocalGamesFile {
public:
    static constexpr const char* FileName = "games.sqlite3";
    // Receives one line, without its line end.
    using FaultReporter = std::function<void(const std::string& line)>;

    LocalGamesFile(std::filesystem::path dataDirectory, int busyTimeoutMilliseconds, FaultReporter reporter);
    ~LocalGamesFile();
    LocalGamesFile(const LocalGamesFile&) = delete;
    LocalGamesFile& operator=(const LocalGamesFile&) = delete;

    // Makes the folder and the file when missing and checks them before anything is written:
    // the folder writable, no folder in the file's place, the file writable, SQLite's quick
    // check passed, and nothing in it but these tables and their index. False when the file
    // cannot be used; it is then left byte for byte as it was, and every later call fails.
    bool Open();
    // Signs the device's player in, making them (named newPlayerName) in the same transaction
    // that looks for them, so two games opening one file at once never make two players for one
    // device. Every later call is for this player.
    [[nodiscard]] bool SignIn(const std::string& device, const std::string& newPlayerName);
    // Keeps the higher of the player's best and `score`.
    [[nodiscard]] bool RecordScore(const std::string& leaderboardId, int64_t score);
    // Keeps a finished game's record (JSON text), in a row of its own.
    [[nodiscard]] bool StoreGameRecord(const std::string& record);
    // The name the player's rows are shown under, to every device.
    [[nodiscard]] bool Rename(const std::string& name);
    // The top rowCount rows and the player's own entry, from one snapshot; none on failure.
    [[nodiscard]] std::optional<LeaderboardScoreData> ReadScores(const std::string& leaderboardId,
                                                                 int32_t rowCount);
    // The profiles of the players asked, in that order, without unknown ones.
    [[nodiscard]] std::vector<UserProfile> ReadProfiles(const std::vector<std::string>& userIds);

    // From any thread: a statement waiting for another program's lock gives up now, and every
    // later one tries once (the game is closing, and the work still queued must not hold it up).
    void StopWaitingForLocks();
    // From any thread: empty while the file works; else the last fault's line.
    [[nodiscard]] std::string LastFault() const;
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    [[nodiscard]] const std::string& PlayerId() const { return _playerId; }

private:
    void OpenChecked();
    // False when the file is not open.
    [[nodiscard]] bool Ready() const;
    // Reports the last failure of the connection, `what` first and what it means for the player
    // (`consequence`) last, then rolls back the transaction it was in.
    void Failed(const std::string& what, const std::string& consequence, bool inTransaction);
    void Report(std::string line);
    void Succeeded();

    std::filesystem::path _directory;
    std::filesystem::path _path;
    int _busyTimeoutMilliseconds;
    FaultReporter _reporter;
    std::atomic<bool> _stopWaiting = false; // before the connection, which looks at it
    mutable std::mutex _faultMutex;
    std::string _lastFault; // guarded by _faultMutex
    std::string _playerId;

    // None until opened, and none again once the file proved unusable. Declared before the
    // statements, so that it is closed after them.
    std::optional<engine::SqliteDatabase> _database;
    engine::SqliteStatement _begin;
    engine::SqliteStatement _beginRead;
    engine::SqliteStatement _commit;
    engine::SqliteStatement _rollback;
    engine::SqliteStatement _findDevice;
    engine::SqliteStatement _insertPlayer;
    engine::SqliteStatement _insertDevice;
    engine::SqliteStatement _rename;
    engine::SqliteStatement _upsertScore;
    engine::SqliteStatement _topScores;
    engine::SqliteStatement _ownScore;
    engine::SqliteStatement _profile;
    engine::SqliteStatement _insertRecord;
};

} // namespace sdk::games

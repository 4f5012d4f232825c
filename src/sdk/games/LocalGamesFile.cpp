// The local leaderboard's file: the checks before its first write, its statements, its faults.
#include "sdk/games/LocalGamesFile.h"

#include "engine/storage/SettingsStore.h"

#include <array>
#include <cstdio>
#include <exception>
#include <random>
#include <utility>

namespace sdk::games {

namespace {

// Keeps players, scores and game records in one SQLite file and turns its faults into single lines
// for the reporter. Open must succeed first: it checks the file, creates what is missing and
// prepares the statements that the later calls bind and step. SignIn then sets the player id,
// without which scores, records, renames and score pages are refused. A failing statement passes
// through Failed to Report, which remembers the line; a call that works clears it through
// Succeeded. The fault line has its own mutex because other threads may read it.
constexpr const char* DatabaseName = "games database";

// 128 random bits as 32 hexadecimal digits: unique enough that two devices never share one.
std::string NewPlayerId() {
    // Each draw gives one 32-bit word, so four of them make the 128 bits.
    std::random_device source;
    std::string id;
    for (int word = 0; word < 4; ++word) {
        // Eight digits and the terminating zero. The zero padding keeps the id at 32 characters: a
        // word of 0x1f is written as 0000001f.
        std::array<char, 9> digits{};
        std::snprintf(digits.data(), digits.size(), "%08x", static_cast<unsigned>(source()));
        id += digits.data();
    }
    return id;
}

} // namespace

// Touches no file; that waits for Open. _path is built from _directory, so _directory has to stay
// declared before it in the class.
LocalGamesFile::LocalGamesFile(std::filesystem::path dataDirectory, int busyTimeoutMilliseconds,
                               FaultReporter reporter)
    : _directory(std::move(dataDirectory)), _path(_directory / FileName),
      _busyTimeoutMilliseconds(busyTimeoutMilliseconds), _reporter(std::move(reporter)) {}

LocalGamesFile::~LocalGamesFile() = default;

// Turns whatever exception OpenChecked throws into a reported line and a false result, so callers
// need no try block of their own.
bool LocalGamesFile::Open() {
    try {
        OpenChecked();
        return true;
    } catch (const std::exception& error) {
        Report(std::string(error.what()) + "; playing on without the leaderboard");
        // The statements made so far go with the connection.
        for (engine::SqliteStatement* statement :
             {&_begin, &_beginRead, &_commit, &_rollback, &_findDevice, &_insertPlayer, &_insertDevice,
              &_rename, &_upsertScore, &_topScores, &_ownScore, &_profile, &_insertRecord}) {
            *statement = engine::SqliteStatement();
        }
        // With no connection Ready() is false, and each later query returns early instead of
        // stepping an empty statement. The reset comes after the statements are emptied, since a
        // prepared statement belongs to its connection.
        _database.reset();
        return false;
    }
}

// The order matters: checks that write nothing, then connection settings, then tables, then
// statements. SQLite resolves table names when it prepares a statement, so the tables must exist
// by then. A throw at any step leaves the clean-up to Open.
void LocalGamesFile::OpenChecked() {
    engine::SqliteDatabase::CheckFolderFor(_directory, _path, DatabaseName);
    // From here Ready() is already true, although the checks are still to come; Open undoes this
    // if one of them throws.
    engine::SqliteDatabase& database = _database.emplace(_path, DatabaseName, _busyTimeoutMilliseconds);
    database.SetBusyTimeout(_busyTimeoutMilliseconds, _stopWaiting);
    // SQLite falls back to read-only when the file is write-protected; every score would then
    // be lost without a word, so refuse instead.
    if (database.IsReadOnly()) {
        throw engine::SettingsStoreError(_path, "the games database is read-only (it is left as it is)");
    }
    // A damaged file, or another program's, fails here, before anything is written to it: the
    // leaderboard would otherwise show what it cannot read, or change what is not its own.
    database.CheckBeforeUse(
        {{"players", {"id", "name"}},
         {"devices", {"device", "player_id"}},
         {"scores", {"leaderboard", "player_id", "score", "reached"}, {"scores_by_value"}},
         {"records", {"id", "finished", "record"}},
         {"runs", {"run_id", "seed", "expires_at", "taken"}},
         {"outbox", {"id", "run_id", "record", "attempts", "next_attempt"}},
         {"pages", {"window", "fetched_at", "body"}}});
    // With a write-ahead log, readers in another process do not block a writer, nor the writer
    // them. This is the first statement here that may change the file, so it stays below the
    // checks.
    database.Execute("PRAGMA journal_mode=WAL");
    // In WAL mode this skips the sync at each commit: a power cut may lose the latest commits but
    // does not corrupt the file.
    database.Execute("PRAGMA synchronous=NORMAL");
    database.Execute("PRAGMA foreign_keys=ON");
    database.Execute("CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, name TEXT NOT NULL)");
    // The device is the key, so a device has one player, while several devices may point to the
    // same one.
    database.Execute("CREATE TABLE IF NOT EXISTS devices(device TEXT PRIMARY KEY, "
                     "player_id TEXT NOT NULL REFERENCES players(id))");
    // The two-column key allows one row per player and board; the upsert below names the same pair
    // as its conflict target.
    database.Execute("CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, "
                     "player_id TEXT NOT NULL REFERENCES players(id), score INTEGER NOT NULL, "
                     "reached INTEGER NOT NULL, PRIMARY KEY(leaderboard, player_id))");
    // Has the order the top page sorts by, and also serves the count of higher scores behind each
    // rank.
    database.Execute(
        "CREATE INDEX IF NOT EXISTS scores_by_value ON scores(leaderboard, score DESC, reached)");
    database.Execute("CREATE TABLE IF NOT EXISTS records(id INTEGER PRIMARY KEY, finished TEXT NOT NULL, "
                     "record TEXT NOT NULL)");
    // The online service's tables, in the same file so that a game's record and its post are
    // written in one transaction: the runs it was issued (seeds of ranked games), the posts not
    // yet answered, and the last page fetched per window, shown while the board is out of reach.
    database.Execute("CREATE TABLE IF NOT EXISTS runs(run_id TEXT PRIMARY KEY, seed INTEGER NOT NULL, "
                     "expires_at INTEGER NOT NULL, taken INTEGER NOT NULL DEFAULT 0)");
    database.Execute("CREATE TABLE IF NOT EXISTS outbox(id INTEGER PRIMARY KEY, run_id TEXT NOT NULL, "
                     "record TEXT NOT NULL, attempts INTEGER NOT NULL DEFAULT 0, "
                     "next_attempt INTEGER NOT NULL DEFAULT 0)");
    database.Execute("CREATE TABLE IF NOT EXISTS pages(window TEXT PRIMARY KEY, fetched_at INTEGER NOT NULL, "
                     "body TEXT NOT NULL)");

    // Sign-in writes after it reads, so it takes the write lock at once; loads only read.
    _begin = database.Prepare("BEGIN IMMEDIATE");
    _beginRead = database.Prepare("BEGIN");
    // Ends both kinds of transaction, the writing one of SignIn and the reading one of ReadScores.
    _commit = database.Prepare("COMMIT");
    _rollback = database.Prepare("ROLLBACK");
    _findDevice = database.Prepare("SELECT player_id FROM devices WHERE device = ?1");
    _insertPlayer = database.Prepare("INSERT INTO players(id, name) VALUES(?1, ?2)");
    _insertDevice = database.Prepare("INSERT INTO devices(device, player_id) VALUES(?1, ?2)");
    // The id is parameter 1 although it stands second in the text; Rename binds by these numbers.
    _rename = database.Prepare("UPDATE players SET name = ?2 WHERE id = ?1");
    // Only a higher score replaces the kept one; `reached` orders equal scores by who got there first.
    _upsertScore =
        database.Prepare("INSERT INTO scores(leaderboard, player_id, score, reached) "
                         "VALUES(?1, ?2, ?3, (SELECT COALESCE(MAX(reached), 0) + 1 FROM scores)) "
                         "ON CONFLICT(leaderboard, player_id) DO UPDATE SET score = excluded.score, "
                         "reached = excluded.reached WHERE excluded.score > scores.score");
    // A rank is one more than the number of strictly higher scores on the board. For 90, 80, 80,
    // 70 the counts are 0, 1, 1, 3 and the ranks 1, 2, 2, 4.
    _topScores =
        database.Prepare("SELECT s.player_id, s.score, "
                         "(SELECT COUNT(*) FROM scores AS higher WHERE higher.leaderboard = s.leaderboard "
                         "AND higher.score > s.score) + 1 "
                         "FROM scores AS s WHERE s.leaderboard = ?1 ORDER BY s.score DESC, s.reached ASC "
                         "LIMIT ?2");
    // Uses the same rank formula as the top page, and so gives the right rank to a player far
    // below the last row shown.
    _ownScore =
        database.Prepare("SELECT s.score, "
                         "(SELECT COUNT(*) FROM scores AS higher WHERE higher.leaderboard = s.leaderboard "
                         "AND higher.score > s.score) + 1 "
                         "FROM scores AS s WHERE s.leaderboard = ?1 AND s.player_id = ?2");
    _profile = database.Prepare("SELECT id, name FROM players WHERE id = ?1");
    _insertRecord = database.Prepare(
        "INSERT INTO records(finished, record) VALUES(strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), ?1)");
}

bool LocalGamesFile::Ready() const { return _database.has_value(); }

// Looks the device up and, if it is unknown, adds a player and then the device, all under the
// write lock taken at the start. newPlayerName matters just for a new player; a known one keeps
// the stored name.
bool LocalGamesFile::SignIn(const std::string& device, const std::string& newPlayerName) {
    constexpr const char* What = "cannot sign in to the games database";
    constexpr const char* Then = "; playing on signed out";
    if (!Ready()) {
        return false;
    }
    // Nothing was begun if this fails, for instance on another program's lock, so there is nothing
    // to roll back.
    if (!_begin.Run()) {
        Failed(What, Then, false);
        return false;
    }
    std::optional<std::string> player;
    bool ok = true;
    {
        const engine::SqliteStatementUse use(_findDevice);
        _findDevice.BindText(1, device);
        const engine::SqliteStep found = _findDevice.Step();
        if (found == engine::SqliteStep::Row) {
            player = _findDevice.ColumnText(0);
        }
        // Finishing without a row is no failure: it means a device not seen before.
        ok = found != engine::SqliteStep::Failed;
    }
    if (ok && !player) {
        const std::string id = NewPlayerId();
        {
            // The player goes in before the device, whose foreign key refers to it. The block ends
            // this statement's use before the next one starts.
            const engine::SqliteStatementUse use(_insertPlayer);
            _insertPlayer.BindText(1, id);
            _insertPlayer.BindText(2, newPlayerName);
            ok = _insertPlayer.Step() == engine::SqliteStep::Done;
        }
        if (ok) {
            const engine::SqliteStatementUse use(_insertDevice);
            _insertDevice.BindText(1, device);
            _insertDevice.BindText(2, id);
            ok = _insertDevice.Step() == engine::SqliteStep::Done;
        }
        player = id;
    }
    // The id is taken over after the commit has succeeded, so no later call can work for a player
    // whose row was rolled back.
    if (ok && _commit.Run()) {
        _playerId = std::move(*player);
        Succeeded();
        return true;
    }
    Failed(What, Then, true);
    return false;
}

// True means the score was dealt with, not that it is a new best. With 500 kept, posting 300
// changes no row, yet the statement still ends in Done and the answer is true.
bool LocalGamesFile::RecordScore(const std::string& leaderboardId, int64_t score) {
    if (_playerId.empty() || !Ready()) {
        return false;
    }
    // One statement is one transaction: the score is stored whole or not at all.
    const engine::SqliteStatementUse use(_upsertScore);
    _upsertScore.BindText(1, leaderboardId);
    _upsertScore.BindText(2, _playerId);
    _upsertScore.BindInteger(3, score);
    if (_upsertScore.Step() != engine::SqliteStep::Done) {
        Failed("cannot record a score in the games database",
               "; the best is kept in the saved data and posted again at the next start", false);
        return false;
    }
    Succeeded();
    return true;
}

// Plain insert with no check for duplicates: storing the same text twice makes two rows.
bool LocalGamesFile::StoreGameRecord(const std::string& record) {
    if (_playerId.empty() || !Ready()) {
        return false;
    }
    const engine::SqliteStatementUse use(_insertRecord);
    _insertRecord.BindText(1, record);
    if (_insertRecord.Step() != engine::SqliteStep::Done) {
        Failed("cannot store a game's record in the games database", "; the game's score is kept as usual",
               false);
        return false;
    }
    Succeeded();
    return true;
}

// Score rows hold the player's id and not the name, so this single update is enough for every
// board.
bool LocalGamesFile::Rename(const std::string& name) {
    if (_playerId.empty() || !Ready()) {
        return false;
    }
    const engine::SqliteStatementUse use(_rename);
    _rename.BindText(1, _playerId);
    _rename.BindText(2, name);
    if (_rename.Step() != engine::SqliteStep::Done) {
        Failed("cannot rename the player in the games database",
               "; the name reaches the leaderboard at the next start", false);
        return false;
    }
    Succeeded();
    return true;
}

// Reads the page and the player's own entry inside one read transaction. A failure in either part
// discards both, so a half-filled answer is never returned.
std::optional<LeaderboardScoreData> LocalGamesFile::ReadScores(const std::string& leaderboardId,
                                                               int32_t rowCount) {
    constexpr const char* What = "cannot read the games database";
    if (_playerId.empty() || !Ready()) {
        return std::nullopt;
    }
    LeaderboardScoreData data;
    data.leaderboardId = leaderboardId;
    // Stands as it is when the player has no score on this board: value 0, rank -1.
    data.playerScore = {_playerId, 0, -1};
    if (!_beginRead.Run()) {
        Failed(What, "", false);
        return std::nullopt;
    }
    // Rows and own entry from one snapshot, so the own rank agrees with the rows.
    bool ok = true;
    {
        const engine::SqliteStatementUse use(_topScores);
        _topScores.BindText(1, leaderboardId);
        _topScores.BindInteger(2, rowCount);
        engine::SqliteStep result = engine::SqliteStep::Row;
        while ((result = _topScores.Step()) == engine::SqliteStep::Row) {
            data.scores.push_back({_topScores.ColumnText(0), _topScores.ColumnInteger(1),
                                   static_cast<int32_t>(_topScores.ColumnInteger(2))});
        }
        // The loop also ends on a failed step, and the rows gathered until then must not pass for
        // a full page.
        ok = result == engine::SqliteStep::Done;
    }
    if (ok) {
        const engine::SqliteStatementUse use(_ownScore);
        _ownScore.BindText(1, leaderboardId);
        _ownScore.BindText(2, _playerId);
        const engine::SqliteStep result = _ownScore.Step();
        if (result == engine::SqliteStep::Row) {
            data.playerScore.value = _ownScore.ColumnInteger(0);
            data.playerScore.rank = static_cast<int32_t>(_ownScore.ColumnInteger(1));
        }
        // No row here just means no entry yet; only a failed step spoils the answer.
        ok = result != engine::SqliteStep::Failed;
    }
    // Nothing was written, but the transaction must still be closed, or the next BEGIN on this
    // connection would fail.
    if (!ok || !_commit.Run()) {
        Failed(What, "", true);
        return std::nullopt;
    }
    Succeeded();
    data.valid = true;
    return data;
}

// Needs an open file but, unlike the score calls, no signed-in player. Ids are looked up one by
// one, outside a common transaction; one failed lookup discards the profiles found so far.
std::vector<UserProfile> LocalGamesFile::ReadProfiles(const std::vector<std::string>& userIds) {
    std::vector<UserProfile> profiles;
    if (!Ready()) {
        return profiles;
    }
    for (const std::string& id : userIds) {
        const engine::SqliteStatementUse use(_profile);
        _profile.BindText(1, id);
        const engine::SqliteStep result = _profile.Step();
        if (result == engine::SqliteStep::Row) {
            profiles.push_back({_profile.ColumnText(0), _profile.ColumnText(1)});
        } else if (result == engine::SqliteStep::Failed) {
            Failed("cannot read the games database", "", false);
            return {};
        }
    }
    Succeeded();
    return profiles;
}

// Atomic because the worker may be in the middle of a wait on the connection, which was given this
// flag in OpenChecked.
void LocalGamesFile::StopWaitingForLocks() { _stopWaiting.store(true); }

// Returns a copy made under the lock, as the worker may replace the line at any moment.
std::string LocalGamesFile::LastFault() const {
    const std::lock_guard lock(_faultMutex);
    return _lastFault;
}

// Callers have checked Ready(), which the access to _database relies on. inTransaction must be
// true exactly when a BEGIN has succeeded and its transaction is still to be closed.
void LocalGamesFile::Failed(const std::string& what, const std::string& consequence, bool inTransaction) {
    // Read before the rollback, which would replace the connection's last message.
    std::string line = _database->Failure(what) + consequence;
    if (inTransaction) {
        (void)_rollback.Run();
    }
    Report(std::move(line));
}

void LocalGamesFile::Report(std::string line) {
    // SQLite's own texts (a damaged file's verdict) may run over several lines; the fault is one.
    for (char& character : line) {
        if (character == '\n' || character == '\r') {
            character = ' ';
        }
    }
    {
        const std::lock_guard lock(_faultMutex);
        // Compared after line breaks are replaced, in the form in which the line was stored, so a
        // repeated fault matches.
        if (line == _lastFault) {
            return;
        }
        _lastFault = line;
    }
    // Called after the mutex is released, so a reporter may itself ask for LastFault without
    // deadlocking.
    if (_reporter) {
        _reporter(line);
    }
}

// Forgetting the line empties LastFault and lets the same fault be reported again if it returns.
void LocalGamesFile::Succeeded() {
    const std::lock_guard lock(_faultMutex);
    _lastFault.clear();
}

} // namespace sdk::games

// The local games service: one SQLite file, prepared statements, answers through the main-thread queue.
#include "sdk/games/LocalGamesService.h"

#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <pwd.h>
#include <random>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace sdk::games {

namespace {

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int length = sqlite3_column_bytes(statement, column);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(length));
}

// 128 random bits as 32 hexadecimal digits: unique enough that two devices never share one.
std::string NewPlayerId() {
    std::random_device source;
    std::string id;
    for (int word = 0; word < 4; ++word) {
        std::array<char, 9> digits{};
        std::snprintf(digits.data(), digits.size(), "%08x", static_cast<unsigned>(source()));
        id += digits.data();
    }
    return id;
}

// Runs a statement that returns no rows; false when it failed.
bool StepDone(sqlite3_stmt* statement) {
    const engine::SqliteStatementUse use(statement);
    return sqlite3_step(statement) == SQLITE_DONE;
}

} // namespace

void LocalGamesService::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void LocalGamesService::ConnectionDeleter::operator()(sqlite3* connection) const {
    sqlite3_close_v2(connection);
}

LocalGamesService::LocalGamesService(const std::filesystem::path& dataDirectory,
                                     std::shared_ptr<engine::MainThreadQueue> mainThread,
                                     LocalGamesServiceSettings settings)
    : _mainThread(std::move(mainThread)), _settings(std::move(settings)),
      _filePath(dataDirectory / FileName) {
    if (!_mainThread) {
        throw std::invalid_argument("LocalGamesService needs the engine's main-thread queue");
    }
    try {
        Open(dataDirectory);
    } catch (const std::runtime_error& error) {
        // The game plays on signed out; the statements made so far go with the connection.
        _error = error.what();
        for (Statement* statement : {&_begin, &_beginRead, &_commit, &_rollback, &_findDevice, &_insertPlayer,
                                     &_insertDevice, &_upsertScore, &_topScores, &_ownScore, &_profile}) {
            statement->reset();
        }
        _connection.reset();
    }
}

LocalGamesService::~LocalGamesService() = default;

void LocalGamesService::Open(const std::filesystem::path& dataDirectory) {
    std::error_code error;
    std::filesystem::create_directories(dataDirectory, error);
    if (error) {
        throw std::runtime_error(dataDirectory.string() +
                                 ": cannot create the data directory: " + error.message());
    }
    sqlite3* opened = nullptr;
    const int openResult =
        sqlite3_open_v2(_filePath.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    _connection.reset(opened);
    if (openResult != SQLITE_OK) {
        Fail("cannot open the games database");
    }
    sqlite3_extended_result_codes(_connection.get(), 1);
    sqlite3_busy_timeout(_connection.get(), 2000);
    // The first statement reads the header: a file that is no database fails here, unwritten.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=NORMAL");
    Execute("PRAGMA foreign_keys=ON");
    Execute("CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, name TEXT NOT NULL)");
    Execute("CREATE TABLE IF NOT EXISTS devices(device TEXT PRIMARY KEY, "
            "player_id TEXT NOT NULL REFERENCES players(id))");
    Execute("CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, "
            "player_id TEXT NOT NULL REFERENCES players(id), score INTEGER NOT NULL, "
            "reached INTEGER NOT NULL, PRIMARY KEY(leaderboard, player_id))");
    Execute("CREATE INDEX IF NOT EXISTS scores_by_value ON scores(leaderboard, score DESC, reached)");

    // Sign-in writes after it reads, so it takes the write lock at once; loads only read.
    _begin = Prepare("BEGIN IMMEDIATE");
    _beginRead = Prepare("BEGIN");
    _commit = Prepare("COMMIT");
    _rollback = Prepare("ROLLBACK");
    _findDevice = Prepare("SELECT player_id FROM devices WHERE device = ?1");
    _insertPlayer = Prepare("INSERT INTO players(id, name) VALUES(?1, ?2)");
    _insertDevice = Prepare("INSERT INTO devices(device, player_id) VALUES(?1, ?2)");
    // Only a higher score replaces the kept one; `reached` orders equal scores by who got there first.
    _upsertScore = Prepare("INSERT INTO scores(leaderboard, player_id, score, reached) "
                           "VALUES(?1, ?2, ?3, (SELECT COALESCE(MAX(reached), 0) + 1 FROM scores)) "
                           "ON CONFLICT(leaderboard, player_id) DO UPDATE SET score = excluded.score, "
                           "reached = excluded.reached WHERE excluded.score > scores.score");
    _topScores = Prepare("SELECT s.player_id, s.score, "
                         "(SELECT COUNT(*) FROM scores AS higher WHERE higher.leaderboard = s.leaderboard "
                         "AND higher.score > s.score) + 1 "
                         "FROM scores AS s WHERE s.leaderboard = ?1 ORDER BY s.score DESC, s.reached ASC "
                         "LIMIT ?2");
    _ownScore = Prepare("SELECT s.score, "
                        "(SELECT COUNT(*) FROM scores AS higher WHERE higher.leaderboard = s.leaderboard "
                        "AND higher.score > s.score) + 1 "
                        "FROM scores AS s WHERE s.leaderboard = ?1 AND s.player_id = ?2");
    _profile = Prepare("SELECT id, name FROM players WHERE id = ?1");
}

LocalGamesService::Statement LocalGamesService::Prepare(const char* sql) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(_connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(prepared);
        Fail("cannot use the games database");
    }
    return Statement(prepared);
}

void LocalGamesService::Execute(const char* sql) {
    const Statement statement = Prepare(sql);
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW) {
        result = sqlite3_step(statement.get());
    }
    if (result != SQLITE_DONE) {
        Fail("cannot use the games database");
    }
}

void LocalGamesService::Fail(const std::string& what) {
    std::string reason = "unknown error";
    if (_connection) {
        reason = sqlite3_errmsg(_connection.get());
        if ((sqlite3_extended_errcode(_connection.get()) & 0xff) == SQLITE_NOTADB) {
            reason = "the file is not a SQLite database (it is left as it is)";
        }
    }
    throw std::runtime_error(_filePath.string() + ": " + what + ": " + reason);
}

void LocalGamesService::Post(std::function<void()> answer) { _mainThread->Post(std::move(answer)); }

std::string LocalGamesService::LoginName() {
    if (const passwd* entry = ::getpwuid(::geteuid());
        entry != nullptr && entry->pw_name != nullptr && entry->pw_name[0] != '\0') {
        return entry->pw_name;
    }
    if (const char* login = ::getlogin(); login != nullptr && login[0] != '\0') {
        return login;
    }
    return "Player";
}

void LocalGamesService::Initialize(const ClientConfiguration&) { _initialized = true; }

// There is one platform here, so activating it only records that the game chose it.
void LocalGamesService::Activate() { _active = true; }

void LocalGamesService::SetNotificationPosition(NotificationPosition position) {
    _notificationPosition = position;
}

bool LocalGamesService::IsAuthenticated() const { return _session->authenticated; }

void LocalGamesService::Authenticate(bool /*allowPrompt: a local player needs no prompt*/,
                                     std::function<void(SignInStatus)> onSignIn) {
    SignInStatus status = SignInStatus::Success;
    if (!_initialized) {
        status = SignInStatus::NotInitialized;
    } else if (_settings.offline) {
        status = SignInStatus::Offline;
    } else if (std::optional<std::string> player = SignInPlayer()) {
        _playerId = std::move(*player);
    } else {
        status = SignInStatus::InternalError;
    }
    Post([session = std::weak_ptr(_session), status, onSignIn = std::move(onSignIn)] {
        const std::shared_ptr<SessionState> live = session.lock();
        if (!live) {
            return;
        }
        // A failed attempt does not sign out a player who is signed in already.
        if (status == SignInStatus::Success) {
            live->authenticated = true;
        }
        if (onSignIn) {
            onSignIn(status);
        }
    });
}

// The device's player, made in the same transaction that looks for it, so two services opening
// one file at once never make two players for one device.
std::optional<std::string> LocalGamesService::SignInPlayer() {
    if (!_connection) {
        return std::nullopt;
    }
    if (!StepDone(_begin.get())) {
        _error = sqlite3_errmsg(_connection.get());
        return std::nullopt;
    }
    std::optional<std::string> player;
    {
        const engine::SqliteStatementUse use(_findDevice.get());
        engine::SqliteBindText(_findDevice.get(), 1, _settings.device);
        if (sqlite3_step(_findDevice.get()) == SQLITE_ROW) {
            player = ColumnText(_findDevice.get(), 0);
        }
    }
    bool ok = true;
    if (!player) {
        const std::string id = NewPlayerId();
        std::string name = _settings.displayName.value_or(LoginName());
        if (name.empty()) {
            name = "Player";
        }
        {
            const engine::SqliteStatementUse use(_insertPlayer.get());
            engine::SqliteBindText(_insertPlayer.get(), 1, id);
            engine::SqliteBindText(_insertPlayer.get(), 2, name);
            ok = sqlite3_step(_insertPlayer.get()) == SQLITE_DONE;
        }
        if (ok) {
            const engine::SqliteStatementUse use(_insertDevice.get());
            engine::SqliteBindText(_insertDevice.get(), 1, _settings.device);
            engine::SqliteBindText(_insertDevice.get(), 2, id);
            ok = sqlite3_step(_insertDevice.get()) == SQLITE_DONE;
        }
        player = id;
    }
    if (ok && StepDone(_commit.get())) {
        return player;
    }
    _error = sqlite3_errmsg(_connection.get());
    (void)StepDone(_rollback.get());
    return std::nullopt;
}

void LocalGamesService::ReportScore(int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> onReported) {
    const bool recorded = IsAuthenticated() && RecordScore(score, leaderboardId);
    Post([session = std::weak_ptr(_session), recorded, onReported = std::move(onReported)] {
        if (!session.expired() && onReported) {
            onReported(recorded);
        }
    });
}

bool LocalGamesService::RecordScore(int64_t score, const std::string& leaderboardId) {
    if (!_connection) {
        return false;
    }
    const engine::SqliteStatementUse use(_upsertScore.get());
    engine::SqliteBindText(_upsertScore.get(), 1, leaderboardId);
    engine::SqliteBindText(_upsertScore.get(), 2, _playerId);
    sqlite3_bind_int64(_upsertScore.get(), 3, score);
    if (sqlite3_step(_upsertScore.get()) != SQLITE_DONE) {
        _error = sqlite3_errmsg(_connection.get());
        return false;
    }
    return true;
}

void LocalGamesService::LoadScores(const std::string& leaderboardId, LeaderboardStart start, int32_t rowCount,
                                   LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                                   std::function<void(LeaderboardScoreData)> onLoaded) {
    LeaderboardScoreData data;
    data.leaderboardId = leaderboardId;
    // A local board has no friends list and no dates: only the public all-time top page exists.
    const bool pageExists =
        start == LeaderboardStart::TopScores && collection == LeaderboardCollection::Public &&
        timeSpan == LeaderboardTimeSpan::AllTime && rowCount > 0 && rowCount <= MaximumRowCount;
    if (IsAuthenticated() && pageExists) {
        data = ReadScores(leaderboardId, rowCount);
    }
    Post([session = std::weak_ptr(_session), data = std::move(data), onLoaded = std::move(onLoaded)] {
        if (!session.expired() && onLoaded) {
            onLoaded(data);
        }
    });
}

LeaderboardScoreData LocalGamesService::ReadScores(const std::string& leaderboardId, int32_t rowCount) {
    LeaderboardScoreData data;
    data.leaderboardId = leaderboardId;
    data.playerScore = {_playerId, 0, -1};
    if (!_connection || !StepDone(_beginRead.get())) {
        return data;
    }
    // Rows and own entry from one snapshot, so the own rank agrees with the rows.
    bool ok = true;
    {
        const engine::SqliteStatementUse use(_topScores.get());
        engine::SqliteBindText(_topScores.get(), 1, leaderboardId);
        sqlite3_bind_int(_topScores.get(), 2, rowCount);
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(_topScores.get())) == SQLITE_ROW) {
            data.scores.push_back({ColumnText(_topScores.get(), 0), sqlite3_column_int64(_topScores.get(), 1),
                                   sqlite3_column_int(_topScores.get(), 2)});
        }
        ok = result == SQLITE_DONE;
    }
    if (ok) {
        const engine::SqliteStatementUse use(_ownScore.get());
        engine::SqliteBindText(_ownScore.get(), 1, leaderboardId);
        engine::SqliteBindText(_ownScore.get(), 2, _playerId);
        const int result = sqlite3_step(_ownScore.get());
        if (result == SQLITE_ROW) {
            data.playerScore.value = sqlite3_column_int64(_ownScore.get(), 0);
            data.playerScore.rank = sqlite3_column_int(_ownScore.get(), 1);
        }
        ok = result == SQLITE_ROW || result == SQLITE_DONE;
    }
    ok = StepDone(_commit.get()) && ok;
    if (!ok) {
        _error = sqlite3_errmsg(_connection.get());
        (void)StepDone(_rollback.get());
        data.scores.clear();
        return data;
    }
    data.valid = true;
    return data;
}

void LocalGamesService::LoadUsers(std::vector<std::string> userIds,
                                  std::function<void(std::vector<UserProfile>)> onLoaded) {
    std::vector<UserProfile> profiles;
    if (IsAuthenticated()) {
        profiles = ReadProfiles(userIds);
    }
    Post([session = std::weak_ptr(_session), profiles = std::move(profiles), onLoaded = std::move(onLoaded)] {
        if (!session.expired() && onLoaded) {
            onLoaded(profiles);
        }
    });
}

std::vector<UserProfile> LocalGamesService::ReadProfiles(const std::vector<std::string>& userIds) {
    std::vector<UserProfile> profiles;
    if (!_connection) {
        return profiles;
    }
    for (const std::string& id : userIds) {
        const engine::SqliteStatementUse use(_profile.get());
        engine::SqliteBindText(_profile.get(), 1, id);
        if (sqlite3_step(_profile.get()) == SQLITE_ROW) {
            profiles.push_back({ColumnText(_profile.get(), 0), ColumnText(_profile.get(), 1)});
        }
    }
    return profiles;
}

} // namespace sdk::games

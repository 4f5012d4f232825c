// The local games service: one SQLite file, prepared statements, answers through the main-thread queue.
#include "sdk/games/LocalGamesService.h"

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

} // namespace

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
        for (engine::SqliteStatement* statement :
             {&_begin, &_beginRead, &_commit, &_rollback, &_findDevice, &_insertPlayer, &_insertDevice,
              &_upsertScore, &_topScores, &_ownScore, &_profile}) {
            *statement = engine::SqliteStatement();
        }
        _database.reset();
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
    // BusyTimeoutMilliseconds: 2 s for another program's lock (a second running game).
    constexpr int BusyTimeoutMilliseconds = 2000;
    engine::SqliteDatabase& database =
        _database.emplace(_filePath, "games database", BusyTimeoutMilliseconds);
    // The first statement reads the header: a file that is no database fails here, unwritten.
    database.Execute("PRAGMA journal_mode=WAL");
    database.Execute("PRAGMA synchronous=NORMAL");
    database.Execute("PRAGMA foreign_keys=ON");
    database.Execute("CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, name TEXT NOT NULL)");
    database.Execute("CREATE TABLE IF NOT EXISTS devices(device TEXT PRIMARY KEY, "
                     "player_id TEXT NOT NULL REFERENCES players(id))");
    database.Execute("CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, "
                     "player_id TEXT NOT NULL REFERENCES players(id), score INTEGER NOT NULL, "
                     "reached INTEGER NOT NULL, PRIMARY KEY(leaderboard, player_id))");
    database.Execute(
        "CREATE INDEX IF NOT EXISTS scores_by_value ON scores(leaderboard, score DESC, reached)");

    // Sign-in writes after it reads, so it takes the write lock at once; loads only read.
    _begin = database.Prepare("BEGIN IMMEDIATE");
    _beginRead = database.Prepare("BEGIN");
    _commit = database.Prepare("COMMIT");
    _rollback = database.Prepare("ROLLBACK");
    _findDevice = database.Prepare("SELECT player_id FROM devices WHERE device = ?1");
    _insertPlayer = database.Prepare("INSERT INTO players(id, name) VALUES(?1, ?2)");
    _insertDevice = database.Prepare("INSERT INTO devices(device, player_id) VALUES(?1, ?2)");
    // Only a higher score replaces the kept one; `reached` orders equal scores by who got there first.
    _upsertScore =
        database.Prepare("INSERT INTO scores(leaderboard, player_id, score, reached) "
                         "VALUES(?1, ?2, ?3, (SELECT COALESCE(MAX(reached), 0) + 1 FROM scores)) "
                         "ON CONFLICT(leaderboard, player_id) DO UPDATE SET score = excluded.score, "
                         "reached = excluded.reached WHERE excluded.score > scores.score");
    _topScores =
        database.Prepare("SELECT s.player_id, s.score, "
                         "(SELECT COUNT(*) FROM scores AS higher WHERE higher.leaderboard = s.leaderboard "
                         "AND higher.score > s.score) + 1 "
                         "FROM scores AS s WHERE s.leaderboard = ?1 ORDER BY s.score DESC, s.reached ASC "
                         "LIMIT ?2");
    _ownScore =
        database.Prepare("SELECT s.score, "
                         "(SELECT COUNT(*) FROM scores AS higher WHERE higher.leaderboard = s.leaderboard "
                         "AND higher.score > s.score) + 1 "
                         "FROM scores AS s WHERE s.leaderboard = ?1 AND s.player_id = ?2");
    _profile = database.Prepare("SELECT id, name FROM players WHERE id = ?1");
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
    if (!_database) {
        return std::nullopt;
    }
    if (!_begin.Run()) {
        _error = _database->Message();
        return std::nullopt;
    }
    std::optional<std::string> player;
    {
        const engine::SqliteStatementUse use(_findDevice);
        _findDevice.BindText(1, _settings.device);
        if (_findDevice.Step() == engine::SqliteStep::Row) {
            player = _findDevice.ColumnText(0);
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
            const engine::SqliteStatementUse use(_insertPlayer);
            _insertPlayer.BindText(1, id);
            _insertPlayer.BindText(2, name);
            ok = _insertPlayer.Step() == engine::SqliteStep::Done;
        }
        if (ok) {
            const engine::SqliteStatementUse use(_insertDevice);
            _insertDevice.BindText(1, _settings.device);
            _insertDevice.BindText(2, id);
            ok = _insertDevice.Step() == engine::SqliteStep::Done;
        }
        player = id;
    }
    if (ok && _commit.Run()) {
        return player;
    }
    _error = _database->Message();
    (void)_rollback.Run();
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
    if (!_database) {
        return false;
    }
    const engine::SqliteStatementUse use(_upsertScore);
    _upsertScore.BindText(1, leaderboardId);
    _upsertScore.BindText(2, _playerId);
    _upsertScore.BindInteger(3, score);
    if (_upsertScore.Step() != engine::SqliteStep::Done) {
        _error = _database->Message();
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
    if (!_database || !_beginRead.Run()) {
        return data;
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
        ok = result != engine::SqliteStep::Failed;
    }
    ok = _commit.Run() && ok;
    if (!ok) {
        _error = _database->Message();
        (void)_rollback.Run();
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
    if (!_database) {
        return profiles;
    }
    for (const std::string& id : userIds) {
        const engine::SqliteStatementUse use(_profile);
        _profile.BindText(1, id);
        if (_profile.Step() == engine::SqliteStep::Row) {
            profiles.push_back({_profile.ColumnText(0), _profile.ColumnText(1)});
        }
    }
    return profiles;
}

} // namespace sdk::games

// A games service kept on this machine: players, best scores and ranks in one SQLite file.
#pragma once

#include "sdk/games/GamesService.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/SqliteStatement.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace sdk::games {

struct LocalGamesServiceSettings {
    // Every sign-in fails with Offline, so the signed-out game can be played.
    bool offline = false;
    // Which device's player this service signs in; players of other devices in the same file
    // appear on its leaderboards as other players.
    std::string device = "this-device";
    // The display name given to the device's player when it is first made; without one, the
    // login name of the user running the game (or "Player").
    std::optional<std::string> displayName;
};

// File games.sqlite3 in the data directory: players(id, name), devices(device, player_id),
// scores(leaderboard, player_id, score, reached). Every query is a prepared statement. Ranks are
// standard competition ranks (1, 2, 2, 4); equal scores list the one reached first first.
// Main thread only; answers are posted to the main-thread queue given.
class LocalGamesService final : public GamesService {
public:
    static constexpr const char* FileName = "games.sqlite3";
    // The most rows one page may ask for.
    static constexpr int32_t MaximumRowCount = 100;

    // Opens (or creates) dataDirectory/games.sqlite3. Never throws for a file that cannot be
    // used: the service then only fails its sign-ins (InternalError) and GetError says why; an
    // existing file that is no database is left as it is. Throws std::invalid_argument for a
    // null queue.
    LocalGamesService(const std::filesystem::path& dataDirectory,
                      std::shared_ptr<engine::MainThreadQueue> mainThread,
                      LocalGamesServiceSettings settings = {});
    ~LocalGamesService() override;
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;

    void Initialize(const ClientConfiguration& configuration) override;
    void Activate() override;
    void Authenticate(bool allowPrompt, std::function<void(SignInStatus)> onSignIn) override;
    [[nodiscard]] bool IsAuthenticated() const override;
    void SetNotificationPosition(NotificationPosition position) override;
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> onReported) override;
    void LoadScores(const std::string& leaderboardId, LeaderboardStart start, int32_t rowCount,
                    LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                    std::function<void(LeaderboardScoreData)> onLoaded) override;
    void LoadUsers(std::vector<std::string> userIds,
                   std::function<void(std::vector<UserProfile>)> onLoaded) override;

    [[nodiscard]] bool IsActive() const { return _active; }
    [[nodiscard]] NotificationPosition GetNotificationPosition() const { return _notificationPosition; }
    // Empty while the file is usable; else what went wrong with it last.
    [[nodiscard]] const std::string& GetError() const { return _error; }
    [[nodiscard]] const std::filesystem::path& FilePath() const { return _filePath; }
    // The login name of the user running the game; "Player" when it cannot be read or is empty.
    [[nodiscard]] static std::string LoginName();

private:
    // What a posted answer needs of the service; answers hold it weakly.
    struct SessionState {
        bool authenticated = false;
    };

    void Open(const std::filesystem::path& dataDirectory);
    [[nodiscard]] std::optional<std::string> SignInPlayer();
    [[nodiscard]] bool RecordScore(int64_t score, const std::string& leaderboardId);
    [[nodiscard]] LeaderboardScoreData ReadScores(const std::string& leaderboardId, int32_t rowCount);
    [[nodiscard]] std::vector<UserProfile> ReadProfiles(const std::vector<std::string>& userIds);
    void Post(std::function<void()> answer);

    std::shared_ptr<engine::MainThreadQueue> _mainThread;
    LocalGamesServiceSettings _settings;
    std::filesystem::path _filePath;
    std::string _error;
    bool _initialized = false;
    bool _active = false;
    NotificationPosition _notificationPosition = NotificationPosition::Top;
    std::shared_ptr<SessionState> _session = std::make_shared<SessionState>();
    std::string _playerId; // set by a successful sign-in

    // None once the file proved unusable. Declared before the statements, so that it is closed
    // after them.
    std::optional<engine::SqliteDatabase> _database;
    engine::SqliteStatement _begin;
    engine::SqliteStatement _beginRead;
    engine::SqliteStatement _commit;
    engine::SqliteStatement _rollback;
    engine::SqliteStatement _findDevice;
    engine::SqliteStatement _insertPlayer;
    engine::SqliteStatement _insertDevice;
    engine::SqliteStatement _upsertScore;
    engine::SqliteStatement _topScores;
    engine::SqliteStatement _ownScore;
    engine::SqliteStatement _profile;
};

} // namespace sdk::games

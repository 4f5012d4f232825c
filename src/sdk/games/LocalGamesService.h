// A games service kept on this machine: players, best scores and ranks in one SQLite file, worked on
// by a thread of its own.
#pragma once

#include "sdk/games/GamesService.h"
#include "sdk/games/GamesWorker.h"
#include "sdk/games/LocalGamesFile.h"

#include "engine/base/MainThreadQueue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk::games {

struct LocalGamesServiceSettings {
    // DefaultBusyTimeoutMilliseconds: 2 s for another program's lock (a second running game). The
    // worker waits, never a frame.
    static constexpr int DefaultBusyTimeoutMilliseconds = 2000;

    // Every sign-in fails with Offline, so the signed-out game can be played; the file is not
    // opened at all.
    bool offline = false;
    // Which device's player this service signs in; players of other devices in the same file
    // appear on its leaderboards as other players.
    std::string device = "this-device";
    // The name given to the device's player when it is first made, until the game names them
    // with SetPlayerName; without one, "Player".
    std::optional<std::string> displayName;
    // How long a statement waits for another program's lock before it fails.
    int busyTimeoutMilliseconds = DefaultBusyTimeoutMilliseconds;
    // Where the file's faults go, one line each without its line end, called on the service's
    // worker thread; without one they are written to stderr.
    std::function<void(const std::string& line)> reportFault = {};
};

// File games.sqlite3 in the data directory (LocalGamesFile says what it holds). The calls are
// made on the main thread and never touch the file: each request is a task for the service's
// worker thread, in the order asked, and its answer is posted to the main-thread queue given, so
// it arrives in a frame after the worker is done. A file that cannot be used (damaged, another
// program's, a folder in its place, read-only, its folder unwritable) is one line to the fault
// reporter and is left as it is; the game plays on signed out, sign-ins answering InternalError.
// A write that fails later (a lock held past the timeout, a full disk) is one line too, and its
// answer says it failed.
//
// Destruction lets the worker finish what was asked, without waiting for another program's lock
// any more (a statement waiting gives up, the rest try once), and joins it: every score is stored
// whole or not at all; answers not yet handed over are dropped.
class LocalGamesService final : public GamesService {
public:
    static constexpr const char* FileName = LocalGamesFile::FileName;
    // The most rows one page may ask for.
    static constexpr int32_t MaximumRowCount = 100;
    // The name of a new player when the settings give none.
    static constexpr const char* DefaultPlayerName = "Player";

    // Starts the worker, which opens (or creates) dataDirectory/games.sqlite3 unless offline.
    // Throws std::invalid_argument for a null queue.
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
    void SetPlayerName(const std::string& name, std::function<void(bool)> onSet) override;
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> onReported) override;
    void StoreGameRecord(const std::string& record, std::function<void(bool)> onStored) override;
    void LoadScores(const std::string& leaderboardId, LeaderboardStart start, int32_t rowCount,
                    LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                    std::function<void(LeaderboardScoreData)> onLoaded) override;
    void LoadUsers(std::vector<std::string> userIds,
                   std::function<void(std::vector<UserProfile>)> onLoaded) override;

    [[nodiscard]] bool IsActive() const { return _active; }
    [[nodiscard]] NotificationPosition GetNotificationPosition() const { return _notificationPosition; }
    // Empty while the file works; else the line of its last fault, as far as the worker has got.
    [[nodiscard]] std::string GetError() const;
    [[nodiscard]] const std::filesystem::path& FilePath() const { return _file->Path(); }
    // Blocks until the worker has done everything asked so far; the answers are then in the
    // main-thread queue, for the next frame. For tests and tools: the game never waits.
    void WaitForIdle();

private:
    // What a posted answer needs of the service; answers hold it weakly.
    struct SessionState {
        bool authenticated = false;
    };

    // Runs `work` on the worker and hands what it returns to `onAnswer` on the main thread,
    // unless the service is gone by then.
    template <class Result, class Work>
    void OnWorker(Work work, std::function<void(Result)> onAnswer);
    // Hands `result` to `onAnswer` in the next frame, without the worker.
    template <class Result>
    void AnswerNow(Result result, std::function<void(Result)> onAnswer);

    std::shared_ptr<engine::MainThreadQueue> _mainThread;
    LocalGamesServiceSettings _settings;
    bool _initialized = false;
    bool _active = false;
    NotificationPosition _notificationPosition = NotificationPosition::Top;
    std::shared_ptr<SessionState> _session = std::make_shared<SessionState>();

    std::unique_ptr<LocalGamesFile> _file; // the worker's alone, once the worker runs
    std::unique_ptr<GamesWorker> _worker;  // last: it finishes and joins before the file closes
};

} // namespace sdk::games

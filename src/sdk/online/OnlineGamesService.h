// A games service that speaks to glowtile-server: sign-in, a pool of ranked runs, an outbox of
// posts that survives restarts, and the last page of each window for the offline state.
#pragma once

#include "sdk/games/GamesService.h"
#include "sdk/online/LeaderboardClient.h"
#include "sdk/online/OnlineGamesFile.h"

#include "engine/base/MainThreadQueue.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace sdk::online {

// Who the server knows this player as. The token is a secret: never printed, logged or put in a
// fault line.
struct Credentials {
    std::string playerId;
    std::string token;
};

struct OnlineGamesServiceSettings {
    // The server, "http://127.0.0.1:8765" (plain HTTP only). An https URL or anything else that is
    // not http://HOST[:PORT] is one fault line, and the service stays signed out.
    std::string url;
    // The name a newly registered player is shown under; without one, "Player".
    std::optional<std::string> displayName;
    // The credentials kept from an earlier run (the app keeps them in its settings store), read on
    // the worker; none (or no function) makes the worker register a new player.
    std::function<std::optional<Credentials>()> loadCredentials;
    // Keeps new credentials; called on the worker. False: the player is signed in for this run only.
    std::function<bool(const Credentials&)> saveCredentials;
    // One line each, without its line end, on the worker thread; without one, stderr.
    std::function<void(const std::string& line)> reportFault;
    // Unused runs kept at hand, so that games started offline are ranked too.
    int runPoolSize = 3;
    std::chrono::milliseconds connectTimeout{2000}, readTimeout{5000};
    // A failed request or post is tried again after firstRetry, then twice as long each time, up to
    // longestRetry (or after the server's Retry-After, when longer).
    std::chrono::milliseconds firstRetry{1000}, longestRetry{300000};
};

// Counts since the service started, for tools and tests.
struct OnlineStats {
    int64_t postsSent = 0;     // POST /v1/games requests sent
    int64_t postsAccepted = 0; // answered 200
    int64_t postsRetried = 0;  // failed for now (no answer, 5xx, 429) and kept
    int64_t postsDropped = 0;  // refused (4xx) and dropped
};

// The calls are made on the main thread and none touches the network or the file: each is a
// task for the service's worker thread, and its answer is posted to the main-thread queue, as
// LocalGamesService does. Between tasks the worker keeps the service's own errands: registering
// (until it succeeds), checking the kept token once, filling the pool of runs, sending the
// outbox and a rename that could not be sent, each retried with back-off when the server cannot
// be reached. games.sqlite3 in the data directory holds the records (as the local service keeps
// them), the runs, the outbox and the last pages (OnlineGamesFile).
//
// Faults (the URL, the file, the server unreachable, silent, speaking something else, refusing a
// post, forgetting the player) are one line each to reportFault, a network line not said again
// until a request has succeeded in between. The game plays on through every one of them.
//
// Destruction aborts the request in flight, lets the worker finish the local writes asked for
// (records, runs taken) without the network, and joins it; answers not yet handed over are dropped.
class OnlineGamesService final : public games::GamesService {
public:
    static constexpr const char* DefaultPlayerName = "Player";
    // The most rows one page may ask for (the server's limit too).
    static constexpr int32_t MaximumRowCount = 100;

    // Starts the worker, which opens dataDirectory/games.sqlite3. Throws std::invalid_argument for
    // a null queue.
    OnlineGamesService(const std::filesystem::path& dataDirectory,
                       std::shared_ptr<engine::MainThreadQueue> mainThread,
                       OnlineGamesServiceSettings settings);
    ~OnlineGamesService() override;
    OnlineGamesService(const OnlineGamesService&) = delete;
    OnlineGamesService& operator=(const OnlineGamesService&) = delete;

    void Initialize(const games::ClientConfiguration& configuration) override;
    void Activate() override;
    // Kept credentials: Success at once (online or not). None: the worker registers the player,
    // answering Success, or Offline when the server cannot be reached; it then goes on trying in
    // the background, and IsAuthenticated turns true once it has registered.
    void Authenticate(bool allowPrompt, std::function<void(games::SignInStatus)> onSignIn) override;
    [[nodiscard]] bool IsAuthenticated() const override;
    void SetNotificationPosition(games::NotificationPosition position) override;
    // onSet receives true when the server took the name, or when it could not be reached and the
    // name is kept to be sent once it can (while this service runs); false when signed out or
    // when the server refused the name (too long, control characters).
    void SetPlayerName(const std::string& name, std::function<void(bool)> onSet) override;
    // Always false: the online board ranks only games it can replay (StoreGameRecord), never a
    // bare score.
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> onReported) override;
    // Keeps the record, and when its "gameSeed" is a taken run's seed, the post of it, in one
    // transaction; the worker then sends the outbox, oldest first.
    void StoreGameRecord(const std::string& record, std::function<void(bool)> onStored) override;
    // The public top page of a window (all time, this week, today, in UTC). When the server cannot
    // give it, the last page fetched for that window, offline and with its time; none kept: not valid.
    void LoadScores(const std::string& leaderboardId, games::LeaderboardStart start, int32_t rowCount,
                    games::LeaderboardCollection collection, games::LeaderboardTimeSpan timeSpan,
                    std::function<void(games::LeaderboardScoreData)> onLoaded) override;
    // The names the pages fetched so far (and kept) gave, in the order asked; unknown ids left out.
    void LoadUsers(std::vector<std::string> userIds,
                   std::function<void(std::vector<games::UserProfile>)> onLoaded) override;
    // The oldest unused run's seed, marked taken at once here (the worker writes it to the file and
    // fetches a replacement); nullopt when the pool is empty or signed out.
    [[nodiscard]] std::optional<uint64_t> TakeRankedGameSeed() override;
    // Whether a taken run has this seed (until its game is posted or the run expires).
    [[nodiscard]] bool RanksGameSeed(uint64_t gameSeed) const override;

    [[nodiscard]] bool IsActive() const { return _active; }
    [[nodiscard]] games::NotificationPosition GetNotificationPosition() const {
        return _notificationPosition;
    }

    // Blocks until the worker has run every task asked so far and the errand under way (if any)
    // has ended; the answers are then in the main-thread queue. Tests and tools only.
    void WaitForIdle();
    // Blocks until `count` unused runs are at hand, or the timeout. The pool's mirror is updated by
    // the worker itself, under a lock, so the caller need pump no frame: TakeRankedGameSeed reads it.
    bool WaitForRuns(int count, std::chrono::milliseconds timeout);
    // Blocks until the file is read and the outbox is empty, or the timeout.
    bool WaitForOutboxEmpty(std::chrono::milliseconds timeout);
    // Posts waiting, as far as the worker has got (0 until it has read the file).
    [[nodiscard]] int64_t OutboxSize() const;
    [[nodiscard]] OnlineStats Stats() const;

private:
    struct SessionState {
        bool authenticated = false;
    };
    using Clock = std::chrono::steady_clock;

    void Run();
    // Worker: the errands due now; returns when the next one falls due.
    Clock::time_point Errands();
    void OpenOnWorker();
    // Worker: registers a new player; false when the server could not be reached or refused.
    bool Register(const char* why);
    // Worker: a request with the player's token ("{id}" in the path is the player's id); a 401
    // registers a new player and sends it once more, for them.
    LeaderboardReply Authorized(const std::string& method, const std::string& path,
                                const std::optional<nlohmann::json>& body, bool* sentTwice = nullptr);
    bool FillPool();
    bool SendFirstPost();
    bool SendName();
    bool CheckToken();
    // Worker: the network fault line, once until a request succeeds.
    void NetworkFault(const LeaderboardReply& reply);
    void NetworkWorked();
    void Fault(const std::string& line);
    [[nodiscard]] std::chrono::milliseconds Backoff(int64_t attempts, int64_t retryAfter) const;
    void Post(std::function<void()> task);
    void Wake();
    games::LeaderboardScoreData Scores(const std::string& leaderboardId, const std::string& window,
                                       int32_t rowCount);
    void LearnNames(const nlohmann::json& page);
    void SetSignedIn();

    template <class Result, class Work>
    void OnWorker(Work work, std::function<void(Result)> onAnswer);
    template <class Result>
    void AnswerNow(Result result, std::function<void(Result)> onAnswer);

    std::filesystem::path _directory;
    std::shared_ptr<engine::MainThreadQueue> _mainThread;
    OnlineGamesServiceSettings _settings;
    std::string _url; // the settings' URL, control characters escaped, for fault lines
    bool _initialized = false;
    bool _active = false;
    games::NotificationPosition _notificationPosition = games::NotificationPosition::Top;
    std::shared_ptr<SessionState> _session = std::make_shared<SessionState>();

    // The worker's alone.
    std::unique_ptr<OnlineGamesFile> _file;
    std::optional<Credentials> _credentials;
    std::string _lastNetworkFault;
    std::optional<std::string> _pendingName;
    std::unordered_map<std::string, std::string> _names;
    bool _tokenChecked = false;
    bool _nameRefused = false; // registration refused the name: register as DefaultPlayerName
    int64_t _registerAttempts = 0, _runAttempts = 0, _nameAttempts = 0;
    Clock::time_point _registerDue{}, _runsDue{}, _postDue{}, _nameDue{};

    // Shared with the main thread and the destroying thread.
    std::unique_ptr<LeaderboardClient> _client; // none for a URL that is not http://HOST[:PORT]
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::function<void()>> _tasks;
    uint64_t _posted = 0, _finished = 0;
    bool _busy = false; // the worker is running a task or an errand
    bool _stopping = false;
    bool _signInWanted = false; // Authenticate was asked: the errands may run
    bool _signedIn = false;     // credentials in hand, after a sign-in was asked
    bool _fileRead = false;
    bool _workerDone = false;
    std::vector<PooledRun> _runs; // the pool's mirror, oldest first
    int64_t _outboxSize = 0;
    OnlineStats _stats;
    std::thread _thread; // last: started once everything above exists
};

} // namespace sdk::online

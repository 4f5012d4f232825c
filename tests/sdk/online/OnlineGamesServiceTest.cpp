// The online games service against the real leaderboard server over loopback HTTP, over a real
// redis-server the suite starts; and against servers that fail: down, silent, speaking HTML,
// refusing a game, forgetting the player. Games are played by the rules with the advisor's moves
// from the seeds of the runs the server issued.
//
// [SECTION] the fixture
// [SECTION] players, posts and pages
// [SECTION] a server that is down, silent or something else
// [SECTION] refusals and a forgotten player
#include "sdk/online/OnlineGamesService.h"

#include "sdk/games/FaultLines.h"

#include "engine/storage/SqliteDatabase.h"
#include "records/RecordFile.h"
#include "redis/Client.h"
#include "server/LeaderboardServer.h"
#include "support/TemporaryDirectory.h"
#include "support/WholeGame.h"
#include "support/redis/RedisProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using sdk::games::LeaderboardCollection;
using sdk::games::LeaderboardScore;
using sdk::games::LeaderboardScoreData;
using sdk::games::LeaderboardStart;
using sdk::games::LeaderboardTimeSpan;
using sdk::games::SignInStatus;
using sdk::games::UserProfile;
using sdk::online::Credentials;
using sdk::online::OnlineGamesService;
using sdk::online::OnlineGamesServiceSettings;

// [SECTION] the fixture
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
// The one board the tests load and report to; `Load` and the bare-score check both pass it.
constexpr const char* Board = "high-score";
// A game posted a moment ago counts in all three spans, so the first test can hold one expected
// page against each of them.
constexpr LeaderboardTimeSpan Windows[] = {LeaderboardTimeSpan::AllTime, LeaderboardTimeSpan::Weekly,
                                           LeaderboardTimeSpan::Daily};

// Noon (UTC) today, for the server's clock: far from the turn of a day or a week.
std::chrono::system_clock::time_point NoonToday() {
    // The floor drops the time of day, and as `system_clock` counts in UTC the result is UTC
    // midnight; twelve hours more is noon. Both 03:10 and 17:42 give 12:00 of the same day, so the
    // server's time stands still within a day while its date stays right.
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) + std::chrono::hours(12);
}

// Whole seconds of the real clock, not of `NoonToday`: it is compared with the `fetchedAt` that
// the service puts on a page. Fractions are cut off, so a page fetched within the same second has
// an equal time, and the check has to be "at least".
int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The settings store's part: the credentials the app would keep, and how often it was given new ones.
class KeptCredentials {
public:
    // The returned function holds a pointer to this box, so the box must outlive the service that
    // is given it. An empty optional means that no player has registered yet. The lock allows the
    // call to come from a thread other than the test's.
    std::function<std::optional<Credentials>()> Loader() {
        return [this]() -> std::optional<Credentials> {
            const std::lock_guard lock(_mutex);
            return _kept;
        };
    }
    // Replaces what was kept and counts the call; the answer is always true, so saving never fails
    // in these tests. Since the service saves when it has registered a player, the count tells a
    // registration from a sign-in with kept credentials.
    std::function<bool(const Credentials&)> Saver() {
        return [this](const Credentials& credentials) {
            const std::lock_guard lock(_mutex);
            _kept = credentials;
            ++_saves;
            return true;
        };
    }
    // Puts credentials in without counting, so that `Saves` stays the number of times the service
    // itself saved.
    void Set(const Credentials& credentials) {
        const std::lock_guard lock(_mutex);
        _kept = credentials;
    }
    // Gives a copy taken under the lock; a later save does not change what the caller holds.
    [[nodiscard]] std::optional<Credentials> Kept() const {
        const std::lock_guard lock(_mutex);
        return _kept;
    }
    [[nodiscard]] int Saves() const {
        const std::lock_guard lock(_mutex);
        return _saves;
    }

private:
    mutable std::mutex _mutex;
    std::optional<Credentials> _kept;
    int _saves = 0;
};

// A loopback socket that takes every connection and answers nothing, for up to 10 s.
class SilentServer {
public:
    // The zeroed address leaves the port at 0, which has the system choose a free one;
    // `getsockname` then reads back which. The socket listens before the constructor returns, so a
    // client can connect to `Port()` at once, even before the thread has run.
    SilentServer() : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_socket, 16) != 0 ||
            ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on a loopback socket");
        }
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] {
            // The limit ends the thread even if nobody stops it. The held connections are closed
            // at that point, so a client must have given up before then for the server to count as
            // silent.
            const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
            while (!_stop.load() && Clock::now() < end) {
                pollfd waiting{_socket, POLLIN, 0};
                // Waiting at most 20 ms at a time lets the loop notice `_stop`; a bare `accept`
                // would block until another client came, and the destructor's join with it.
                if (::poll(&waiting, 1, 20) == 1) {
                    const int connection = ::accept(_socket, nullptr, nullptr);
                    if (connection >= 0) {
                        // Held open and never read. Closing it here would show the client an ended
                        // connection, which is a different failure from silence.
                        _connections.push_back(connection);
                    }
                }
            }
            for (const int connection : _connections) {
                ::close(connection);
            }
        });
    }
    ~SilentServer() {
        // The order matters: the flag ends the loop, the join waits for the thread to close its
        // connections, and only then is the listening socket closed. Closed earlier, its number
        // could be reused while the thread still polls it.
        _stop.store(true);
        _thread.join();
        ::close(_socket);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    [[nodiscard]] int Port() const { return _port; }

private:
    int _socket = -1;
    int _port = 0;
    // Written by the destructor and read by the listening thread, hence atomic.
    std::atomic<bool> _stop = false;
    std::vector<int> _connections; // the listening thread's
    std::thread _thread;
};

// One redis-server for the suite, emptied before each test; each test starts its own server.
class OnlineGamesServiceTest : public testing::Test {
protected:
    // Where redis-server is not installed `_redis` stays null, and `SetUp` takes that as the sign
    // to skip each test instead of failing it.
    static void SetUpTestSuite() {
        if (redis_test::RedisServerInstalled()) {
            _redis = std::make_unique<redis_test::RedisSingle>();
        }
    }
    static void TearDownTestSuite() { _redis.reset(); }
    void SetUp() override {
        if (!_redis) {
            GTEST_SKIP() << redis_test::RedisMissing;
        }
        // A connection of the test's own. The flush removes the players, runs and scores of the
        // test before, so expected pages can list exact rows and ranks.
        redis::Client admin({_redis->Address()});
        ASSERT_EQ(admin.Command({"FLUSHALL"}).text, "OK");
    }
    // Runs after the test body, when the services, which are locals there, have been closed and
    // can add no more lines. A box that holds no credentials has no token to look for.
    void TearDown() override {
        // No line ever carries a token.
        for (const KeptCredentials* box : {&ann, &bob}) {
            if (const std::optional<Credentials> kept = box->Kept()) {
                for (const std::string& line : faults.Lines()) {
                    EXPECT_EQ(line.find(kept->token), std::string::npos) << line;
                }
            }
        }
    }

    // Starts the leaderboard on `port` (0: a free one); a port just freed may take a moment.
    static std::unique_ptr<server::LeaderboardServer> StartServer(int port = 0) {
        server::ServerOptions options;
        options.port = port;
        options.threads = 4;
        options.store.seeds = {_redis->Address()};
        options.store.addressLimit = 100000;
        options.store.playerLimit = 100000;
        options.store.runsPerDay = 100;
        // With the real clock, a test running over midnight could post a game on one day and load
        // the daily page on the next, and find it empty.
        options.clock = NoonToday;
        // Fifty tries 20 ms apart give a freed port about a second to become available. Each try
        // makes a new server object, and one that failed to start is destroyed at the end of its
        // turn.
        for (int attempt = 0; attempt < 50; ++attempt) {
            auto started = std::make_unique<server::LeaderboardServer>(options);
            if (started->Start() > 0) {
                return started;
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and null returned; callers stop on it with `ASSERT_NE`.
        ADD_FAILURE() << "the leaderboard cannot listen on port " << port;
        return nullptr;
    }
    static std::string Url(int port) { return "http://127.0.0.1:" + std::to_string(port); }

    // Opens a service on a folder and a credentials box. Opening the same pair a second time, once
    // the first service is gone, is how the tests restart the app: the folder carries the database
    // over, the box the player. All services of a test share one queue and one list of faults, so
    // fault counts add up across restarts.
    std::unique_ptr<OnlineGamesService> Open(const std::filesystem::path& directory, const std::string& url,
                                             KeptCredentials& credentials, const std::string& name = "Ann",
                                             milliseconds readTimeout = milliseconds(3000)) {
        OnlineGamesServiceSettings settings;
        settings.url = url;
        settings.displayName = name;
        settings.loadCredentials = credentials.Loader();
        settings.saveCredentials = credentials.Saver();
        settings.reportFault = faults.Reporter();
        // `WaitForRuns(2)` in the tests below relies on this size: it waits for a full pool.
        settings.runPoolSize = 2;
        settings.connectTimeout = milliseconds(1000);
        settings.readTimeout = readTimeout;
        // Pauses between 20 and 200 ms let a test see several retries in well under a second.
        settings.firstRetry = milliseconds(20);
        settings.longestRetry = milliseconds(200);
        return std::make_unique<OnlineGamesService>(directory, queue, std::move(settings));
    }

    // Lets the worker finish, then runs the main thread's queue, until the answer is in; asserts
    // it came later, not inside the call.
    template <class T>
    T Await(OnlineGamesService& service, std::optional<T>& answer) {
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        // `WaitForIdle` lets the worker finish and queue its answer; `Drain` runs the callback on
        // this thread, and that fills `answer`. Repeating the pair covers an answer that needs
        // another turn of the worker, and the bound keeps a lost answer from hanging the test.
        for (int frame = 0; frame < 3 && !answer.has_value(); ++frame) {
            service.WaitForIdle();
            queue->Drain();
        }
        EXPECT_TRUE(answer.has_value()) << "no answer once the worker was done";
        // After a failure the default value is returned, so the caller goes on without reading an
        // empty optional.
        return answer.value_or(T{});
    }
    // Brings a freshly opened service to its sign-in answer. Success needs a player, either kept
    // in the box or registered now; with neither the answer is `Offline`. A kept player gets
    // Success even when the server is down.
    SignInStatus SignIn(OnlineGamesService& service) {
        service.Initialize(sdk::games::ClientConfiguration::Default());
        service.Activate();
        std::optional<SignInStatus> status;
        service.Authenticate(true, [&](SignInStatus s) { status = s; });
        return Await(service, status);
    }
    // Loads the top ten of the public board. The result may be a page just fetched, an earlier one
    // marked `offline`, or one that is not `valid` when there is nothing to show.
    LeaderboardScoreData Load(OnlineGamesService& service,
                              LeaderboardTimeSpan window = LeaderboardTimeSpan::AllTime) {
        std::optional<LeaderboardScoreData> page;
        service.LoadScores(Board, LeaderboardStart::TopScores, 10, LeaderboardCollection::Public, window,
                           [&](LeaderboardScoreData data) { page = std::move(data); });
        return Await(service, page);
    }
    // True means the record is stored on this machine, not that the server has it: tests with a
    // dead server get true as well. To learn the fate of the post, wait for the outbox and read
    // the counters.
    bool Store(OnlineGamesService& service, const std::string& record) {
        std::optional<bool> stored;
        service.StoreGameRecord(record, [&](bool ok) { stored = ok; });
        return Await(service, stored);
    }
    // A game played on the next ranked seed and stored; its record (JSON text).
    std::string PlayRanked(OnlineGamesService& service) {
        // The worker fetches runs in the background, so the pool may still be empty just after
        // sign-in.
        EXPECT_TRUE(service.WaitForRuns(1, std::chrono::seconds(5)));
        const std::optional<uint64_t> seed = service.TakeRankedGameSeed();
        EXPECT_TRUE(seed.has_value());
        // Taking a seed uses up its place in the pool, yet the game on it must still rank, or its
        // record would never be posted.
        EXPECT_TRUE(service.RanksGameSeed(seed.value_or(0)));
        // The record is returned, not stored, so that a test can close the service, stop the
        // server or alter the record before `Store`.
        return records::ToJson(wholegame::PlayByTheRules(seed.value_or(0)).record);
    }
    static int64_t ScoreOf(const std::string& record) {
        return nlohmann::json::parse(record)["finalScore"].get<int64_t>();
    }
    // Reads the database file itself and not the service's own count, so it shows what a restart
    // would find, also when no service is open. Without a row it gives -1, which matches no
    // expected count.
    static int64_t OutboxRows(const std::filesystem::path& directory) {
        engine::SqliteDatabase database(directory / "games.sqlite3", "games database", 0);
        engine::SqliteStatement query = database.Prepare("SELECT COUNT(*) FROM outbox");
        return query.Step() == engine::SqliteStep::Row ? query.ColumnInteger(0) : -1;
    }
    // Counts lines, not occurrences: a line holding the text twice counts once.
    [[nodiscard]] size_t LinesWith(const std::string& part) const {
        const std::vector<std::string> lines = faults.Lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }

    // Static, as one redis-server is shared by all tests, while gtest builds a new fixture object
    // for each of them.
    static std::unique_ptr<redis_test::RedisSingle> _redis;
    // The members from here on outlive the services, which are locals of the test bodies. That is
    // needed, since a service refers to the credentials box and the fault list and works in the
    // folder.
    std::shared_ptr<engine::MainThreadQueue> queue = std::make_shared<engine::MainThreadQueue>();
    FaultLines faults;
    TemporaryDirectory annFolder, bobFolder;
    KeptCredentials ann, bob;
};
std::unique_ptr<redis_test::RedisSingle> OnlineGamesServiceTest::_redis;

// [SECTION] players, posts and pages

TEST_F(OnlineGamesServiceTest, TwoPlayersSeeBothGamesInOrderOnEveryWindow) {
    // Declared before the services, so destroyed after them: they close while their server still
    // answers, and closing adds no fault.
    const std::unique_ptr<server::LeaderboardServer> leaderboard = StartServer();
    ASSERT_NE(leaderboard, nullptr);
    auto annService = Open(annFolder.Path(), Url(leaderboard->Port()), ann, "Ann");
    auto bobService = Open(bobFolder.Path(), Url(leaderboard->Port()), bob, "Bob");
    ASSERT_EQ(SignIn(*annService), SignInStatus::Success);
    ASSERT_EQ(SignIn(*bobService), SignInStatus::Success);
    ASSERT_TRUE(ann.Kept() && bob.Kept());
    EXPECT_NE(ann.Kept()->playerId, bob.Kept()->playerId);

    // Ann posts first, so on a tie she stays ahead.
    const std::string annGame = PlayRanked(*annService);
    // `Store` puts the post in the outbox, and an empty outbox means the server has answered it.
    // Waiting here fixes the order of the two posts, on which the rule for ties below depends.
    ASSERT_TRUE(Store(*annService, annGame));
    ASSERT_TRUE(annService->WaitForOutboxEmpty(std::chrono::seconds(10)));
    const std::string bobGame = PlayRanked(*bobService);
    ASSERT_TRUE(Store(*bobService, bobGame));
    ASSERT_TRUE(bobService->WaitForOutboxEmpty(std::chrono::seconds(10)));
    EXPECT_FALSE(annService->RanksGameSeed(nlohmann::json::parse(annGame)["gameSeed"].get<uint64_t>()))
        << "a posted game's run leaves the pool";

    const std::string annId = ann.Kept()->playerId;
    const std::string bobId = bob.Kept()->playerId;
    // The `>=` gives a tie to Ann, who posted first. With 500 each she has rank 1 and Bob rank 2;
    // with 500 against 700 the rows change places.
    const bool annAhead = ScoreOf(annGame) >= ScoreOf(bobGame);
    std::vector<LeaderboardScore> expected;
    expected.push_back({annAhead ? annId : bobId, ScoreOf(annAhead ? annGame : bobGame), 1});
    expected.push_back({annAhead ? bobId : annId, ScoreOf(annAhead ? bobGame : annGame), 2});
    for (const LeaderboardTimeSpan window : Windows) {
        for (OnlineGamesService* service : {annService.get(), bobService.get()}) {
            // Read before the load, so that a page fetched now cannot be older than this.
            const int64_t before = UnixNow();
            const LeaderboardScoreData page = Load(*service, window);
            const bool isAnn = service == annService.get();
            ASSERT_TRUE(page.valid);
            EXPECT_FALSE(page.offline);
            EXPECT_GE(page.fetchedAt, before);
            EXPECT_EQ(page.scores, expected) << "window " << static_cast<int>(window);
            // The player's own row is the first one when the one asking is also the one ahead. For
            // Bob's service with Ann ahead, false is compared with true and row 1 is expected;
            // with Ann behind, false equals false and it is row 0.
            EXPECT_EQ(page.playerScore, expected[isAnn == annAhead ? 0 : 1]);
        }
    }
    std::optional<std::vector<UserProfile>> users;
    // The names come back in the order asked for, and the unknown id is left out of the list
    // without failing it.
    annService->LoadUsers({bobId, "nobody", annId},
                          [&](std::vector<UserProfile> found) { users = std::move(found); });
    EXPECT_EQ(Await(*annService, users), (std::vector<UserProfile>{{bobId, "Bob"}, {annId, "Ann"}}));

    // A rename reaches the board; a bare score is never sent.
    std::optional<bool> renamed;
    annService->SetPlayerName("Annie", [&](bool ok) { renamed = ok; });
    EXPECT_TRUE(Await(*annService, renamed));
    std::optional<bool> reported;
    annService->ReportScore(1000000, Board, [&](bool ok) { reported = ok; });
    EXPECT_FALSE(Await(*annService, reported));
    const LeaderboardScoreData renamedPage = Load(*bobService);
    users.reset();
    bobService->LoadUsers({annId}, [&](std::vector<UserProfile> found) { users = std::move(found); });
    EXPECT_EQ(Await(*bobService, users), (std::vector<UserProfile>{{annId, "Annie"}}));
    // Neither the rename nor the bare score counts as a post, so one game makes one for each
    // player.
    EXPECT_EQ(annService->Stats().postsAccepted, 1);
    EXPECT_EQ(bobService->Stats().postsSent, 1);
    EXPECT_EQ(faults.Count(), 0u) << faults.Describe();
}

// [SECTION] a server that is down, silent or something else

TEST_F(OnlineGamesServiceTest, AGameStoredWhileTheServerIsDownReachesTheBoardOnceWhenItIsBack) {
    std::unique_ptr<server::LeaderboardServer> leaderboard = StartServer();
    ASSERT_NE(leaderboard, nullptr);
    // Remembered because the server must come back on the very port that the services' address
    // names.
    const int port = leaderboard->Port();
    uint64_t seed = 0;
    std::string game;
    {
        auto service = Open(annFolder.Path(), Url(port), ann);
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        game = PlayRanked(*service);
        seed = nlohmann::json::parse(game)["gameSeed"].get<uint64_t>();
        // Lets the worker finish its requests while the server is still up, so that the single
        // "cannot be reached" line counted later comes from the next service.
        service->WaitForIdle();
    }
    // The server goes down during the game; the game ends and is stored, the game is closed.
    leaderboard.reset();
    {
        auto service = Open(annFolder.Path(), Url(port), ann);
        EXPECT_EQ(SignIn(*service), SignInStatus::Success) << "kept credentials sign in with the server down";
        EXPECT_TRUE(service->RanksGameSeed(seed)) << "a taken run stays taken across a restart";
        ASSERT_TRUE(Store(*service, game));
        // Up to a second of waiting. Even with the longest pause of 200 ms before each, two
        // retries take less than half of that.
        for (int wait = 0; wait < 100 && service->Stats().postsRetried < 2; ++wait) {
            std::this_thread::sleep_for(milliseconds(10));
        }
        EXPECT_GE(service->Stats().postsRetried, 2) << "tried again with back-off";
        EXPECT_EQ(service->Stats().postsAccepted, 0);
        EXPECT_EQ(service->OutboxSize(), 1);
    }
    EXPECT_EQ(OutboxRows(annFolder.Path()), 1) << "kept across the restart";
    // One line for all the failed attempts of that service. It is counted here, before the next
    // service is opened and meets the same dead port.
    EXPECT_EQ(LinesWith("cannot be reached"), 1u) << faults.Describe();

    auto service = Open(annFolder.Path(), Url(port), ann);
    EXPECT_EQ(SignIn(*service), SignInStatus::Success);
    EXPECT_EQ(service->OutboxSize(), 1);
    // A rename while the server is down is kept, and sent once it is back.
    std::optional<bool> renamed;
    service->SetPlayerName("Ann (train)", [&](bool ok) { renamed = ok; });
    // True although the server is down: the new name has been kept and waits to be sent.
    EXPECT_TRUE(Await(*service, renamed));
    leaderboard = StartServer(port);
    ASSERT_NE(leaderboard, nullptr);
    ASSERT_TRUE(service->WaitForOutboxEmpty(std::chrono::seconds(10)));
    EXPECT_EQ(OutboxRows(annFolder.Path()), 0);
    // The counter began at zero with this service. Together with the single row on the page below,
    // it shows that the post sent by two services in turn was counted once.
    EXPECT_EQ(service->Stats().postsAccepted, 1);
    const LeaderboardScoreData page = Load(*service);
    ASSERT_TRUE(page.valid);
    EXPECT_EQ(page.scores, (std::vector<LeaderboardScore>{{ann.Kept()->playerId, ScoreOf(game), 1}}));
    // The pool refills, and never with the run already played.
    ASSERT_TRUE(service->WaitForRuns(2, std::chrono::seconds(5)));
    // Two takes empty the full pool, so each of its runs is checked. The wait before is needed: an
    // empty pool gives `nullopt`, which also differs from the seed and would pass unnoticed.
    for (int take = 0; take < 2; ++take) {
        EXPECT_NE(service->TakeRankedGameSeed(), std::optional<uint64_t>(seed));
    }
    EXPECT_EQ(ann.Saves(), 1) << "the first sign-in registered, the restart did not";
    std::vector<UserProfile> names;
    // The rename is sent separately from the outbox, so it may arrive after the game. Each turn
    // loads a fresh page before asking for the name, and the loop ends as soon as the new name
    // shows.
    for (int tries = 0;
         tries < 100 && names != std::vector<UserProfile>{{ann.Kept()->playerId, "Ann (train)"}}; ++tries) {
        (void)Load(*service);
        std::optional<std::vector<UserProfile>> users;
        service->LoadUsers({ann.Kept()->playerId},
                           [&](std::vector<UserProfile> found) { users = std::move(found); });
        names = Await(*service, users);
        std::this_thread::sleep_for(milliseconds(20));
    }
    EXPECT_EQ(names, (std::vector<UserProfile>{{ann.Kept()->playerId, "Ann (train)"}}));
}

// The game killed (SIGKILL) once it has stored its last game and before the post got through:
// the post is in the outbox at the next start, and reaches the board once.
TEST_F(OnlineGamesServiceTest, AGameKilledAfterStoringItsLastGameLosesNoPost) {
    std::unique_ptr<server::LeaderboardServer> leaderboard = StartServer();
    ASSERT_NE(leaderboard, nullptr);
    const int port = leaderboard->Port();
    std::string game;
    {
        auto service = Open(annFolder.Path(), Url(port), ann);
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        game = PlayRanked(*service);
        service->WaitForIdle();
    }
    // Down, so that the post cannot get through before the kill; and no thread of the server is
    // left in this process to be copied half-way by the fork.
    leaderboard.reset();
    // The child gets copies of the fixture's memory, so what it does to the box, the queue or the
    // fault list is not seen here. What passes between the two is the folder on disk and the exit
    // status.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto service = Open(annFolder.Path(), Url(port), ann);
        const bool signedIn = SignIn(*service) == SignInStatus::Success;
        const bool stored = signedIn && Store(*service, game);
        // The child reports through its exit code, as a gtest failure recorded in its memory would
        // be lost. `_exit` skips static destructors, which would otherwise act on the child's copy
        // of the suite's redis handle. SIGKILL runs no destructors either, so whatever `Store` has
        // confirmed must be on disk already.
        if (!stored) {
            ::_exit(11);
        }
        ::kill(::getpid(), SIGKILL);
        ::_exit(12);
    }
    int status = 0;
    pid_t waited = 0;
    // With `WNOHANG` the call gives 0 while the child runs and its process id once it has ended. A
    // thousand turns of 10 ms make the limit of 10 s, so a stuck child cannot hang the suite.
    for (int tries = 0; tries < 1000 && (waited = ::waitpid(child, &status, WNOHANG)) == 0; ++tries) {
        std::this_thread::sleep_for(milliseconds(10));
    }
    if (waited == 0) {
        ::kill(child, SIGKILL);
        (void)::waitpid(child, &status, 0);
        FAIL() << "the child did not end within 10 s";
    }
    // An ordinary exit means that the child never reached its kill: 11 when signing in or storing
    // failed. Checking for the signal first keeps such a run from passing as a crash test.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status) << " (11: not stored)";
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // Still in the file after a death that closed nothing in order.
    EXPECT_EQ(OutboxRows(annFolder.Path()), 1);

    leaderboard = StartServer(port);
    ASSERT_NE(leaderboard, nullptr);
    auto service = Open(annFolder.Path(), Url(port), ann);
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    ASSERT_TRUE(service->WaitForOutboxEmpty(std::chrono::seconds(10)));
    EXPECT_EQ(service->Stats().postsAccepted, 1);
    EXPECT_EQ(Load(*service).scores,
              (std::vector<LeaderboardScore>{{ann.Kept()->playerId, ScoreOf(game), 1}}));
}

TEST_F(OnlineGamesServiceTest, ASilentServerGivesTheLastPageOfflineAndDoesNotHoldUpClosing) {
    std::string game;
    LeaderboardScoreData fetched;
    {
        const std::unique_ptr<server::LeaderboardServer> leaderboard = StartServer();
        ASSERT_NE(leaderboard, nullptr);
        auto service = Open(annFolder.Path(), Url(leaderboard->Port()), ann);
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        game = PlayRanked(*service);
        ASSERT_TRUE(Store(*service, game));
        ASSERT_TRUE(service->WaitForOutboxEmpty(std::chrono::seconds(10)));
        // Just the weekly page is loaded, so the daily one has no earlier copy to fall back on
        // later.
        fetched = Load(*service, LeaderboardTimeSpan::Weekly);
        ASSERT_TRUE(fetched.valid);
        // With one row for certain, the later comparison cannot succeed by matching two empty
        // pages.
        ASSERT_EQ(fetched.scores.size(), 1u);
    }
    const SilentServer silent;
    constexpr milliseconds ReadTimeout(300);
    auto service = Open(annFolder.Path(), Url(silent.Port()), ann, "Ann", ReadTimeout);
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    // The bound is 2 x 300 + 700 = 1300 ms: one timeout for a request already under way, one for
    // the load itself, and the rest for a slow machine.
    const Clock::time_point asked = Clock::now();
    const LeaderboardScoreData page = Load(*service, LeaderboardTimeSpan::Weekly);
    // The worker may be one request into its own errands when the load is asked.
    EXPECT_LT(Clock::now() - asked, 2 * ReadTimeout + milliseconds(700));
    EXPECT_TRUE(page.valid);
    EXPECT_TRUE(page.offline);
    // The old page keeps the time it was first fetched, so a player can be told how old it is.
    EXPECT_EQ(page.fetchedAt, fetched.fetchedAt);
    EXPECT_EQ(page.scores, fetched.scores);
    EXPECT_EQ(page.playerScore, fetched.playerScore);
    // Never fetched: nothing to show.
    EXPECT_FALSE(Load(*service, LeaderboardTimeSpan::Daily).valid);
    // The timeout of 300 ms appears in the line as 0.3 s. Two loads have gone unanswered by now,
    // and there is still one line.
    EXPECT_EQ(LinesWith("answers nothing within 0.3 s"), 1u) << faults.Describe();

    service.reset();

    // Closing with a request in flight (5 s to wait for its answer): aborted, not waited out.
    auto closing = Open(annFolder.Path(), Url(silent.Port()), ann, "Ann", std::chrono::seconds(5));
    // The steps of `SignIn` are written out because `Await` would wait for an idle worker.
    closing->Initialize(sdk::games::ClientConfiguration::Default());
    std::optional<SignInStatus> status;
    closing->Authenticate(true, [&](SignInStatus s) { status = s; });
    // Not WaitForIdle: that would wait out the worker's own request to the silent server.
    for (int frame = 0; frame < 200 && !status; ++frame) {
        // Gives the answer up to a second while running the main thread's queue by hand.
        std::this_thread::sleep_for(milliseconds(5));
        queue->Drain();
    }
    ASSERT_EQ(status, SignInStatus::Success);
    std::optional<LeaderboardScoreData> never;
    closing->LoadScores(Board, LeaderboardStart::TopScores, 10, LeaderboardCollection::Public,
                        LeaderboardTimeSpan::AllTime, [&](LeaderboardScoreData data) { never = data; });
    // Time for the worker to be in the middle of a request when the service is closed.
    std::this_thread::sleep_for(milliseconds(100));
    const Clock::time_point closed = Clock::now();
    // Must return within a second although the request could wait five, so a close that waited for
    // the timeout would fail the check below.
    closing.reset();
    EXPECT_LT(Clock::now() - closed, std::chrono::seconds(1));
    // The queue outlives the service, so anything left in it runs now; the callback of the load
    // must not be called.
    queue->Drain();
    EXPECT_FALSE(never.has_value()) << "an answer of a service gone is dropped";
    EXPECT_EQ(LinesWith("answers nothing"), 1u) << "closing is not a fault\n" << faults.Describe();
}

TEST_F(OnlineGamesServiceTest, AServerSpeakingHtmlIsOneLineAndTheGamePlaysOn) {
    httplib::Server html;
    const auto page = [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body>It works!</body></html>", "text/html");
    };
    const auto missing = [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("<html><body>Not Found</body></html>", "text/html");
    };
    // httplib tries handlers in the order they were added, so `/v1/players` has to come before the
    // pattern that matches any path. Registration thus gets HTML with status 200, other posts get
    // HTML with 404: a good status alone must not pass for an answer.
    html.Get(".*", page);
    html.Post("/v1/players", page);
    html.Post(".*", missing);
    // Bound on this thread first, so the port is known before the serving thread starts.
    const int port = html.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { html.listen_after_bind(); });

    // No player yet: registration cannot happen, and is tried again quietly.
    auto fresh = Open(annFolder.Path(), Url(port), ann);
    // Offline because the box is empty and nobody could be registered. The same server gives
    // Success further down, where a player is already kept.
    EXPECT_EQ(SignIn(*fresh), SignInStatus::Offline);
    // Long enough for several retries at pauses of 20 to 200 ms; they must not add lines.
    std::this_thread::sleep_for(milliseconds(300));
    fresh->WaitForIdle();
    queue->Drain();
    EXPECT_FALSE(fresh->IsAuthenticated());
    EXPECT_EQ(fresh->TakeRankedGameSeed(), std::nullopt);
    EXPECT_EQ(ann.Saves(), 0);
    fresh.reset();
    // Counted after the service is closed, when it can report nothing more.
    EXPECT_EQ(faults.Count(), 1u) << faults.Describe();
    EXPECT_EQ(LinesWith("something other than the leaderboard's API"), 1u) << faults.Describe();

    // A kept player: signed in, no runs and no page, a record kept locally, one line again.
    bob.Set({"0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef.00"});
    auto kept = Open(bobFolder.Path(), Url(port), bob);
    EXPECT_EQ(SignIn(*kept), SignInStatus::Success);
    EXPECT_FALSE(kept->WaitForRuns(1, milliseconds(300)));
    const LeaderboardScoreData none = Load(*kept);
    EXPECT_FALSE(none.valid);
    // The server issued no runs at all, so seed 7 belongs to none: the record is stored and no
    // post is made.
    EXPECT_TRUE(Store(*kept, records::ToJson(wholegame::PlayByTheRules(7).record)));
    EXPECT_EQ(kept->OutboxSize(), 0) << "a game on no run of the server is not posted";
    kept.reset();
    // One more than before: the limit of one line holds for each service, and this is the second.
    EXPECT_EQ(faults.Count(), 2u) << faults.Describe();
    // `stop` makes the listening call return; without it the join would wait forever.
    html.stop();
    serving.join();
}

// JSON, but not the API's: a 200 that does not answer the post keeps it in the outbox.
TEST_F(OnlineGamesServiceTest, AServerAnsweringJsonOfAnotherShapeLosesNoPost) {
    std::string game;
    {
        const std::unique_ptr<server::LeaderboardServer> leaderboard = StartServer();
        ASSERT_NE(leaderboard, nullptr);
        auto service = Open(annFolder.Path(), Url(leaderboard->Port()), ann);
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        game = PlayRanked(*service);
        service->WaitForIdle();
    }
    httplib::Server other;
    const auto answer = [](const httplib::Request&, httplib::Response& response) {
        // Proper JSON with status 200 and an `ok` that is true, but none of what a post, a run or
        // a page should bring back. Taking it as success would delete the post from the outbox and
        // lose the game.
        response.set_content(R"({"ok": true, "items": []})", "application/json");
    };
    other.Get(".*", answer);
    other.Post(".*", answer);
    const int port = other.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { other.listen_after_bind(); });
    {
        auto service = Open(annFolder.Path(), Url(port), ann);
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        ASSERT_TRUE(Store(*service, game));
        // Three retries at no more than 200 ms apart fit into this second.
        for (int wait = 0; wait < 100 && service->Stats().postsRetried < 3; ++wait) {
            std::this_thread::sleep_for(milliseconds(10));
        }
        EXPECT_GE(service->Stats().postsRetried, 3);
        EXPECT_EQ(service->OutboxSize(), 1);
        const LeaderboardScoreData page = Load(*service);
        EXPECT_FALSE(page.valid) << "no page of the API was ever kept";
    }
    other.stop();
    serving.join();
    EXPECT_EQ(OutboxRows(annFolder.Path()), 1);
    // The retried posts and the page load all met the wrong answer, and together they make one
    // line.
    EXPECT_EQ(faults.Count(), 1u) << faults.Describe();
    EXPECT_EQ(LinesWith("something other than the leaderboard's API (HTTP 200, application/json)"), 1u)
        << faults.Describe();
}

TEST_F(OnlineGamesServiceTest, AnAddressThatIsNoHttpLeaderboardIsOneLineAndSignedOut) {
    // Each address breaks one rule: another scheme, no scheme, no host, port 0, a port above
    // 65535, a path, a user name, and text that is no address and ends in a line break.
    for (const char* url :
         {"https://127.0.0.1:8765", "127.0.0.1:8765", "http://", "http://127.0.0.1:0",
          "http://127.0.0.1:99999", "http://127.0.0.1:8765/v1", "http://user@127.0.0.1", "not a url\n"}) {
        // The fault list grows over the loop, so each address is measured from the count before
        // it.
        const size_t before = faults.Count();
        {
            auto service = Open(annFolder.Path(), url, ann);
            EXPECT_EQ(SignIn(*service), SignInStatus::Offline) << url;
            EXPECT_EQ(service->TakeRankedGameSeed(), std::nullopt);
        }
        EXPECT_EQ(faults.Count(), before + 1) << url << "\n" << faults.Describe();
        EXPECT_NE(faults.Lines().back().find("is not http://HOST[:PORT]"), std::string::npos)
            << faults.Describe();
        // The last address carries a line break; copied as it is into the report, it would split
        // one line into two.
        EXPECT_EQ(faults.Lines().back().find('\n'), std::string::npos);
    }
    struct Good {
        const char* url;
        const char* host;
        int port;
    };
    // What is accepted: a plain host and port; an IPv6 host, whose brackets are removed and whose
    // closing slash is allowed; and a host without a port, which gets 80.
    for (const Good& good :
         {Good{"http://127.0.0.1:8765", "127.0.0.1", 8765}, Good{"http://[::1]:9/", "::1", 9},
          Good{"http://leaderboard.example", "leaderboard.example", 80}}) {
        const std::optional<sdk::online::LeaderboardAddress> address =
            sdk::online::ParseLeaderboardUrl(good.url);
        ASSERT_TRUE(address.has_value()) << good.url;
        EXPECT_EQ(address->host, good.host);
        EXPECT_EQ(address->port, good.port);
    }
    // Reachable nowhere: offline, one line however often it is tried.
    const redis_test::RefusingPort refusing;
    auto service = Open(bobFolder.Path(), Url(refusing.Port()), bob);
    EXPECT_EQ(SignIn(*service), SignInStatus::Offline);
    // Several retries take place in this time, and the service is closed before its lines are
    // counted.
    std::this_thread::sleep_for(milliseconds(300));
    service.reset();
    EXPECT_EQ(LinesWith("cannot be reached"), 1u) << faults.Describe();
}

// [SECTION] refusals and a forgotten player

TEST_F(OnlineGamesServiceTest, ARefusedGameIsDroppedWithOneLineAndAGameOnNoRunStaysLocal) {
    const std::unique_ptr<server::LeaderboardServer> leaderboard = StartServer();
    ASSERT_NE(leaderboard, nullptr);
    auto service = Open(annFolder.Path(), Url(leaderboard->Port()), ann);
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    nlohmann::json altered = nlohmann::json::parse(PlayRanked(*service));
    // Just the score is changed, say from 500 to 510. The seed still belongs to an issued run, so
    // the record is posted, and it is the server that finds the mismatch.
    altered["finalScore"] = altered["finalScore"].get<int64_t>() + 10;
    ASSERT_TRUE(Store(*service, altered.dump()));
    // A refused post leaves the outbox too, so an empty outbox does not mean success; the counter
    // of dropped posts tells the two apart.
    ASSERT_TRUE(service->WaitForOutboxEmpty(std::chrono::seconds(10)));
    EXPECT_EQ(service->Stats().postsDropped, 1);
    EXPECT_EQ(faults.Count(), 1u) << faults.Describe();
    EXPECT_EQ(LinesWith("refused a game (422 score_mismatch)"), 1u) << faults.Describe();
    EXPECT_TRUE(Load(*service).scores.empty());

    // Not a run's seed: kept in the records, never posted.
    ASSERT_TRUE(Store(*service, records::ToJson(wholegame::PlayByTheRules(wholegame::Seed).record)));
    EXPECT_EQ(service->OutboxSize(), 0);
    // Closed first, so the file is read with no service at work on it.
    service.reset();
    engine::SqliteDatabase database(annFolder.Path() / "games.sqlite3", "games database", 0);
    engine::SqliteStatement records = database.Prepare("SELECT COUNT(*) FROM records");
    ASSERT_EQ(records.Step(), engine::SqliteStep::Row);
    // Two records: the altered game, kept here although the server refused it, and the game on a
    // seed of no run.
    EXPECT_EQ(records.ColumnInteger(0), 2);
}

TEST_F(OnlineGamesServiceTest, ANameTheServerRefusesRegistersThePlayerUnderTheDefault) {
    const std::unique_ptr<server::LeaderboardServer> leaderboard = StartServer();
    ASSERT_NE(leaderboard, nullptr);
    auto service = Open(annFolder.Path(), Url(leaderboard->Port()), ann, "Annabel the Great");
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    ASSERT_TRUE(ann.Kept().has_value());
    std::optional<std::vector<UserProfile>> users;
    service->LoadUsers({ann.Kept()->playerId},
                       [&](std::vector<UserProfile> found) { users = std::move(found); });
    // The refusal does not cost the player the sign-in: the board knows them under the default
    // name.
    EXPECT_EQ(Await(*service, users), (std::vector<UserProfile>{{ann.Kept()->playerId, "Player"}}));
    EXPECT_EQ(faults.Count(), 1u) << faults.Describe();
    EXPECT_EQ(LinesWith("refused the name \"Annabel the Great\" (name_too_long)"), 1u) << faults.Describe();
    // A rename the server refuses is answered false, and the name stays.
    std::optional<bool> renamed;
    // Thirteen characters are already too many, while "Ann (train)" with its eleven is accepted in
    // the test of the server that was down.
    service->SetPlayerName(std::string(13, 'a'), [&](bool ok) { renamed = ok; });
    EXPECT_FALSE(Await(*service, renamed));
    // This line gives the status and the code; the one at registration quotes the name. The two
    // texts differ, so each can be counted by itself.
    EXPECT_EQ(LinesWith("refused the name (400 name_too_long)"), 1u) << faults.Describe();
}

TEST_F(OnlineGamesServiceTest, AForgottenPlayerRegistersAgainAndTheOutboxIsKept) {
    const std::unique_ptr<server::LeaderboardServer> leaderboard = StartServer();
    ASSERT_NE(leaderboard, nullptr);
    auto service = Open(annFolder.Path(), Url(leaderboard->Port()), ann);
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    const std::string first = ann.Kept()->playerId;
    const std::string game = PlayRanked(*service);
    // Lets the worker finish its requests, so that the flush does not fall in the middle of one.
    service->WaitForIdle();
    // The server loses every player (a new store): the kept token is unknown to it.
    redis::Client admin({_redis->Address()});
    ASSERT_EQ(admin.Command({"FLUSHALL"}).text, "OK");
    // This one post sets off the whole chain: the server does not know the token, the service
    // registers a new player and saves the credentials, then sends the post again. The run went
    // with the old player, so it is refused as `unknown_run` and leaves the outbox as dropped.
    ASSERT_TRUE(Store(*service, game));
    ASSERT_TRUE(service->WaitForOutboxEmpty(std::chrono::seconds(10)));
    // One save for the first sign-in and one for the new registration.
    ASSERT_EQ(ann.Saves(), 2);
    EXPECT_NE(ann.Kept()->playerId, first);
    EXPECT_EQ(LinesWith("no longer knows this player"), 1u) << faults.Describe();
    // The post was sent again for the new player, whose run it is not.
    EXPECT_EQ(LinesWith("refused a game (404 unknown_run)"), 1u) << faults.Describe();
    EXPECT_EQ(faults.Count(), 2u) << faults.Describe();

    // The new player's runs rank as before.
    const std::string next = PlayRanked(*service);
    ASSERT_TRUE(Store(*service, next));
    ASSERT_TRUE(service->WaitForOutboxEmpty(std::chrono::seconds(10)));
    EXPECT_EQ(Load(*service).scores,
              (std::vector<LeaderboardScore>{{ann.Kept()->playerId, ScoreOf(next), 1}}));
}

} // namespace

// The leaderboard server as a client meets it: real HTTP over loopback to a real server, over a
// real redis-server the test starts (one, and a cluster with replicas). Valid games are played
// in-process by the rules with the advisor's moves, from the seed the server issued.
#include "server/LeaderboardServer.h"
#include "server/Secrets.h"

#include "records/RecordFile.h"
#include "redis/Client.h"
#include "rules/GameRecord.h"
#include "support/WholeGame.h"
#include "support/redis/RedisProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;

#define SKIP_WITHOUT_REDIS()                                                                                 \
    if (!redis_test::RedisServerInstalled()) {                                                               \
        GTEST_SKIP() << redis_test::RedisMissing;                                                            \
    }

struct Answer {
    int status = 0;
    json body;
    std::string text;
    std::string retryAfter;
};

// A client of the API: one keep-alive connection, as a game would hold.
class Api {
public:
    explicit Api(int port) : _http("127.0.0.1", port) {
        _http.set_connection_timeout(std::chrono::seconds(5));
        _http.set_read_timeout(std::chrono::seconds(10));
    }

    Answer Send(const std::string& method, const std::string& path, const std::string& body = "",
                const std::optional<std::string>& token = std::nullopt) {
        httplib::Headers headers;
        if (token) {
            headers.emplace("Authorization", "Bearer " + *token);
        }
        httplib::Result result = method == "GET" ? _http.Get(path.c_str(), headers)
                                 : method == "PUT"
                                     ? _http.Put(path.c_str(), headers, body, "application/json")
                                     : _http.Post(path.c_str(), headers, body, "application/json");
        Answer answer;
        if (!result) {
            ADD_FAILURE() << method << " " << path << ": no answer (" << httplib::to_string(result.error())
                          << ")";
            return answer;
        }
        answer.status = result->status;
        answer.text = result->body;
        answer.body = json::parse(result->body, nullptr, false);
        answer.retryAfter = result->get_header_value("Retry-After");
        return answer;
    }

    struct Player {
        std::string id;
        std::string token;
    };
    Player Register(const std::string& name) {
        const Answer answer = Send("POST", "/v1/players", json{{"name", name}}.dump());
        EXPECT_EQ(answer.status, 201) << answer.text;
        return {answer.body.value("player_id", ""), answer.body.value("token", "")};
    }
    struct Run {
        std::string id;
        uint64_t seed = 0;
    };
    Run StartRun(const Player& player) {
        const Answer answer = Send("POST", "/v1/runs", "", player.token);
        EXPECT_EQ(answer.status, 201) << answer.text;
        return {answer.body.value("run_id", ""), answer.body.value("seed", uint64_t{0})};
    }
    Answer Post(const Player& player, const std::string& runId, const json& record) {
        return Send("POST", "/v1/games", json{{"run_id", runId}, {"record", record}}.dump(), player.token);
    }

private:
    httplib::Client _http;
};

// The record of a game played by the rules from this seed, as the game writes it.
json RecordOf(uint64_t seed) { return json::parse(records::ToJson(wholegame::PlayByTheRules(seed).record)); }

std::string Code(const Answer& answer) {
    return answer.body.is_object() && answer.body.contains("error") ? answer.body["error"].value("code", "")
                                                                    : "(no error body: " + answer.text + ")";
}

// Noon (UTC) of the day the test runs: a moment far from the turn of a day or a week, so that
// a post and the reads after it fall in the same windows however slowly the test goes, and
// still ahead of the keys' expiry (the end of the day or week, plus an hour).
std::chrono::system_clock::time_point NoonToday() {
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) + std::chrono::hours(12);
}

// One Redis and one server for the suite; every test starts from an empty Redis.
class LeaderboardServer : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!redis_test::RedisServerInstalled()) {
            return;
        }
        _redis = std::make_unique<redis_test::RedisSingle>();
        _server = std::make_unique<server::LeaderboardServer>(Options(100000, 100000, 100));
        ASSERT_GT(_server->Start(), 0);
    }
    static void TearDownTestSuite() {
        _server.reset();
        _redis.reset();
    }
    void SetUp() override {
        SKIP_WITHOUT_REDIS();
        redis::Client admin({_redis->Address()});
        ASSERT_EQ(admin.Command({"FLUSHALL"}).text, "OK");
    }

    static server::ServerOptions Options(int32_t addressLimit, int32_t playerLimit, int32_t runsPerDay) {
        server::ServerOptions options;
        options.port = 0;
        options.threads = 4;
        options.store.seeds = {_redis->Address()};
        options.store.addressLimit = addressLimit;
        options.store.playerLimit = playerLimit;
        options.store.runsPerDay = runsPerDay;
        options.clock = NoonToday;
        return options;
    }
    // Writes one field of a run straight into Redis, as time or another server would have.
    static void SetRunField(const Api::Player& player, const std::string& runId, const std::string& field,
                            const std::string& value) {
        redis::Client admin({_redis->Address()});
        const std::string key = server::Store::RunKey(player.id, runId);
        ASSERT_EQ(admin.Command({"EXISTS", key}).integer, 1) << "no run at " << key;
        ASSERT_FALSE(admin.Command({"HSET", key, field, value}).IsError());
    }

    Api _api{_server ? _server->Port() : 0};
    static std::unique_ptr<redis_test::RedisSingle> _redis;
    static std::unique_ptr<server::LeaderboardServer> _server;
};
std::unique_ptr<redis_test::RedisSingle> LeaderboardServer::_redis;
std::unique_ptr<server::LeaderboardServer> LeaderboardServer::_server;

TEST_F(LeaderboardServer, RegisterRenameRunPostAndReadEveryWindowWithMe) {
    EXPECT_EQ(_api.Send("GET", "/v1/health").body, (json{{"status", "ok"}, {"store", "single"}}));
    const Api::Player ann = _api.Register("  Ann  ");
    ASSERT_EQ(ann.token.substr(0, ann.id.size() + 1), ann.id + ".");

    Answer renamed = _api.Send("PUT", "/v1/players/" + ann.id + "/name",
                               json{{"name", "Ann \xe2\x98\x85"}}.dump(), ann.token);
    EXPECT_EQ(renamed.status, 200) << renamed.text;
    EXPECT_EQ(renamed.body["name"], "Ann \xe2\x98\x85");

    const Answer unranked = _api.Send("GET", "/v1/leaderboards/all", "", ann.token);
    EXPECT_EQ(unranked.body["entries"], json::array());
    EXPECT_EQ(
        unranked.body["me"],
        (json{{"rank", nullptr}, {"player_id", ann.id}, {"name", "Ann \xe2\x98\x85"}, {"score", nullptr}}));

    const Api::Run run = _api.StartRun(ann);
    ASSERT_EQ(run.id.size(), 32u);
    ASSERT_LT(run.seed, uint64_t{1} << 53);
    const json record = RecordOf(run.seed);
    // Whatever game the drawn seed gives: a few seeds in a hundred give one that never clears a
    // row, and its 0 ranks like any other score.
    const int64_t score = record["finalScore"];
    ASSERT_GE(score, 0);
    const Answer posted = _api.Post(ann, run.id, record);
    ASSERT_EQ(posted.status, 200) << posted.text;
    EXPECT_EQ(posted.body, (json{{"run_id", run.id},
                                 {"score", score},
                                 {"rank", 1},
                                 {"window_ranks", {{"all", 1}, {"week", 1}, {"day", 1}}}}));

    for (const char* window : {"all", "week", "day"}) {
        const Answer read =
            _api.Send("GET", std::string("/v1/leaderboards/") + window + "?limit=10", "", ann.token);
        ASSERT_EQ(read.status, 200) << window << ": " << read.text;
        const json row{{"rank", 1}, {"player_id", ann.id}, {"name", "Ann \xe2\x98\x85"}, {"score", score}};
        EXPECT_EQ(read.body["entries"], json::array({row})) << window;
        EXPECT_EQ(read.body["me"], row) << window;
        EXPECT_EQ(read.body["window"], window);
    }
    // Without a token there is no "me"; a rename shows in the rows already there.
    ASSERT_EQ(
        _api.Send("PUT", "/v1/players/" + ann.id + "/name", json{{"name", "Annie"}}.dump(), ann.token).status,
        200);
    const Answer anonymous = _api.Send("GET", "/v1/leaderboards/day");
    EXPECT_FALSE(anonymous.body.contains("me"));
    EXPECT_EQ(anonymous.body["entries"][0]["name"], "Annie");

    struct Bad {
        const char* path;
        int status;
        const char* code;
    };
    for (const Bad& bad :
         {Bad{"/v1/leaderboards/month", 404, "not_found"},
          Bad{"/v1/leaderboards/all?limit=0", 400, "bad_request"},
          Bad{"/v1/leaderboards/all?limit=101", 400, "bad_request"}, Bad{"/v1/nothing", 404, "not_found"}}) {
        const Answer answer = _api.Send("GET", bad.path);
        EXPECT_EQ(answer.status, bad.status) << bad.path;
        EXPECT_EQ(Code(answer), bad.code) << bad.path;
    }
}

TEST_F(LeaderboardServer, PlayersInOrderOfScoreAndTiesToWhoReachedTheScoreFirst) {
    // Three players; the first two play the very same game (the run's seed set alike in Redis),
    // the third a game of its own. The later of the tied two ranks below the earlier.
    const Api::Player first = _api.Register("First");
    const Api::Player second = _api.Register("Second");
    const Api::Player third = _api.Register("Third");
    const Api::Run firstRun = _api.StartRun(first);
    const Api::Run secondRun = _api.StartRun(second);
    SetRunField(second, secondRun.id, "seed", std::to_string(firstRun.seed));
    const json tied = RecordOf(firstRun.seed);
    // A seed whose game scores differently from the tied one.
    Api::Run thirdRun = _api.StartRun(third);
    json other = RecordOf(thirdRun.seed);
    for (int tries = 0; other["finalScore"] == tied["finalScore"] && tries < 5; ++tries) {
        thirdRun = _api.StartRun(third);
        other = RecordOf(thirdRun.seed);
    }
    ASSERT_NE(other["finalScore"], tied["finalScore"]);

    ASSERT_EQ(_api.Post(second, secondRun.id, tied).status, 200);
    ASSERT_EQ(_api.Post(first, firstRun.id, tied).status, 200);
    const Answer thirdPost = _api.Post(third, thirdRun.id, other);
    ASSERT_EQ(thirdPost.status, 200);
    const bool thirdAhead = other["finalScore"] > tied["finalScore"];
    EXPECT_EQ(thirdPost.body["rank"], thirdAhead ? 1 : 3);

    const Answer read = _api.Send("GET", "/v1/leaderboards/week", "", first.token);
    ASSERT_EQ(read.body["entries"].size(), 3u) << read.text;
    std::vector<std::string> order;
    for (const json& row : read.body["entries"]) {
        order.push_back(row["name"]);
    }
    const std::vector<std::string> expected = thirdAhead
                                                  ? std::vector<std::string>{"Third", "Second", "First"}
                                                  : std::vector<std::string>{"Second", "First", "Third"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(read.body["entries"][1]["score"], read.body["entries"][thirdAhead ? 2 : 0]["score"]);
    EXPECT_EQ(read.body["me"]["rank"], thirdAhead ? 3 : 2);
    EXPECT_EQ(_api.Send("GET", "/v1/leaderboards/all?limit=1").body["entries"].size(), 1u);
}

TEST_F(LeaderboardServer, TheSamePostTwiceIsAnsweredAsTheFirstTime) {
    const Api::Player ann = _api.Register("Ann");
    const Api::Run run = _api.StartRun(ann);
    const json record = RecordOf(run.seed);
    const Answer first = _api.Post(ann, run.id, record);
    ASSERT_EQ(first.status, 200) << first.text;
    // A better game by another player in between: the repeat still tells the first answer.
    const Api::Player bob = _api.Register("Bob");
    const Api::Run bobRun = _api.StartRun(bob);
    (void)_api.Post(bob, bobRun.id, RecordOf(bobRun.seed));
    const Answer again = _api.Post(ann, run.id, record);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.text, first.text);
    // The same record written otherwise (indented, as a file) is the same post.
    const std::string indented = "{\"run_id\": \"" + run.id +
                                 "\", \"record\": " + records::ToJson(records::FromJson(record.dump())) + "}";
    EXPECT_EQ(_api.Send("POST", "/v1/games", indented, ann.token).text, first.text);
}

// A server that stopped after it took the run for a record but before it answered: the same
// post again makes the writes and the answer, another record is still refused.
TEST_F(LeaderboardServer, APostTakenButNeverAnsweredIsMadeWhenSentAgain) {
    const Api::Player ann = _api.Register("Ann");
    const Api::Run run = _api.StartRun(ann);
    const json record = RecordOf(run.seed);
    SetRunField(ann, run.id, "record", server::Sha256Hex(records::ToJson(records::FromJson(record.dump()))));
    json other = record;
    other["finalScore"] = other["finalScore"].get<int64_t>() + 1;
    EXPECT_EQ(Code(_api.Post(ann, run.id, other)), "run_used");
    const Answer posted = _api.Post(ann, run.id, record);
    ASSERT_EQ(posted.status, 200) << posted.text;
    EXPECT_EQ(posted.body["rank"], 1);
    EXPECT_EQ(_api.Send("GET", "/v1/leaderboards/all").body["entries"][0]["player_id"], ann.id);
    EXPECT_EQ(_api.Post(ann, run.id, record).text, posted.text);
}

// Every cheat and abuse the server must refuse, each with its status and code, and none of them
// leaving a row on the board.
TEST_F(LeaderboardServer, CheatsAreRefusedWithTheirCodes) {
    const Api::Player cheat = _api.Register("Cheat");
    const Api::Player victim = _api.Register("Victim");
    const Api::Run used = _api.StartRun(cheat);
    const json usedRecord = RecordOf(used.seed);
    ASSERT_EQ(_api.Post(cheat, used.id, usedRecord).status, 200);
    const Api::Run run = _api.StartRun(cheat);
    const json record = RecordOf(run.seed);
    ASSERT_GE(record["moves"].size(), 2u);
    const Api::Run expired = _api.StartRun(cheat);
    SetRunField(cheat, expired.id, "expires", "1");
    const Api::Run victimRun = _api.StartRun(victim);

    const auto altered = [&](const std::function<void(json&)>& change) {
        json copy = record;
        change(copy);
        return json{{"run_id", run.id}, {"record", copy}}.dump();
    };
    const std::string forged = cheat.id + "." + std::string(64, '0');
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        std::optional<std::string> token;
        int status;
        const char* code;
    };
    const std::vector<Case> cases = {
        {"an altered final score", "/v1/games",
         altered([](json& r) { r["finalScore"] = r["finalScore"].get<int64_t>() + 10; }), cheat.token, 422,
         "score_mismatch"},
        // A slide of 8 columns leaves the 8 columns of the board whatever the block and the seed.
        {"an altered move", "/v1/games", altered([](json& r) { r["moves"][1]["columns"] = 8; }), cheat.token,
         422, "illegal_move"},
        {"a seed the server did not issue", "/v1/games",
         json{{"run_id", run.id}, {"record", RecordOf(run.seed ^ 1)}}.dump(), cheat.token, 422,
         "seed_mismatch"},
        {"a run used twice", "/v1/games", json{{"run_id", used.id}, {"record", record}}.dump(), cheat.token,
         409, "run_used"},
        {"an expired run", "/v1/games",
         json{{"run_id", expired.id}, {"record", RecordOf(expired.seed)}}.dump(), cheat.token, 410,
         "run_expired"},
        {"a run never issued", "/v1/games", json{{"run_id", std::string(32, 'a')}, {"record", record}}.dump(),
         cheat.token, 404, "unknown_run"},
        {"another player's run with one's own token", "/v1/games",
         json{{"run_id", victimRun.id}, {"record", RecordOf(victimRun.seed)}}.dump(), cheat.token, 404,
         "unknown_run"},
        {"one's record with another player's token", "/v1/games",
         json{{"run_id", run.id}, {"record", record}}.dump(), victim.token, 404, "unknown_run"},
        {"a forged token", "/v1/games", json{{"run_id", run.id}, {"record", record}}.dump(), forged, 401,
         "unauthorized"},
        {"a malformed token", "/v1/runs", "", std::string("x"), 401, "unauthorized"},
        {"no token", "/v1/games", json{{"run_id", run.id}, {"record", record}}.dump(), std::nullopt, 401,
         "unauthorized"},
        {"a record that is no record", "/v1/games", altered([](json& r) { r.erase("moves"); }), cheat.token,
         400, "malformed_record"},
        {"a record of other rules", "/v1/games", altered([](json& r) { r["rulesVersion"] = 99; }),
         cheat.token, 422, "unplayable_record"},
        {"an oversized body", "/v1/games", std::string(server::MaxBodyBytes + 1, ' '), cheat.token, 413,
         "body_too_large"},
        {"a name of 10,000 characters", "/v1/players", json{{"name", std::string(10000, 'n')}}.dump(),
         std::nullopt, 400, "name_too_long"},
        {"a name in invalid UTF-8", "/v1/players", "{\"name\": \"bad\xc3\x28\"}", std::nullopt, 400,
         "invalid_utf8"},
        {"a name with a control character", "/v1/players", json{{"name", "a\u0007b"}}.dump(), std::nullopt,
         400, "name_control_character"},
        {"renaming another player", "/v1/players/" + victim.id + "/name", json{{"name", "Mine"}}.dump(),
         cheat.token, 403, "forbidden"},
        {"a body that is no JSON object", "/v1/players", "[1, 2]", std::nullopt, 400, "bad_request"},
    };
    for (const Case& c : cases) {
        const Answer answer =
            _api.Send(c.path.find("/name") != std::string::npos ? "PUT" : "POST", c.path, c.body, c.token);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.text;
        EXPECT_EQ(Code(answer), c.code) << c.what;
    }
    // The cheat's one honest game is the only row; the victim's name stands.
    const Answer board = _api.Send("GET", "/v1/leaderboards/all?limit=100");
    ASSERT_EQ(board.body["entries"].size(), 1u) << board.text;
    EXPECT_EQ(board.body["entries"][0]["score"], usedRecord["finalScore"]);
    // The honest post of the run the cheats tried still goes through.
    EXPECT_EQ(_api.Post(cheat, run.id, record).status, 200);
}

TEST_F(LeaderboardServer, FloodsPastTheLimitsAreRefusedWithRetryAfter) {
    // A server of small limits over the same Redis: 30 requests a minute from an address, 10
    // from a player, 3 runs a day.
    server::LeaderboardServer strict(Options(30, 10, 3));
    ASSERT_GT(strict.Start(), 0);
    Api api(strict.Port());
    const Api::Player player = api.Register("Flood");
    int runs = 0;
    Answer refused;
    for (int i = 0; i < 10 && refused.status == 0; ++i) {
        const Answer answer = api.Send("POST", "/v1/runs", "", player.token);
        if (answer.status == 201) {
            ++runs;
        } else {
            refused = answer;
        }
    }
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(Code(refused), "runs_used_up");
    EXPECT_FALSE(refused.retryAfter.empty());

    // The player's limit: reads with the token until refused (a minute's turn may split them).
    int firstRefused = 0;
    for (int i = 1; i <= 21 && firstRefused == 0; ++i) {
        const Answer answer = api.Send("GET", "/v1/leaderboards/all", "", player.token);
        if (answer.status == 429) {
            EXPECT_EQ(Code(answer), "rate_limited");
            EXPECT_GE(std::stoi(answer.retryAfter), 1);
            firstRefused = i;
        }
    }
    EXPECT_GE(firstRefused, 1);
    // The address's limit: anonymous reads until refused.
    firstRefused = 0;
    for (int i = 1; i <= 61 && firstRefused == 0; ++i) {
        const Answer answer = api.Send("GET", "/v1/leaderboards/day");
        if (answer.status == 429) {
            EXPECT_EQ(Code(answer), "rate_limited");
            EXPECT_GE(std::stoi(answer.retryAfter), 1);
            firstRefused = i;
        }
    }
    EXPECT_GT(firstRefused, 1);
}

// A post in the last second of a Sunday counts in that day and week; a second later, on the
// Monday, both are new and empty while all time keeps it, and the Sunday's rows stay put.
TEST_F(LeaderboardServer, TheDayAndTheWeekTurnAtMidnightUtc) {
    // The coming Sunday (a week ahead at least, so that its keys have not expired yet).
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const auto sunday = today + std::chrono::days{14 - std::chrono::weekday{today}.iso_encoding()};
    const auto lastSecond = sunday + std::chrono::hours(24) - std::chrono::seconds(1);
    auto moment = std::make_shared<std::atomic<int64_t>>(
        std::chrono::duration_cast<std::chrono::seconds>(lastSecond.time_since_epoch()).count());
    server::ServerOptions options = Options(100000, 100000, 100);
    options.clock = [moment] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(moment->load()));
    };
    server::LeaderboardServer turning(options);
    ASSERT_GT(turning.Start(), 0);
    Api api(turning.Port());

    const Api::Player ann = api.Register("Ann");
    const Api::Run run = api.StartRun(ann);
    const Answer posted = api.Post(ann, run.id, RecordOf(run.seed));
    ASSERT_EQ(posted.status, 200) << posted.text;
    const server::Window sundayWeek = server::WindowAt(server::WindowKind::Week, lastSecond);
    const server::Window sundayDay = server::WindowAt(server::WindowKind::Day, lastSecond);
    EXPECT_EQ(api.Send("GET", "/v1/leaderboards/week").body["label"], sundayWeek.label);
    EXPECT_EQ(api.Send("GET", "/v1/leaderboards/day").body["entries"].size(), 1u);

    ++*moment;
    for (const auto& [window, rows] :
         std::vector<std::pair<std::string, size_t>>{{"all", 1}, {"week", 0}, {"day", 0}}) {
        const Answer read = api.Send("GET", "/v1/leaderboards/" + window);
        ASSERT_EQ(read.status, 200) << window << ": " << read.text;
        EXPECT_EQ(read.body["entries"].size(), rows) << window;
    }
    EXPECT_NE(api.Send("GET", "/v1/leaderboards/week").body["label"], sundayWeek.label);
    redis::Client admin({_redis->Address()});
    EXPECT_EQ(admin.Command({"ZCARD", sundayWeek.key}).integer, 1);
    EXPECT_EQ(admin.Command({"ZCARD", sundayDay.key}).integer, 1);
}

TEST(LeaderboardServerWithoutRedis, AnswersUnavailableWithRetryAfter) {
    SKIP_WITHOUT_REDIS();
    auto redis = std::make_unique<redis_test::RedisSingle>();
    server::ServerOptions options;
    options.port = 0;
    options.threads = 2;
    options.store.seeds = {redis->Address()};
    options.store.redis.maxRetries = 1;
    options.store.redis.retryPause = std::chrono::milliseconds(10);
    options.clock = NoonToday;
    server::LeaderboardServer leaderboard(options);
    ASSERT_GT(leaderboard.Start(), 0);
    Api api(leaderboard.Port());
    const Api::Player player = api.Register("Ann");
    redis->Server().Kill();
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"GET", "/v1/health"}, {"POST", "/v1/runs"}, {"GET", "/v1/leaderboards/all"}}) {
        const Answer answer = api.Send(method, path, "", player.token);
        EXPECT_EQ(answer.status, 503) << path << ": " << answer.text;
        EXPECT_EQ(Code(answer), "unavailable") << path;
        EXPECT_EQ(answer.retryAfter, "1") << path;
    }
}

// The main path over a cluster of three masters with a replica each: the windows on their
// own masters, and every write waited for by a replica.
TEST(LeaderboardServerOnCluster, MainPathWithReplicas) {
    SKIP_WITHOUT_REDIS();
    redis_test::RedisCluster cluster(1);
    server::ServerOptions options;
    options.port = 0;
    options.threads = 2;
    options.store.seeds = cluster.Seeds();
    options.clock = NoonToday;
    server::LeaderboardServer leaderboard(options);
    ASSERT_GT(leaderboard.Start(), 0);
    Api api(leaderboard.Port());
    EXPECT_EQ(api.Send("GET", "/v1/health").body["store"], "cluster");
    const Api::Player ann = api.Register("Ann");
    const Api::Player bob = api.Register("Bob");
    std::vector<int64_t> scores;
    for (const Api::Player& player : {ann, bob}) {
        const Api::Run run = api.StartRun(player);
        const json record = RecordOf(run.seed);
        const Answer posted = api.Post(player, run.id, record);
        ASSERT_EQ(posted.status, 200) << posted.text;
        EXPECT_EQ(api.Post(player, run.id, record).text, posted.text);
        scores.push_back(record["finalScore"]);
    }
    const Answer read = api.Send("GET", "/v1/leaderboards/day", "", bob.token);
    ASSERT_EQ(read.body["entries"].size(), 2u) << read.text;
    EXPECT_EQ(read.body["entries"][0]["score"], std::max(scores[0], scores[1]));
    EXPECT_EQ(read.body["me"]["score"], scores[1]);
    // The windows' keys are on more than one master.
    const std::array<server::Window, 3> windows = server::WindowsAt(NoonToday());
    EXPECT_TRUE(cluster.MasterOf(windows[0].key) != cluster.MasterOf(windows[1].key) ||
                cluster.MasterOf(windows[1].key) != cluster.MasterOf(windows[2].key));
}

} // namespace

// The client on one real Redis: replies of every type, errors as replies, pipelines, lost
// connections, a server that is not there, and AUTH.
#include "redis/Client.h"
#include "support/redis/RedisProcess.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using redis::Reply;
using Type = redis::Reply::Type;

// GTEST_SKIP returns from the function it stands in, so this has to be used in the test body
// itself, before a server is started. Inside a helper it would leave only the helper, and the test
// would run on.
#define SKIP_WITHOUT_REDIS()                                                                                 \
    if (!redis_test::RedisServerInstalled()) {                                                               \
        GTEST_SKIP() << redis_test::RedisMissing;                                                            \
    }

TEST(SingleRedis, EveryReplyTypeAndTheCommandsOwnErrorsAsReplies) {
    SKIP_WITHOUT_REDIS();
    redis_test::RedisSingle server;
    redis::Client client({server.Address()});
    EXPECT_FALSE(client.IsCluster());
    EXPECT_EQ(client.Masters(), std::vector<redis::Endpoint>{server.Address()});

    // The length is given because a string built from the literal alone would end at the zero
    // byte. The value also holds CR LF, which ends lines in the Redis protocol, so a reply must be
    // read by its length and not up to a line break.
    const std::string binary("a\0b\r\n\xff", 6);
    // Every row checks all three fields; those its type does not use must be empty or 0, so
    // nothing may be left over from an earlier reply.
    struct Case {
        std::vector<std::string> argv;
        Type type;
        std::string text;
        int64_t integer;
    };
    // The rows run in order on one server and build on each other: 41 then 42 in the counter, and
    // LPUSH fails because "bytes" already holds a string. The second ZADD answers 0 as it adds no
    // member, and GT keeps p1 at 100 against the lower 50, which ZSCORE confirms.
    const Case cases[] = {
        {{"SET", "bytes", binary}, Type::Status, "OK", 0},
        {{"GET", "bytes"}, Type::String, binary, 0},
        {{"GET", "missing"}, Type::Nil, "", 0},
        {{"INCRBY", "counter", "41"}, Type::Integer, "", 41},
        {{"INCR", "counter"}, Type::Integer, "", 42},
        {{"LPUSH", "bytes", "x"},
         Type::Error,
         "WRONGTYPE Operation against a key holding the wrong kind of value",
         0},
        {{"NOSUCHCOMMAND", "x"},
         Type::Error,
         "ERR unknown command 'NOSUCHCOMMAND', with args beginning with: 'x' ",
         0},
        {{"EVAL", "return redis.error_reply('BAD script')", "0"}, Type::Error, "BAD script", 0},
        {{"ZADD", "board", "GT", "100", "p1", "200", "p2"}, Type::Integer, "", 2},
        {{"ZADD", "board", "GT", "50", "p1"}, Type::Integer, "", 0},
        {{"ZSCORE", "board", "p1"}, Type::String, "100", 0},
        {{"PING"}, Type::Status, "PONG", 0},
    };
    for (const Case& c : cases) {
        const Reply reply = client.Command(c.argv);
        EXPECT_EQ(reply.type, c.type) << c.argv[0] << ": " << reply.text;
        EXPECT_EQ(reply.text, c.text) << c.argv[0];
        EXPECT_EQ(reply.integer, c.integer) << c.argv[0];
    }
    // REV puts the highest score first, and WITHSCORES makes one flat list of member, score,
    // member, score.
    const Reply top = client.Command({"ZRANGE", "board", "0", "9", "REV", "WITHSCORES"});
    ASSERT_EQ(top.type, Type::Array);
    std::vector<std::string> words;
    for (const Reply& element : top.elements) {
        words.push_back(element.text);
    }
    EXPECT_EQ(words, (std::vector<std::string>{"p2", "200", "p1", "100"}));
    EXPECT_EQ(client.Command({"LPUSH", "bytes", "x"}).ErrorCode(), "WRONGTYPE");
    // An error reply is an answer like the others: after several of them the first connection is
    // still the one in use.
    EXPECT_EQ(client.Stats().connections, 1u);
}

TEST(SingleRedis, PipelineAnswersEveryCommandInOrderOverOneConnection) {
    SKIP_WITHOUT_REDIS();
    redis_test::RedisSingle server;
    redis::Client client({server.Address()});
    // The key is passed beside the commands, since one such as WAIT names no key itself.
    const std::vector<Reply> replies = client.Pipeline("board", {{"ZADD", "board", "GT", "7", "p1"},
                                                                 {"WAIT", "1", "20"},
                                                                 {"ZREVRANK", "board", "p1"},
                                                                 {"HGET", "board", "x"},
                                                                 {"ZCARD", "board"}});
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(replies[0].integer, 1);
    // No replica: WAIT answers 0 after its 20 ms.
    EXPECT_EQ(replies[1].type, Type::Integer);
    EXPECT_EQ(replies[1].integer, 0);
    // Ranks count from 0, so the board's only member is at 0.
    EXPECT_EQ(replies[2].integer, 0);
    // HGET on a sorted set fails in the middle of the pipeline, yet ZCARD after it is still
    // answered in its place.
    EXPECT_EQ(replies[3].ErrorCode(), "WRONGTYPE");
    EXPECT_EQ(replies[4].integer, 1);
    // An empty pipeline is allowed and gives an empty list; Scatter, tested below, refuses one.
    EXPECT_TRUE(client.Pipeline("board", {}).empty());
    EXPECT_EQ(client.Stats().connections, 1u);
}

TEST(SingleRedis, ConnectionKilledByTheServerIsOpenedAgain) {
    SKIP_WITHOUT_REDIS();
    redis_test::RedisSingle server;
    redis::Client client({server.Address()});
    ASSERT_EQ(client.Command({"SET", "k", "v"}).text, "OK");
    redis::Client other({server.Address()});
    const auto kill = [&other] {
        // SKIPME spares the connection that sends the command, so the one killed is that of the
        // client under test. The count of 1 checks this: with 0 the test would go on without
        // having broken anything.
        const Reply killed = other.Command({"CLIENT", "KILL", "TYPE", "normal", "SKIPME", "yes"});
        ASSERT_EQ(killed.integer, 1) << killed.text;
    };
    kill();
    // The caller sees only the answer. The loss shows in the counters alone, as a second
    // connection and at least one retry.
    EXPECT_EQ(client.Command({"GET", "k"}).text, "v");
    EXPECT_EQ(client.Stats().connections, 2u);
    EXPECT_GE(client.Stats().retries, 1u);

    // Pipelines of several keys: one connection, every reply in its pipeline's order; after a
    // broken connection each pipeline is sent again by itself.
    const std::vector<redis::Client::KeyedPipeline> pipelines{
        {"a", {{"INCR", "a"}, {"GET", "k"}}}, {"b", {{"HSET", "b", "f", "1"}}}, {"k", {{"LPUSH", "k", "x"}}}};
    for (int round = 1; round <= 2; ++round) {
        const std::vector<std::vector<Reply>> replies = client.Scatter(pipelines);
        ASSERT_EQ(replies.size(), 3u);
        ASSERT_EQ(replies[0].size(), 2u);
        EXPECT_EQ(replies[0][0].integer, round);
        EXPECT_EQ(replies[0][1].text, "v");
        ASSERT_EQ(replies[1].size(), 1u);
        // HSET answers with the number of new fields: 1 in the first round, 0 once the field
        // exists. INCR likewise follows the round, while LPUSH on the string "k" fails each time
        // and leaves "v" in place.
        EXPECT_EQ(replies[1][0].integer, round == 1 ? 1 : 0);
        ASSERT_EQ(replies[2].size(), 1u);
        EXPECT_EQ(replies[2][0].ErrorCode(), "WRONGTYPE");
        EXPECT_EQ(client.Stats().connections, 2u);
    }
    kill();
    const std::vector<std::vector<Reply>> again = client.Scatter(pipelines);
    // Rounds one and two left "a" at 2, so 3 means the INCR took effect exactly once although the
    // connection was lost before this call.
    EXPECT_EQ(again[0][0].integer, 3);
    EXPECT_EQ(again[0][1].text, "v");
    EXPECT_EQ(again[1][0].integer, 0);
    EXPECT_EQ(again[2][0].ErrorCode(), "WRONGTYPE");
    EXPECT_EQ(client.Stats().connections, 3u);
    EXPECT_THROW((void)client.Scatter({{"a", {}}}), std::invalid_argument);
}

TEST(SingleRedis, NothingListeningIsUnavailableWithinItsBound) {
    // No Redis is needed here, so this test is not skipped without one.
    const redis_test::RefusingPort refusing;
    const int port = refusing.Port();
    redis::Client client({{"127.0.0.1", port}});
    const auto start = std::chrono::steady_clock::now();
    try {
        (void)client.Command({"GET", "k"});
        FAIL() << "a command to a port nothing listens on answered";
    } catch (const redis::Unavailable& unavailable) {
        EXPECT_NE(std::string(unavailable.what()).find("127.0.0.1:" + std::to_string(port)),
                  std::string::npos)
            << unavailable.what();
    }
    const auto took = std::chrono::steady_clock::now() - start;
    // Six pauses of 25 ms doubling (1.575 s), refused connections answering at once.
    EXPECT_GE(took, std::chrono::milliseconds(1500));
    EXPECT_LT(took, std::chrono::milliseconds(3000));
    EXPECT_EQ(client.Stats().retries, 6u);
}

TEST(SingleRedis, ServerThatAnswersNothingIsUnavailableWithinTheCallLimit) {
    SKIP_WITHOUT_REDIS();
    redis_test::RedisSingle server;
    redis::Options options;
    options.commandTimeout = std::chrono::milliseconds(200);
    options.callLimit = std::chrono::milliseconds(500);
    redis::Client client({server.Address()}, options);
    // This opens the connection before the freeze, so the next command meets a server that goes
    // silent and not one that cannot be reached.
    ASSERT_EQ(client.Command({"SET", "k", "v"}).text, "OK");

    server.Server().Freeze();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW((void)client.Command({"GET", "k"}), redis::Unavailable);
    const auto took = std::chrono::steady_clock::now() - start;
    // Thawed before the times are checked, so that the same client can be used again at the end,
    // after its failed call.
    server.Server().Thaw();
    // Tries of 200 ms each until the 500 ms are spent; the one under way finishes.
    EXPECT_GE(took, std::chrono::milliseconds(500));
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    EXPECT_EQ(client.Command({"GET", "k"}).text, "v");
}

TEST(SingleRedis, PasswordFromOptionsAndARefusedOneNeverShown) {
    SKIP_WITHOUT_REDIS();
    const std::string password = "setting-value-7f3a";
    redis_test::ServerOptions options;
    options.extraArguments = {"--requirepass", password};
    redis_test::RedisSingle server(options);

    redis::Options right;
    right.password = password;
    redis::Client client({server.Address()}, right);
    EXPECT_EQ(client.Command({"SET", "k", "v"}).text, "OK");

    redis::Options unset;
    // A single retry keeps the test short; the default would add the longer pauses timed above.
    unset.maxRetries = 1;
    redis::Client none({server.Address()}, unset);
    EXPECT_THROW((void)none.Command({"GET", "k"}), redis::Unavailable);

    redis::Options wrong;
    // The wrong password contains the right one, so the search for the right one in the message
    // below would find either of them.
    wrong.password = "not-" + password;
    wrong.maxRetries = 1;
    redis::Client refused({server.Address()}, wrong);
    try {
        (void)refused.Command({"GET", "k"});
        FAIL() << "a wrong password was let in";
    } catch (const redis::Unavailable& unavailable) {
        const std::string message = unavailable.what();
        EXPECT_NE(message.find("AUTH refused"), std::string::npos) << message;
        EXPECT_EQ(message.find(password), std::string::npos) << message;
    }
}

} // namespace

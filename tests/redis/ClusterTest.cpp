// The client on a real Redis Cluster of three masters with a replica each: routing, pipelines,
// MOVED after a slot migration, ASK during one, and a master killed under it.
#include "redis/Client.h"
#include "support/redis/RedisProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace {

using redis::Reply;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

#define SKIP_WITHOUT_REDIS()                                                                                 \
    if (!redis_test::RedisServerInstalled()) {                                                               \
        GTEST_SKIP() << redis_test::RedisMissing;                                                            \
    }

TEST(RedisCluster, CommandsAndPipelinesReachEveryMaster) {
    SKIP_WITHOUT_REDIS();
    redis_test::RedisCluster cluster;
    // One seed is enough: the map names the rest.
    redis::Client client({cluster.Seeds().back()});
    EXPECT_TRUE(client.IsCluster());
    EXPECT_EQ(client.Masters().size(), 3u);

    std::set<std::string> nodes;
    for (int i = 0; i < 60; ++i) {
        const std::string key = "key:" + std::to_string(i);
        ASSERT_EQ(client.Command({"SET", key, std::to_string(i)}).text, "OK") << key;
        nodes.insert(client.NodeOfKey(key).ToString());
    }
    EXPECT_EQ(nodes.size(), 3u);
    for (int i = 0; i < 60; ++i) {
        const std::string key = "key:" + std::to_string(i);
        EXPECT_EQ(client.Command({"GET", key}).text, std::to_string(i));
        // Each key is where the cluster itself says it is.
        EXPECT_EQ(client.NodeOfKey(key), cluster.Node(cluster.MasterOf(key)).Address()) << key;
    }

    // A player's keys share a hash tag, so one pipeline holds them all; WAIT sees the replica.
    const std::vector<Reply> replies = client.Pipeline("{p7}", {{"HSET", "{p7}:player", "name", "Ada"},
                                                                {"ZADD", "{p7}:runs", "GT", "10", "r1"},
                                                                {"WAIT", "1", "1000"},
                                                                {"HGET", "{p7}:player", "name"},
                                                                {"ZSCORE", "{p7}:runs", "r1"}});
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(replies[2].type, Reply::Type::Integer);
    EXPECT_GE(replies[2].integer, 1);
    EXPECT_EQ(replies[3].text, "Ada");
    EXPECT_EQ(replies[4].text, "10");
    // Pipelines on keys of every master at once, each with its own WAIT: every node's part goes
    // over the connection the node already has.
    std::vector<redis::Client::KeyedPipeline> scattered;
    std::set<std::string> scatteredNodes;
    for (int i = 0; i < 12; ++i) {
        const std::string key = "count:" + std::to_string(i);
        scattered.push_back({key, {{"INCRBY", key, std::to_string(i)}, {"WAIT", "1", "1000"}}});
        scatteredNodes.insert(client.NodeOfKey(key).ToString());
    }
    EXPECT_EQ(scatteredNodes.size(), 3u);
    const std::vector<std::vector<Reply>> posted = client.Scatter(scattered);
    ASSERT_EQ(posted.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(posted[static_cast<size_t>(i)].size(), 2u);
        EXPECT_EQ(posted[static_cast<size_t>(i)][0].integer, i);
        EXPECT_GE(posted[static_cast<size_t>(i)][1].integer, 1);
    }
    // Keys of two slots in one command: the cluster's own error, as a reply.
    EXPECT_EQ(client.Command({"MGET", "key:1", "key:2"}).ErrorCode(), "CROSSSLOT");
    EXPECT_EQ(client.Command({"PING"}).text, "PONG");
    // A script's key follows its body and count.
    EXPECT_EQ(client.Command({"EVAL", "return redis.call('GET', KEYS[1])", "1", "key:5"}).text, "5");
    EXPECT_EQ(client.Stats().moved, 0u);
    // MEMORY is sent as keyless, to any node: the MOVED of a node that has not the key is followed.
    for (int i = 0; i < 6; ++i) {
        const Reply usage = client.Command({"MEMORY", "USAGE", "key:" + std::to_string(i)});
        EXPECT_EQ(usage.type, Reply::Type::Integer) << usage.text;
        EXPECT_GT(usage.integer, 0);
    }
    EXPECT_GE(client.Stats().moved, 1u);
    // Those MOVED answers named the keys' true masters: the map stays right.
    const uint64_t moved = client.Stats().moved;
    EXPECT_EQ(client.Command({"GET", "key:7"}).text, "7");
    EXPECT_EQ(client.Stats().moved, moved);
    EXPECT_EQ(client.Stats().asked, 0u);
    EXPECT_LE(client.Stats().connections, 4u);
}

TEST(RedisCluster, AskDuringASlotMigrationAndMovedAfterIt) {
    SKIP_WITHOUT_REDIS();
    redis_test::RedisCluster cluster;
    redis::Client client(cluster.Seeds());
    const std::string slot = std::to_string(redis::KeySlot("{mig}"));
    const int source = cluster.MasterOf("{mig}");
    const int target = (source + 1) % 3;
    const std::string sourceId = cluster.NodeId(source);
    const std::string targetId = cluster.NodeId(target);
    ASSERT_EQ(client.Command({"SET", "{mig}a", "A"}).text, "OK");
    ASSERT_EQ(client.Command({"SET", "{mig}b", "B"}).text, "OK");
    ASSERT_EQ(client.NodeOfKey("{mig}a"), cluster.Node(source).Address());

    // The slot half moved: {mig}a on the target, {mig}b still on the source.
    ASSERT_FALSE(cluster.Call(target, {"CLUSTER", "SETSLOT", slot, "IMPORTING", sourceId}).IsError());
    ASSERT_FALSE(cluster.Call(source, {"CLUSTER", "SETSLOT", slot, "MIGRATING", targetId}).IsError());
    const redis::Endpoint to = cluster.Node(target).Address();
    const Reply migrated = cluster.Call(
        source, {"MIGRATE", to.host, std::to_string(to.port), "", "0", "5000", "KEYS", "{mig}a"});
    ASSERT_EQ(migrated.text, "OK") << migrated.text;

    EXPECT_EQ(client.Command({"GET", "{mig}a"}).text, "A");
    EXPECT_EQ(client.Stats().asked, 1u);
    EXPECT_EQ(client.Command({"GET", "{mig}b"}).text, "B");
    EXPECT_EQ(client.Stats().asked, 1u);
    // A new key of a migrating slot is made on the target; a whole pipeline follows the ASK.
    const std::vector<Reply> asked =
        client.Pipeline("{mig}", {{"SET", "{mig}c", "C"}, {"GET", "{mig}c"}, {"WAIT", "1", "1000"}});
    EXPECT_EQ(asked[0].text, "OK");
    EXPECT_EQ(asked[1].text, "C");
    EXPECT_GE(asked[2].integer, 1);
    EXPECT_EQ(client.Stats().asked, 2u);
    // Among pipelines sent at once, the one answered ASK goes again by itself; the others stand.
    const std::vector<std::vector<Reply>> scattered = client.Scatter(
        {{"{mig}", {{"GET", "{mig}a"}}}, {"{mig}", {{"GET", "{mig}b"}}}, {"other", {{"SET", "other", "O"}}}});
    ASSERT_EQ(scattered.size(), 3u);
    EXPECT_EQ(scattered[0][0].text, "A");
    EXPECT_EQ(scattered[1][0].text, "B");
    EXPECT_EQ(scattered[2][0].text, "OK");
    EXPECT_EQ(client.Stats().asked, 3u);
    EXPECT_EQ(client.Stats().moved, 0u);
    // ASK is for one try: the map still names the source.
    EXPECT_EQ(client.NodeOfKey("{mig}b"), cluster.Node(source).Address());
    // A second client that learns the map now, to meet the MOVED of its pipelines sent at once.
    redis::Client second(cluster.Seeds());
    ASSERT_EQ(second.NodeOfKey("{mig}b"), cluster.Node(source).Address());

    ASSERT_EQ(
        cluster.Call(source, {"MIGRATE", to.host, std::to_string(to.port), "", "0", "5000", "KEYS", "{mig}b"})
            .text,
        "OK");
    for (const int node : {target, source, (source + 2) % 3}) {
        ASSERT_FALSE(cluster.Call(node, {"CLUSTER", "SETSLOT", slot, "NODE", targetId}).IsError());
    }

    const uint64_t refreshes = client.Stats().mapRefreshes;
    EXPECT_EQ(client.Command({"GET", "{mig}b"}).text, "B");
    EXPECT_EQ(client.Stats().moved, 1u);
    EXPECT_EQ(client.NodeOfKey("{mig}b"), to);
    // The next call reads the whole map again first and goes straight to the target.
    EXPECT_EQ(client.Command({"GET", "{mig}a"}).text, "A");
    EXPECT_EQ(client.Stats().moved, 1u);
    EXPECT_EQ(client.Stats().mapRefreshes, refreshes + 1);
    EXPECT_EQ(client.Command({"GET", "{mig}c"}).text, "C");

    const std::vector<std::vector<Reply>> moved =
        second.Scatter({{"other", {{"GET", "other"}}}, {"{mig}", {{"GET", "{mig}b"}, {"GET", "{mig}c"}}}});
    EXPECT_EQ(moved[0][0].text, "O");
    ASSERT_EQ(moved[1].size(), 2u);
    EXPECT_EQ(moved[1][0].text, "B");
    EXPECT_EQ(moved[1][1].text, "C");
    EXPECT_EQ(second.Stats().moved, 1u);
    EXPECT_EQ(second.NodeOfKey("{mig}b"), to);

    // A slot's new owner told to the old owner before the new one: each names the other. The
    // client waits for the change with its bounded retries instead of following them round.
    const std::string emptySlot = std::to_string(redis::KeySlot("{pp}"));
    const int owner = cluster.MasterOf("{pp}");
    const int heir = (owner + 1) % 3;
    redis::Options brief;
    brief.maxRetries = 2;
    redis::Client third(cluster.Seeds(), brief);
    ASSERT_TRUE(third.Command({"GET", "{pp}x"}).IsNil());
    ASSERT_FALSE(
        cluster.Call(heir, {"CLUSTER", "SETSLOT", emptySlot, "IMPORTING", cluster.NodeId(owner)}).IsError());
    ASSERT_FALSE(
        cluster.Call(owner, {"CLUSTER", "SETSLOT", emptySlot, "NODE", cluster.NodeId(heir)}).IsError());
    try {
        (void)third.Command({"GET", "{pp}x"});
        ADD_FAILURE() << "answered while two nodes named each other";
    } catch (const redis::Unavailable& unavailable) {
        EXPECT_NE(std::string(unavailable.what()).find("each named the other"), std::string::npos)
            << unavailable.what();
    }
    EXPECT_GE(third.Stats().retries, 1u);
    for (const int node : {heir, (owner + 2) % 3}) {
        ASSERT_FALSE(
            cluster.Call(node, {"CLUSTER", "SETSLOT", emptySlot, "NODE", cluster.NodeId(heir)}).IsError());
    }
    EXPECT_TRUE(third.Command({"GET", "{pp}x"}).IsNil());
    EXPECT_EQ(third.NodeOfKey("{pp}x"), cluster.Node(heir).Address());
}

// Slow: about 3 to 5 s for the replica to take over (node time-out 1.5 s).
TEST(RedisClusterFailover, SlowMasterKilledIsUnavailableThenItsReplicaAnswers) {
    SKIP_WITHOUT_REDIS();
    redis_test::RedisCluster cluster(1, 1500);
    redis::Options options;
    // 25 + 50 + 100 ms of tries: far less than the node time-out, so the first call fails.
    options.maxRetries = 3;
    redis::Client client(cluster.Seeds(), options);
    const std::vector<Reply> written =
        client.Pipeline("{fo}", {{"ZADD", "{fo}:board", "GT", "4242", "p1"}, {"WAIT", "1", "1000"}});
    ASSERT_EQ(written[0].integer, 1);
    ASSERT_GE(written[1].integer, 1) << "the write reached no replica";

    const int master = cluster.MasterOf("{fo}");
    std::string elsewhere;
    for (int i = 0; elsewhere.empty(); ++i) {
        const std::string key = "{o" + std::to_string(i) + "}";
        if (cluster.MasterOf(key) != master) {
            elsewhere = key;
        }
    }
    cluster.KillNode(master);
    const auto killed = Clock::now();
    EXPECT_THROW((void)client.Command({"ZSCORE", "{fo}:board", "p1"}), redis::Unavailable);
    EXPECT_LT(Clock::now() - killed, 1s);
    // Keys of the other masters answer all along.
    EXPECT_EQ(client.Command({"SET", elsewhere, "x"}).text, "OK");

    // The same client, asked again and again, answers by itself once the replica took over.
    Reply score;
    bool answered = false;
    while (!answered && Clock::now() - killed < 15s) {
        try {
            score = client.Command({"ZSCORE", "{fo}:board", "p1"});
            answered = true;
        } catch (const redis::Unavailable&) {
            std::this_thread::sleep_for(100ms);
        }
    }
    ASSERT_TRUE(answered) << "no answer 15 s after the master was killed";
    const auto recovered = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed);
    std::printf("answered again %lld ms after the kill\n", static_cast<long long>(recovered.count()));
    EXPECT_EQ(score.text, "4242") << "an acknowledged write was lost in the failover";
    EXPECT_EQ(client.Command({"ZADD", "{fo}:board", "GT", "5000", "p1"}).integer, 0);
    EXPECT_EQ(client.Command({"ZSCORE", "{fo}:board", "p1"}).text, "5000");
}

} // namespace

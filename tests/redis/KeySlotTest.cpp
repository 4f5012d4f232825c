// KeySlot against the slots Redis itself reports (CLUSTER KEYSLOT).
#include "redis/KeySlot.h"
#include "support/redis/RedisProcess.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Checks the client's own slot calculation in two ways. The first test needs no server: it pins
// one known checksum and a table of which part of a key is hashed. The second sends fixed and
// random keys to a real server started in cluster mode and compares its answer with KeySlot key by
// key, so it is skipped where no Redis server is installed.
TEST(KeySlot, CrcCheckValueAndHashTags) {
    // The check value of CRC16/XMODEM over "123456789" is 0x31C3.
    EXPECT_EQ(redis::KeySlot("123456789"), 0x31C3 % redis::SlotCount);
    struct Case {
        std::string_view key;
        std::string_view hashed;
    };
    // The hashed part runs from the first '{' to the first '}' after it, so "{{a}}" gives "{a" and
    // the leading '}' of "}{a}" is passed over. With nothing between the two, as in "{}x", or no
    // '}' after the '{', as in "x}{", the whole key is hashed.
    const Case cases[] = {
        {"plain", "plain"}, {"{user1}.name", "user1"},
        {"a{b}c{d}", "b"},  {"{}x", "{}x"},
        {"{", "{"},         {"x{y", "x{y"},
        {"}{a}", "a"},      {"{{a}}", "{a"},
        {"", ""},           {"lb:{all}", "all"},
        {"x}{", "x}{"},     {"{a}{}", "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redis::HashedPart(c.key), c.hashed) << c.key;
        EXPECT_EQ(redis::KeySlot(c.key), redis::KeySlot(c.hashed)) << c.key;
    }
}

TEST(KeySlot, MatchesClusterKeyslot) {
    if (!redis_test::RedisServerInstalled()) {
        GTEST_SKIP() << redis_test::RedisMissing;
    }
    // CLUSTER KEYSLOT needs cluster support, not an assigned slot.
    redis_test::ServerOptions options;
    options.cluster = true;
    redis_test::RedisSingle server(options);
    redis::Client client({server.Address()});

    // The strings holding a NUL byte are given their length, since a plain literal would end at
    // the NUL.
    std::vector<std::string> keys = {"",
                                     "a",
                                     "foo",
                                     "123456789",
                                     "{user1000}.following",
                                     "{user1000}.followers",
                                     "foo{}{bar}",
                                     "foo{{bar}}zap",
                                     "foo{bar}{zap}",
                                     "{}",
                                     "{",
                                     "}",
                                     "{a",
                                     "a}",
                                     "}{",
                                     "{{}}",
                                     "{}{a}",
                                     "lb:{all}:scores",
                                     "lb:{week:2027-W01}",
                                     std::string("nul\0byte", 8),
                                     std::string("{\0}", 3),
                                     "\xc3\xa9t\xc3\xa9",
                                     "{\xe6\x97\xa5}\xe6\x9c\xac",
                                     "\xff\xfe\x80",
                                     std::string(1000, 'k')};
    // A few hundred random keys of random bytes, braces among them more often than chance.
    std::mt19937 generator(20270103);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> brace(0, 9);
    for (int i = 0; i < 300; ++i) {
        std::string key;
        const int size = length(generator);
        for (int b = 0; b < size; ++b) {
            const int pick = brace(generator);
            // Two picks in ten force a brace, one of each kind; the other eight take any byte,
            // which may be a brace too.
            key.push_back(pick == 0 ? '{' : pick == 1 ? '}' : static_cast<char>(byte(generator)));
        }
        keys.push_back(key);
    }
    // commands[i] asks about keys[i], so both lists must keep the same order.
    std::vector<std::vector<std::string>> commands;
    for (const std::string& key : keys) {
        commands.push_back({"CLUSTER", "KEYSLOT", key});
    }
    int checked = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const redis::Reply reply = client.CommandOnNode(server.Address(), commands[i]);
        ASSERT_EQ(reply.type, redis::Reply::Type::Integer) << reply.text;
        EXPECT_EQ(redis::KeySlot(keys[i]), reply.integer)
            << "key #" << i << " of " << keys[i].size() << " bytes";
        ++checked;
    }
    // 25 fixed keys and 300 random ones: a key added above changes this number.
    EXPECT_EQ(checked, 325);
}

} // namespace

// Figures of the Redis client on loopback: command latency on one Redis and on a cluster, and
// one window's sorted set of a million players (memory, ZREVRANK, the top 10). Starts its own
// servers (tests/support/redis). The bench test runs it with small counts, so it keeps working.
//
//   RedisFigures [--members N] [--commands N] [--queries N]
//     --members   players in the sorted set (default 1000000)
//     --commands  timed commands per latency run (default 20000)
//     --queries   timed ZREVRANK and top-10 reads each (default 10000)
#include "redis/Client.h"
#include "support/redis/RedisProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The most a game can score, and the sorted value the server ranks by: the score with the
// tie-break of who reached it first folded into its low 18 bits.
constexpr int64_t MaxScore = 19'128'960'000;
// Redis keeps sorted-set scores as doubles, which hold whole numbers exactly up to 2^53, about
// 9.01e15. The top score shifted by 18 bits is about 5.01e15, so no ranking value here is rounded;
// a wider tie-break or a higher MaxScore must stay under that bound.
constexpr int TieBits = 18;

// Keeps every sample, not a running mean, because percentiles need the whole distribution.
struct Latencies {
    std::vector<double> micros;

    template <typename Call>
    void Time(Call&& call) {
        // Whatever the call does is inside the timed span, including the check of its reply; work
        // done before Time() is called is not.
        const auto start = Clock::now();
        call();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // Sorts the samples in place, so their order of arrival is lost afterwards. The index is
    // rounded down with no interpolation: for 200 samples p99 gives 0.99 * 199 = 197.01, so
    // micros[197].
    [[nodiscard]] double Percentile(double p) {
        std::sort(micros.begin(), micros.end());
        const auto index = static_cast<size_t>(p / 100.0 * static_cast<double>(micros.size() - 1));
        return micros[index];
    }
    [[nodiscard]] double Total() const {
        double sum = 0;
        for (const double m : micros) {
            sum += m;
        }
        return sum;
    }
    void Print(const char* what) {
        // The rate divides by the summed time of the calls, in seconds, not by the time of the
        // whole loop, so building keys between calls doesn't lower it.
        const double total = Total();
        std::printf("%-44s %7zu calls  p50 %7.1f us  p99 %7.1f us  %8.0f calls/s\n", what, micros.size(),
                    Percentile(50), Percentile(99), static_cast<double>(micros.size()) / (total / 1e6));
    }
};

// A refused command ends the program with code 1, so that a quick error reply can't pass for a
// quick command.
void Check(const redis::Reply& reply, const char* what) {
    if (reply.IsError()) {
        std::fprintf(stderr, "RedisFigures: %s: %s\n", what, reply.text.c_str());
        std::exit(1);
    }
}

// Even turns are timed as SET and odd turns as GET, one at a time on one client, so both commands
// meet the same state of the machine. The keys carry no hash tag, so on a cluster the 1000 names
// spread over the slots.
void CommandLatency(redis::Client& client, int commands, const char* label) {
    Latencies sets;
    Latencies gets;
    for (int i = 0; i < commands; ++i) {
        const std::string key = "key:" + std::to_string(i % 1000);
        if (i % 2 == 0) {
            sets.Time([&] { Check(client.Command({"SET", key, "value"}), "SET"); });
        } else {
            gets.Time([&] { Check(client.Command({"GET", key}), "GET"); });
        }
    }
    std::printf("%s\n", label);
    sets.Print("  SET");
    gets.Print("  GET");
}

// Measures a write that waits for a replica: ZADD and WAIT go out in one pipeline, and the sample
// covers both.
void PostLatency(redis::Client& client, int commands) {
    Latencies posts;
    for (int i = 0; i < commands; ++i) {
        // Only the part in braces is hashed to a slot, so {w0}, {w1} and {w2} give three fixed
        // slots for the boards.
        const std::string key = "{w" + std::to_string(i % 3) + "}:board";
        posts.Time([&] {
            // Scores rise with i, so GT lets every write through: the same board and player come
            // round after 1500 turns, for example 0 at i = 0 and then 1500.
            const auto replies =
                client.Pipeline(key, {{"ZADD", key, "GT", std::to_string(i), "p" + std::to_string(i % 500)},
                                      {"WAIT", "1", "100"}});
            // Only ZADD is checked. WAIT answers with the number of replicas that confirmed, and
            // running out its 100 ms is a lower number, not an error.
            Check(replies[0], "ZADD");
        });
    }
    posts.Print("  pipeline ZADD GT + WAIT 1 100");
}

std::string InfoField(const std::string& info, const std::string& field) {
    std::istringstream lines(info);
    std::string line;
    while (std::getline(lines, line)) {
        // The colon is part of the match, otherwise "used_memory" would also match
        // "used_memory_human".
        if (line.rfind(field + ":", 0) == 0) {
            // INFO lines end in CR LF and getline removes only the LF. For "used_memory:123" plus
            // CR, the last other character is at 14 and the name is 11 long, so 14 - 11 = 3
            // characters are taken.
            return line.substr(field.size() + 1, line.find_last_not_of("\r") - field.size());
        }
    }
    return "?";
}

void MillionMembers(int members, int queries) {
    // A server of its own, so the growth of used_memory isn't mixed with keys from the earlier
    // runs.
    redis_test::RedisSingle server;
    redis::Client client({server.Address()});
    const std::string key = "lb:{all}";
    const std::string before = InfoField(client.Command({"INFO", "memory"}).text, "used_memory");

    // The fixed seed makes the ids and scores the same from run to run with the same standard
    // library, so figures can be compared.
    std::mt19937_64 generator(20270103);
    std::uniform_int_distribution<int64_t> score(0, MaxScore);
    std::vector<std::string> players;
    players.reserve(static_cast<size_t>(members));
    constexpr int Batch = 1000;
    const auto loadStart = Clock::now();
    for (int first = 0; first < members; first += Batch) {
        std::vector<std::string> zadd = {"ZADD", key, "GT"};
        // The last command may be shorter: 2500 members go out as 1000, 1000 and 500.
        for (int i = first; i < std::min(members, first + Batch); ++i) {
            // Sixteen hex digits and the closing null; the zero padding gives every id the same
            // length, which keeps the bytes per player even.
            char id[17];
            std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(generator()));
            players.emplace_back(id);
            // The low 18 bits are all set, so the values are as large as real ones can be: a score
            // of 5 becomes 5 * 262144 + 262143 = 1572863.
            const int64_t value = score(generator) * (int64_t{1} << TieBits) + ((int64_t{1} << TieBits) - 1);
            zadd.push_back(std::to_string(value));
            zadd.push_back(players.back());
        }
        Check(client.Command(zadd), "ZADD");
    }
    const double loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();
    const redis::Reply count = client.Command({"ZCARD", key});
    const std::string after = InfoField(client.Command({"INFO", "memory"}).text, "used_memory");
    // SAMPLES 0 makes Redis measure every member instead of estimating from a few.
    const redis::Reply usage = client.Command({"MEMORY", "USAGE", key, "SAMPLES", "0"});
    std::printf("one sorted set of %lld players (ZADD GT, 1000 a command, %.1f s)\n",
                static_cast<long long>(count.integer), loadSeconds);
    std::printf("  used_memory %s -> %s bytes (%.1f MiB more); MEMORY USAGE of the key %lld bytes (%.1f "
                "bytes a player)\n",
                before.c_str(), after.c_str(),
                (std::strtod(after.c_str(), nullptr) - std::strtod(before.c_str(), nullptr)) / 1048576.0,
                static_cast<long long>(usage.integer),
                static_cast<double>(usage.integer) /
                    static_cast<double>(std::max<int64_t>(1, count.integer)));

    // Both ends of the range are included, hence size() - 1.
    std::uniform_int_distribution<size_t> pick(0, players.size() - 1);
    Latencies ranks;
    Latencies tops;
    for (int i = 0; i < queries; ++i) {
        const std::string& player = players[pick(generator)];
        ranks.Time([&] { Check(client.Command({"ZREVRANK", key, player}), "ZREVRANK"); });
        tops.Time([&] {
            const redis::Reply top = client.Command({"ZRANGE", key, "0", "9", "REV", "WITHSCORES"});
            // WITHSCORES returns member and score as separate words, so ten players make 20. The
            // set must hold at least ten players for this to pass.
            if (top.elements.size() != 20) {
                std::fprintf(stderr, "RedisFigures: the top 10 came back with %zu words\n",
                             top.elements.size());
                std::exit(1);
            }
        });
    }
    ranks.Print("  ZREVRANK of a random player");
    tops.Print("  ZRANGE 0 9 REV WITHSCORES");
}

// The first match wins. Text that isn't a number becomes 0 in atoi and is refused with the
// negative values; a flag standing last without a value is not looked at, and the fallback is
// used.
int Flag(int argc, char** argv, const std::string& name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            const int value = std::atoi(argv[i + 1]);
            if (value <= 0) {
                std::fprintf(stderr, "RedisFigures: %s wants a positive number\n", name.c_str());
                std::exit(2);
            }
            return value;
        }
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    const int members = Flag(argc, argv, "--members", 1'000'000);
    const int commands = Flag(argc, argv, "--commands", 20'000);
    const int queries = Flag(argc, argv, "--queries", 10'000);
    if (!redis_test::RedisServerInstalled()) {
        std::printf("skipped: %s\n", redis_test::RedisMissing);
        return 0;
    }
    {
        // The braces end the client and then its server before the next measurement starts.
        redis_test::RedisSingle single;
        redis::Client client({single.Address()});
        CommandLatency(client, commands, "one Redis, one connection, loopback");
    }
    {
        redis_test::RedisCluster cluster(1);
        redis::Client client(cluster.Seeds());
        CommandLatency(client, commands, "cluster of 3 masters + 3 replicas, one connection per node");
        // Run only on the cluster, because WAIT 1 needs a replica to answer; with a quarter of the
        // commands, as each one waits for that replica.
        PostLatency(client, commands / 4);
    }
    MillionMembers(members, queries);
    return 0;
}

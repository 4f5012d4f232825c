// What the leaderboard keeps in Redis, one call per step of a request, each on one key's node
// (a Lua script over the keys of one hash tag where a step reads and writes together) but the
// ranking of a score, which sends one script to each window's node at once.
//
// Keys (every one with a hash tag, so that a cluster keeps a player's keys on one master and
// spreads the windows over the masters):
//   gt:p:{ID}                 hash: name, token (SHA-256 of the token), created (s since 1970)
//   gt:p:{ID}:rate:MINUTE     the player's requests in that minute
//   gt:p:{ID}:runs:YYYYMMDD   runs issued to the player that UTC day
//   gt:p:{ID}:run:RUN         hash: seed, expires, created; record (SHA-256 of the posted record
//                             once one is taken) and answer (the post's answer, once given)
//   gt:a:{ADDRESS}:MINUTE     an address's requests in that minute
//   gt:lb:{all}, gt:lb:{week:2026-W53}, gt:lb:{day:2027-01-03}
//                             the windows' sorted sets (member: player id, value: SortValue),
//                             with :ties (arrivals per score) and :names (the shown names)
#pragma once

#include "server/Windows.h"

#include "redis/Reply.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace redis {
class Client;
}

namespace server {

struct StoreOptions {
    std::vector<redis::Endpoint> seeds;
    redis::Options redis;
    int32_t addressLimit = 1200; // requests a minute
    int32_t playerLimit = 600;   // requests a minute
    int32_t runsPerDay = 100;
    // WAIT 1 this long after a post's writes, when the node has replicas.
    int32_t waitMilliseconds = 50;
};

// The answer of a step that may be refused by the store itself.
enum class Verdict {
    Ok,
    Forbidden,   // no such player, or the token's digest is not the player's
    Limited,     // past the player's requests a minute
    RunsUsedUp,  // past the runs a day
    UnknownRun,  // no such run for this player
    OtherRecord, // the run was taken by another record
    SameRecord,  // the run was taken by this very record before
};

struct Player {
    std::string id;
    std::string name;
};

struct RunState {
    uint64_t seed = 0;
    int64_t expires = 0;
    std::string recordDigest; // empty while unused
    std::string answer;       // empty until a post was answered
};

struct Row {
    int64_t rank = 0;
    std::string playerId;
    std::string name;
    int64_t score = 0;
};

struct Standings {
    std::vector<Row> entries;
    std::optional<Row> me;
};

// One per server; each worker thread gets its own Redis client from it. Every call may throw
// redis::Unavailable (answer 503): no node answers, the store is failing over, or no replica
// took a write in time; any other error reply of Redis is std::runtime_error (500).
class Store {
public:
    explicit Store(StoreOptions options);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    [[nodiscard]] const StoreOptions& Options() const { return _options; }
    // "single" or "cluster"; PINGs a node.
    [[nodiscard]] std::string Health();

    // False past the address's requests a minute; `retryAfter` is then the seconds left.
    [[nodiscard]] bool CountAddress(const std::string& address, int64_t now, int64_t& retryAfter);

    void CreatePlayer(const std::string& id, const std::string& tokenDigest, const std::string& name,
                      int64_t now);
    // Checks the token's digest and counts the request against the player's limit.
    [[nodiscard]] Verdict Authenticate(const std::string& id, const std::string& tokenDigest, int64_t now,
                                       Player& player, int64_t& retryAfter);
    [[nodiscard]] Verdict Rename(const std::string& id, const std::string& tokenDigest,
                                 const std::string& name, int64_t now, int64_t& retryAfter);

    [[nodiscard]] Verdict IssueRun(const std::string& id, const std::string& tokenDigest,
                                   const std::string& runId, uint64_t seed, int64_t expires, int64_t now,
                                   int64_t& retryAfter);
    // The run as it stands, with the authentication of a post.
    [[nodiscard]] Verdict ReadRun(const std::string& id, const std::string& tokenDigest,
                                  const std::string& runId, int64_t now, Player& player, RunState& run,
                                  int64_t& retryAfter);
    // Takes the run for this record: Ok the first time, SameRecord (with the answer kept, if
    // any) when this record took it before, OtherRecord when another did.
    [[nodiscard]] Verdict ClaimRun(const std::string& id, const std::string& runId,
                                   const std::string& recordDigest, std::string& answer);
    void KeepAnswer(const std::string& id, const std::string& runId, const std::string& answer);

    // ZADD GT of the player's score in every window, at once: one round trip to each node that
    // holds one (a single Redis: one round trip). Returns the player's rank in each (1 = best),
    // in the windows' order.
    [[nodiscard]] std::array<int64_t, 3> PostScores(const std::array<Window, 3>& windows,
                                                    const Player& player, int64_t score);
    [[nodiscard]] Standings Read(const Window& window, int32_t limit, const std::optional<Player>& me);
    // The shown name in the windows the player is in.
    void RenameInWindow(const Window& window, const std::string& id, const std::string& name);

    [[nodiscard]] static std::string PlayerKey(const std::string& id);
    [[nodiscard]] static std::string RunKey(const std::string& id, const std::string& runId);

private:
    redis::Client& Redis();
    // EVALSHA, and EVAL when the node has not seen the script yet.
    redis::Reply Script(int script, const std::vector<std::string>& keys,
                        const std::vector<std::string>& args);
    // The same followed by WAIT 1 when the key's node has replicas; throws Unavailable when no
    // replica took the write in time.
    redis::Reply ScriptAndWait(int script, const std::vector<std::string>& keys,
                               const std::vector<std::string>& args);
    void CommandAndWait(const std::string& key, const std::vector<std::string>& argv);
    bool HasReplicas(const std::string& key);
    // The script's command (EVALSHA), or the script itself (EVAL) for a node that lacks it.
    static std::vector<std::string> ScriptCommand(bool withText, int script,
                                                  const std::vector<std::string>& keys,
                                                  const std::vector<std::string>& args);
    // The replies of a script sent with WAIT 1 (when `waited`): its own, checked.
    redis::Reply Checked(std::vector<redis::Reply> replies, bool waited) const;

    StoreOptions _options;
    uint64_t _instance = 0;
};

} // namespace server

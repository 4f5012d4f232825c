// A Redis client that routes each command to the node holding its key's slot: one Redis or a
// Redis Cluster, over hiredis.
#pragma once

#include "redis/KeySlot.h"
#include "redis/Reply.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace redis {

// Not thread-safe: one per worker thread. It holds one connection per node, opened at the
// first command for that node and dropped after an error (the next command opens it again).
//
// The first call asks a seed for CLUSTER SLOTS: a server with cluster support disabled makes
// the client a single-node one (every slot on that server); a cluster's answer fills the slot
// map. A MOVED answer puts the slot on the named node at once and asks for the whole map again
// before the next call; an ASK answer sends ASKING and the command to the named node, for that
// try only. A failure (refused, broken or timed-out connection, CLUSTERDOWN, TRYAGAIN,
// MASTERDOWN, LOADING) refreshes the map and tries again after a short pause, a bounded number
// of times (Options), then throws Unavailable. Every other error (WRONGTYPE, a script's error,
// a wrong number of arguments) is the command's own answer: an Error reply, never an exception.
//
// A command whose connection broke after it was sent may have run before the break: the try
// after it runs it again. Commands sent through this client should bear a second run (ZADD GT,
// HSET, SET NX, a counter that may count one too many).
class Client {
public:
    explicit Client(std::vector<Endpoint> seeds, Options options = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    Client(Client&&) noexcept;
    Client& operator=(Client&&) noexcept;

    // The key is argv[1] (argv[3] for EVAL, EVALSHA and FCALL with keys); a command without a
    // key (PING, INFO, WAIT, CLUSTER ..., TIME, ...) goes to any node, and to the one a MOVED
    // names if it had a key after all.
    Reply Command(const std::vector<std::string>& argv);
    Reply CommandOnKey(std::string_view routingKey, const std::vector<std::string>& argv);
    // Every command on the routing key's node over one connection, in order, so that {"ZADD",
    // ...} then {"WAIT", "1", "50"} waits for that write. A MOVED or ASK answer to any of them
    // sends the whole pipeline again to the named node. One reply per command.
    std::vector<Reply> Pipeline(std::string_view routingKey,
                                const std::vector<std::vector<std::string>>& commands);
    // Several pipelines, each on its own routing key's node, in one round trip: those the slot
    // map puts on one node go over its connection together, and every node's commands are sent
    // before any reply is read. A pipeline answered with a redirect or a transient error, or on
    // a node whose connection failed, is sent again by itself as Pipeline sends one (redirects
    // followed, bounded retries). One list of replies per pipeline, in order.
    struct KeyedPipeline {
        std::string routingKey;
        std::vector<std::vector<std::string>> commands;
    };
    std::vector<std::vector<Reply>> Scatter(const std::vector<KeyedPipeline>& pipelines);
    // One command on one node, with no routing and no redirect followed (INFO of each master,
    // administration, tests). Throws Unavailable when that node does not answer.
    Reply CommandOnNode(const Endpoint& node, const std::vector<std::string>& argv);

    // Whether the servers are a cluster: asks the seeds at the first use (which may throw
    // Unavailable), answers from what it learnt after.
    [[nodiscard]] bool IsCluster() const;
    // The masters that hold slots, as the last slot map named them (the one server when single).
    [[nodiscard]] std::vector<Endpoint> Masters() const;
    // The node the slot map names for a key's slot (asks for the map first if it has none).
    [[nodiscard]] Endpoint NodeOfKey(std::string_view key) const;

    // What the client did, for tests and figures.
    struct Statistics {
        uint64_t moved = 0;
        uint64_t asked = 0;
        uint64_t retries = 0;
        uint64_t mapRefreshes = 0;
        uint64_t connections = 0;
    };
    [[nodiscard]] Statistics Stats() const;

private:
    // The connections and the slot map; behind a pointer so that the queries above, which may
    // have to load the map first, stay const for the caller.
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace redis

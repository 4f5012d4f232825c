// Real redis-server processes for tests: one server, or a cluster of three masters with
// replicas, on free loopback ports with their files in a temporary folder, stopped and removed
// at the end.
//
//     if (!redis_test::RedisServerInstalled()) GTEST_SKIP() << redis_test::RedisMissing;
//     redis_test::RedisSingle single;                 // one server, answering PING
//     redis::Client client({single.Address()});
//
//     redis_test::RedisCluster cluster;               // 3 masters, 1 replica each, state ok
//     redis::Client client(cluster.Seeds());
//     cluster.KillNode(cluster.MasterOf("{p}:key"));  // its replica takes over after about
//     cluster.WaitUntilHealthy();                     // the node time-out (1.5 s by default)
//
// Every server is killed by the kernel when the test process ends (PR_SET_PDEATHSIG), so that
// a test killed by its time-out leaves no server behind. A server that cannot start (its port taken in the
// meantime by another program) is started again on other ports, a few times.
#pragma once

#include "redis/Client.h"
#include "support/TemporaryDirectory.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace redis_test {

// Whether redis-server can be run here; the message a test skips with when it cannot.
[[nodiscard]] bool RedisServerInstalled();
inline constexpr const char* RedisMissing = "redis-server is not installed: scripts/setup installs it";

// A loopback port that nothing listens on at the time of the call.
[[nodiscard]] int FreeLoopbackPort();

// A loopback port held bound and never listened on, for as long as this lives: a connection to
// it is refused, and no other process (another test's server, say) can take it meanwhile.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    [[nodiscard]] int Port() const { return _port; }

private:
    int _socket = -1;
    int _port = 0;
};

struct ServerOptions {
    bool cluster = false;
    // cluster-node-timeout: how long a master may be silent before its replica takes over.
    int nodeTimeoutMs = 1500;
    // More "--name value" words for redis-server.
    std::vector<std::string> extraArguments;
};

// One redis-server bound to 127.0.0.1 with its log (redis.log) and data in `folder`.
class RedisServer {
public:
    RedisServer(std::filesystem::path folder, ServerOptions options = {});
    ~RedisServer();
    RedisServer(const RedisServer&) = delete;
    RedisServer& operator=(const RedisServer&) = delete;

    [[nodiscard]] redis::Endpoint Address() const { return {"127.0.0.1", _port}; }
    [[nodiscard]] int Port() const { return _port; }
    [[nodiscard]] int BusPort() const { return _busPort; }
    [[nodiscard]] bool Running() const { return _pid > 0; }
    // SIGKILL: the server goes at once, as in a crash; waits until it is gone.
    void Kill();
    // SIGSTOP and SIGCONT: a server that holds its connections and answers nothing, then again.
    void Freeze();
    void Thaw();
    // SIGTERM, then SIGKILL after 5 s; waits until it is gone.
    void Stop();
    // The end of its log, for a failure's message.
    [[nodiscard]] std::string LogTail() const;

private:
    bool Start();
    // Whether this start's log says the server listens on its port.
    [[nodiscard]] bool Listening() const;

    std::filesystem::path _folder;
    ServerOptions _options;
    int _port = 0;
    int _busPort = 0;
    pid_t _pid = -1;
};

// One server (no cluster) in a temporary folder.
class RedisSingle {
public:
    explicit RedisSingle(ServerOptions options = {});
    [[nodiscard]] redis::Endpoint Address() const { return _server->Address(); }
    [[nodiscard]] RedisServer& Server() { return *_server; }

private:
    TemporaryDirectory _folder;
    std::unique_ptr<RedisServer> _server;
};

// Three masters holding a third of the slots each (0-5460, 5461-10922, 10923-16383), each
// with `replicasPerMaster` replicas, made with CLUSTER ADDSLOTSRANGE, MEET and REPLICATE. The
// constructor returns once every node says cluster_state:ok and names every replica in CLUSTER
// NODES, and every replica is in sync (throws std::runtime_error after 20 s otherwise).
class RedisCluster {
public:
    explicit RedisCluster(int replicasPerMaster = 1, int nodeTimeoutMs = 1500);
    ~RedisCluster();

    // Every node, masters first: node i < 3 is master i; node 3 + 3 * r + i is a replica of it.
    [[nodiscard]] std::vector<redis::Endpoint> Seeds() const;
    [[nodiscard]] int NodeCount() const { return static_cast<int>(_nodes.size()); }
    [[nodiscard]] RedisServer& Node(int index) { return *_nodes[static_cast<size_t>(index)]; }
    [[nodiscard]] std::string NodeId(int index) const { return _ids[static_cast<size_t>(index)]; }
    // The node that is master of the key's slot now (asks the live nodes).
    [[nodiscard]] int MasterOf(std::string_view key);
    // Administration on one node (no routing), e.g. CLUSTER SETSLOT.
    redis::Reply Call(int index, const std::vector<std::string>& argv);
    void KillNode(int index) { Node(index).Kill(); }
    // Waits until every live node says cluster_state:ok and every slot has a live master.
    void WaitUntilHealthy(std::chrono::milliseconds limit = std::chrono::seconds(15));

private:
    void WaitFor(const char* what, std::chrono::milliseconds limit, const std::function<bool()>& done);
    bool Healthy();

    TemporaryDirectory _folder;
    std::vector<std::unique_ptr<RedisServer>> _nodes;
    std::vector<std::string> _ids;
    std::unique_ptr<redis::Client> _admin;
};

} // namespace redis_test

// Starting, watching and stopping redis-server processes for tests.
#include "support/redis/RedisProcess.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace redis_test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Up to this many starts on fresh ports when a port was taken between the choice and the bind.
constexpr int StartAttempts = 5;
// A server answers PING within this time of its start, or it is taken as failed. One that exits
// at once (its port taken) is started again on other ports.
constexpr auto StartLimit = 10s;

// Finds one value in the text of INFO or CLUSTER INFO, whose lines read "name:value" and end in
// CRLF. A field that is not there gives an empty string, which the callers compare as unequal to
// what they wait for.
std::string InfoField(const std::string& info, const std::string& field) {
    std::istringstream lines(info);
    std::string line;
    while (std::getline(lines, line)) {
        // getline splits at the line feed and leaves the carriage return. Kept, it would make
        // "ok\r" differ from "ok" in every comparison.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The colon is part of the match, so that a longer name with the same beginning does not
        // count. "connected_slaves:1" asked for "connected_slaves" gives "1".
        if (line.rfind(field + ":", 0) == 0) {
            return line.substr(field.size() + 1);
        }
    }
    return {};
}

} // namespace

// Looks through the folders of PATH, where execvp in Start will look too, so a yes here means that
// the child finds a program to run. With no PATH set the answer is no.
bool RedisServerInstalled() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH is passed over, not read as the current folder.
        if (!folder.empty() &&
            ::access((std::filesystem::path(folder) / "redis-server").c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Binds to port 0, which lets the kernel choose a free port, and reads the choice back with
// getsockname. The socket is closed before the return, so the port is only free for the moment:
// another process may take it before the server binds, and Start has to cope with that.
int FreeLoopbackPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) {
        throw std::runtime_error("cannot open a socket to find a free port");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(socket);
    // Tested after the close, so that the socket is released on failure as well.
    if (!bound) {
        throw std::runtime_error("cannot bind a loopback socket to find a free port");
    }
    return ntohs(address.sin_port);
}

RefusingPort::RefusingPort() : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (_socket < 0) {
        throw std::runtime_error("cannot open a socket to hold a port");
    }
    // The port stays 0 from the initialiser, so here too the kernel chooses it. Unlike
    // FreeLoopbackPort, the socket stays open until the destructor, and with no listen call the
    // kernel refuses connections to it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // A constructor that throws gets no destructor call, so the socket has to be closed here
    // before the exception leaves.
    if (::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(_socket);
        throw std::runtime_error("cannot bind a loopback socket to hold a port");
    }
    _port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() { ::close(_socket); }

RedisServer::RedisServer(std::filesystem::path folder, ServerOptions options)
    : _folder(std::move(folder)), _options(std::move(options)) {
    std::filesystem::create_directories(_folder);
    // Only a server that exited early (Start returns false) is worth another attempt, on new
    // ports. When Start throws, the exception passes through this loop and ends the attempts.
    for (int attempt = 0; attempt < StartAttempts; ++attempt) {
        if (Start()) {
            return;
        }
    }
    throw std::runtime_error("redis-server did not start in " + _folder.string() + ": " + LogTail());
}

RedisServer::~RedisServer() { Stop(); }

// Runs one attempt: choose ports, build the command line, fork, then poll until the server
// answers. Returns true once this very process is listening and false when it exited early, with
// _pid back at -1. Throws when the fork fails or the server stays silent for the whole StartLimit.
bool RedisServer::Start() {
    // Each start writes a log of its own: it tells whether this process took the port.
    std::filesystem::remove(_folder / "redis.log");
    // Chosen anew at each attempt, since a taken port may be why the last one failed. The bus port
    // is chosen as well, not left to Redis's rule of port plus 10000, which could land on a port
    // in use or above 65535.
    _port = FreeLoopbackPort();
    _busPort = _options.cluster ? FreeLoopbackPort() : 0;
    // "--daemonize no" matters to the rest of the class: the server must stay the process that
    // fork returned, or _pid would name a parent that has already gone, and signals and waitpid
    // would miss the server.
    std::vector<std::string> words = {"redis-server",
                                      "--bind",
                                      "127.0.0.1",
                                      "--port",
                                      std::to_string(_port),
                                      "--dir",
                                      _folder.string(),
                                      "--logfile",
                                      (_folder / "redis.log").string(),
                                      "--save",
                                      "",
                                      "--appendonly",
                                      "no",
                                      "--daemonize",
                                      "no"};
    if (_options.cluster) {
        for (const std::string& word :
             {std::string("--cluster-enabled"), std::string("yes"), std::string("--cluster-config-file"),
              (_folder / "nodes.conf").string(), std::string("--cluster-node-timeout"),
              std::to_string(_options.nodeTimeoutMs), std::string("--cluster-port"), std::to_string(_busPort),
              // A replica takes over however long its link was down: the tests kill masters.
              std::string("--cluster-replica-validity-factor"), std::string("0"),
              std::string("--cluster-allow-replica-migration"), std::string("no"),
              // A replica's first sync starts at once, not after the 5 s Redis waits by default
              // for more replicas to share one transfer.
              std::string("--repl-diskless-sync-delay"), std::string("0")}) {
            words.push_back(word);
        }
    }
    words.insert(words.end(), _options.extraArguments.begin(), _options.extraArguments.end());
    // execvp wants a null-ended array of mutable C strings. The pointers lead into the strings of
    // words, so words must not change from here on. It is all built before the fork, which leaves
    // the child nothing to allocate: in a process with several threads another thread might hold
    // the allocator's lock at that moment.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // Taken before the fork, for the child to compare with.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("cannot fork for redis-server");
    }
    if (pid == 0) {
        // The server dies with the test, whatever ends it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal is sent only for a parent that dies after prctl was called. If the test
        // ended between fork and prctl, the child has another parent by now and would live on
        // unnoticed, so it leaves by itself. _exit skips the exit handlers and stream buffers
        // copied from the test.
        if (::getppid() != parent) {
            ::_exit(127);
        }
        ::execvp("redis-server", argv.data());
        ::_exit(127);
    }
    _pid = pid;

    // Short limits keep a single probe from using up StartLimit: a connection gets 100 ms and an
    // answer 1 s, out of 10 s in all.
    redis::Options quick;
    quick.connectTimeout = 100ms;
    quick.commandTimeout = 1000ms;
    redis::Client probe({Address()}, quick);
    const auto deadline = Clock::now() + StartLimit;
    while (Clock::now() < deadline) {
        int status = 0;
        // WNOHANG only looks. A return of _pid means the child has ended and is now reaped, be it
        // redis-server giving up or the exit 127 after a failed execvp. The number may then be
        // reused by the system, so _pid is cleared before anything could signal it.
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return false;
        }
        try {
            // A server that asks for a password answers NOAUTH: it is up all the same. The
            // answer may come from another test's server that took the same free port first
            // (ours then exits, failing to bind): only our own log saying it listens tells.
            const redis::Reply pong = probe.CommandOnNode(Address(), {"PING"});
            if ((pong.text == "PONG" || pong.ErrorCode() == "NOAUTH") && Listening()) {
                return true;
            }
        } catch (const redis::Unavailable&) {
        }
        // Reached when nothing accepts connections yet, or when the answer was not confirmed by
        // our own log.
        std::this_thread::sleep_for(10ms);
    }
    // Running but silent: another port would not help.
    Kill();
    // The server is already killed and reaped at this point. It has to be, because the exception
    // leaves the constructor and ~RedisServer will not run.
    throw std::runtime_error("redis-server in " + _folder.string() + " did not answer within " +
                             std::to_string(StartLimit.count()) + " s: " + LogTail());
}

// SIGKILL also ends a server stopped by Freeze, so no Thaw is needed first. Calling it again does
// nothing, as _pid is -1 after the first time.
void RedisServer::Kill() {
    if (_pid <= 0) {
        return;
    }
    ::kill(_pid, SIGKILL);
    int status = 0;
    // A signal that arrives in the test can interrupt the wait, which is then taken up again.
    // Returning early would leave a zombie.
    while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
    _pid = -1;
}

void RedisServer::Freeze() {
    // The check is more than a shortcut: kill with a pid of -1 addresses every process the user
    // may signal. A frozen server still counts as Running, since its process exists.
    if (_pid > 0) {
        ::kill(_pid, SIGSTOP);
    }
}

void RedisServer::Thaw() {
    if (_pid > 0) {
        ::kill(_pid, SIGCONT);
    }
}

// Asks first and forces later: SIGTERM, a look every 5 ms for up to 5 s, then Kill. Safe to
// repeat, and does nothing for a server that was killed before.
void RedisServer::Stop() {
    // A frozen server would not see its SIGTERM.
    Thaw();
    if (_pid <= 0) {
        return;
    }
    ::kill(_pid, SIGTERM);
    const auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline) {
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return;
        }
        std::this_thread::sleep_for(5ms);
    }
    Kill();
}

// Redis writes this line after it has bound its port. Start removes the old log first, so a match
// can only come from the present process. A log that does not exist yet reads as not listening.
bool RedisServer::Listening() const {
    std::ifstream log(_folder / "redis.log");
    std::string line;
    while (std::getline(log, line)) {
        if (line.find("Ready to accept connections") != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string RedisServer::LogTail() const {
    std::ifstream log(_folder / "redis.log");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(log, line)) {
        lines.push_back(line);
    }
    std::string tail;
    // With 12 lines the output starts at index 7 and holds the last five; with 3 lines it starts
    // at 0. The comparison comes before the subtraction because size_t would wrap below zero.
    for (size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i) {
        tail += lines[i] + "\n";
    }
    return tail.empty() ? "(no log)" : tail;
}

RedisSingle::RedisSingle(ServerOptions options)
    : _server(std::make_unique<RedisServer>(_folder.Path() / "single", std::move(options))) {}

// The order of steps is fixed by Redis: config epochs while the nodes are still strangers, slots
// for the first three, introductions, and replicas only when each node knows the master it is to
// follow. With one replica per master count is 3 * (1 + 1) = 6.
RedisCluster::RedisCluster(int replicasPerMaster, int nodeTimeoutMs) {
    constexpr int Masters = 3;
    const int count = Masters * (1 + replicasPerMaster);
    ServerOptions options;
    options.cluster = true;
    options.nodeTimeoutMs = nodeTimeoutMs;
    for (int i = 0; i < count; ++i) {
        _nodes.push_back(
            std::make_unique<RedisServer>(_folder.Path() / ("node-" + std::to_string(i)), options));
    }
    _admin = std::make_unique<redis::Client>(Seeds());
    // _ids gets the same index as _nodes, which MasterOf and Healthy rely on. Redis accepts
    // SET-CONFIG-EPOCH only from a node that knows no other, hence before MEET. Different epochs
    // spare the masters a conflict to settle after they meet.
    for (int i = 0; i < count; ++i) {
        _ids.push_back(Call(i, {"CLUSTER", "MYID"}).text);
        Call(i, {"CLUSTER", "SET-CONFIG-EPOCH", std::to_string(i + 1)});
    }
    const int ranges[Masters][2] = {{0, 5460}, {5461, 10922}, {10923, 16383}};
    for (int i = 0; i < Masters; ++i) {
        const redis::Reply added =
            Call(i, {"CLUSTER", "ADDSLOTSRANGE", std::to_string(ranges[i][0]), std::to_string(ranges[i][1])});
        if (added.IsError()) {
            throw std::runtime_error("CLUSTER ADDSLOTSRANGE: " + added.text);
        }
    }
    // Each node is introduced to node 0 alone, and gossip spreads the rest. The bus port is passed
    // explicitly because it does not follow Redis's default distance from the client port.
    for (int i = 1; i < count; ++i) {
        Call(i, {"CLUSTER", "MEET", "127.0.0.1", std::to_string(Node(0).Port()),
                 std::to_string(Node(0).BusPort())});
    }
    // A node lists itself too, so with six nodes each must show six lines. An entry in handshake
    // still has a provisional id, and one without an address cannot be reached, so either means
    // waiting longer.
    WaitFor("every node to know every other", 10s, [&] {
        for (int i = 0; i < count; ++i) {
            const std::string nodes = Call(i, {"CLUSTER", "NODES"}).text;
            int known = 0;
            std::istringstream lines(nodes);
            std::string line;
            while (std::getline(lines, line)) {
                if (line.find("handshake") != std::string::npos || line.find("noaddr") != std::string::npos) {
                    return false;
                }
                ++known;
            }
            if (known != count) {
                return false;
            }
        }
        return true;
    });
    for (int r = 0; r < replicasPerMaster; ++r) {
        for (int i = 0; i < Masters; ++i) {
            // Node 3 + 3 * r + i follows master i: for r = 0 the nodes 3, 4 and 5 follow 0, 1 and
            // 2, and for r = 1 the nodes 6, 7 and 8 do. REPLICATE names the master by id, not by
            // address.
            const int replica = Masters + Masters * r + i;
            const redis::Reply made = Call(replica, {"CLUSTER", "REPLICATE", _ids[static_cast<size_t>(i)]});
            if (made.IsError()) {
                throw std::runtime_error("CLUSTER REPLICATE: " + made.text);
            }
        }
    }
    WaitFor("the replicas in sync and every node agreeing on them", 15s, [&] {
        if (!Healthy()) {
            return false;
        }
        for (int i = 0; i < Masters; ++i) {
            const std::string info = Call(i, {"INFO", "replication"}).text;
            // Seen from the master: the number of replicas connected, then for each a line such as
            // "slave0:ip=...,state=online,...". Any state but online means that the first sync is
            // not finished.
            if (InfoField(info, "connected_slaves") != std::to_string(replicasPerMaster)) {
                return false;
            }
            for (int r = 0; r < replicasPerMaster; ++r) {
                if (InfoField(info, "slave" + std::to_string(r)).find("state=online") == std::string::npos) {
                    return false;
                }
            }
        }
        // Every node names every replica as a replica of its master (CLUSTER SLOTS lists a
        // replica only seconds later, once gossip carried its replication offset).
        for (int i = 0; i < count; ++i) {
            std::istringstream lines(Call(i, {"CLUSTER", "NODES"}).text);
            std::string line;
            int replicas = 0;
            while (std::getline(lines, line)) {
                std::istringstream words(line);
                std::string id, address, flags, master;
                words >> id >> address >> flags >> master;
                // The flags may be joined, as in "myself,slave", so the word is searched for
                // within them. A master's own line has "-" in the fourth field.
                if (flags.find("slave") != std::string::npos && master != "-") {
                    ++replicas;
                }
            }
            if (replicas != Masters * replicasPerMaster) {
                return false;
            }
        }
        return true;
    });
}

// The client goes first, while its servers still exist. Kill waits for each process, so none is
// left writing when _folder, the first member and so the last destroyed, goes away. The Stop in
// each RedisServer's destructor then finds nothing to do.
RedisCluster::~RedisCluster() {
    _admin.reset();
    for (auto& node : _nodes) {
        node->Kill();
    }
}

std::vector<redis::Endpoint> RedisCluster::Seeds() const {
    std::vector<redis::Endpoint> seeds;
    for (const auto& node : _nodes) {
        seeds.push_back(node->Address());
    }
    return seeds;
}

// An error from Redis comes back as a Reply, for the caller to test with IsError.
redis::Reply RedisCluster::Call(int index, const std::vector<std::string>& argv) {
    return _admin->CommandOnNode(Node(index).Address(), argv);
}

// Works from the CLUSTER NODES text of the first running node and turns the id it finds into an
// index through _ids. Throws when that node names no master in good standing for the slot, as can
// happen between a kill and the takeover.
int RedisCluster::MasterOf(std::string_view key) {
    const std::string slot = std::to_string(redis::KeySlot(key));
    for (int i = 0; i < NodeCount(); ++i) {
        if (!Node(i).Running()) {
            continue;
        }
        const std::string nodes = Call(i, {"CLUSTER", "NODES"}).text;
        std::istringstream lines(nodes);
        std::string line;
        // "<id> <ip:port@bus> <flags> <master> <ping> <pong> <epoch> <link> <slot or range>..."
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::vector<std::string> fields;
            std::string word;
            while (words >> word) {
                fields.push_back(word);
            }
            // Eight fields come before the slots, so a shorter line belongs to a node that holds
            // none. The search for "fail" also matches "fail?", which marks a node only suspected
            // of being down.
            if (fields.size() < 9 || fields[2].find("master") == std::string::npos ||
                fields[2].find("fail") != std::string::npos) {
                continue;
            }
            for (size_t f = 8; f < fields.size(); ++f) {
                const std::string& range = fields[f];
                // Brackets mark a slot being migrated or imported, which is no statement of
                // ownership and would not parse as a number.
                if (range.front() == '[') {
                    continue;
                }
                // "5461-10922" gives 5461 and 10922. A lone slot such as "93" has no dash, so
                // first and last are both 93.
                const size_t dash = range.find('-');
                const int first = std::stoi(range.substr(0, dash));
                const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
                const int wanted = std::stoi(slot);
                if (wanted >= first && wanted <= last) {
                    for (int n = 0; n < NodeCount(); ++n) {
                        if (_ids[static_cast<size_t>(n)] == fields[0]) {
                            return n;
                        }
                    }
                }
            }
        }
        break;
    }
    throw std::runtime_error("no live node names a master of slot " + slot);
}

// Asks each running node, since the nodes learn of a takeover at different times. Each must report
// state ok and list slots that all belong to masters still running here.
bool RedisCluster::Healthy() {
    std::vector<std::string> liveIds;
    for (int i = 0; i < NodeCount(); ++i) {
        if (Node(i).Running()) {
            liveIds.push_back(_ids[static_cast<size_t>(i)]);
        }
    }
    for (int i = 0; i < NodeCount(); ++i) {
        if (!Node(i).Running()) {
            continue;
        }
        if (InfoField(Call(i, {"INFO", "cluster"}).text, "cluster_enabled") != "1" ||
            InfoField(Call(i, {"CLUSTER", "INFO"}).text, "cluster_state") != "ok") {
            return false;
        }
        const redis::Reply slots = Call(i, {"CLUSTER", "SLOTS"});
        size_t covered = 0;
        for (const redis::Reply& range : slots.elements) {
            // A range is first slot, last slot, then the master as address, port and id. Anything
            // shorter cannot be checked and counts as not healthy.
            if (range.elements.size() < 3 || range.elements[2].elements.size() < 3) {
                return false;
            }
            const std::string& master = range.elements[2].elements[2].text;
            if (std::find(liveIds.begin(), liveIds.end(), master) == liveIds.end()) {
                return false;
            }
            // Both ends belong to the range, hence the 1. The starting layout adds up to 5461 +
            // 5462 + 5461 = 16384; a gap leaves the sum short.
            covered += static_cast<size_t>(range.elements[1].integer - range.elements[0].integer + 1);
        }
        if (covered != redis::SlotCount) {
            return false;
        }
    }
    return true;
}

void RedisCluster::WaitUntilHealthy(std::chrono::milliseconds limit) {
    WaitFor("the cluster to be healthy", limit, [&] { return Healthy(); });
}

// Tries the condition every 20 ms until it holds. A node that cannot be reached counts as not yet,
// while other exceptions end the wait at once. The limit is looked at between tries, so a slow try
// can run past it.
void RedisCluster::WaitFor(const char* what, std::chrono::milliseconds limit,
                           const std::function<bool()>& done) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        try {
            if (done()) {
                return;
            }
        } catch (const redis::Unavailable&) {
        }
        std::this_thread::sleep_for(20ms);
    }
    throw std::runtime_error(std::string("gave up waiting for ") + what + " after " +
                             std::to_string(limit.count()) + " ms");
}

} // namespace redis_test

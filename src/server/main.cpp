// glowtile-server: the online leaderboard, answering HTTP until SIGINT or SIGTERM.
#include "server/LeaderboardServer.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// "HOST:PORT", the host possibly an IPv6 address in brackets ("[::1]:8765").
bool ParseEndpoint(const std::string& text, std::string& host, int& port) {
    // The last colon parts host from port, since an IPv6 host has colons of its own: "[::1]:8765"
    // splits into "[::1]" and "8765", and the brackets then come off.
    const size_t colon = text.rfind(':');
    // An empty port has to be refused here: strtol would read it as 0 and stop at the end of the
    // text, which passes the check below.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        return false;
    }
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    char* end = nullptr;
    const long value = std::strtol(text.c_str() + colon + 1, &end, 10);
    // Text after the digits ("80x") leaves `end` short of the terminator, and a number too big for
    // a long comes back clamped, still out of range. 0 passes, as --listen gives it a meaning.
    if (*end != '\0' || value < 0 || value > 65535) {
        return false;
    }
    port = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"glowtile-server: the Glow Tile Cascade online leaderboard, over Redis"};
    std::string listen = "127.0.0.1:8765";
    std::string redisNodes = "127.0.0.1:6379";
    server::ServerOptions options;
    app.add_option("--listen", listen, "HOST:PORT to answer HTTP on (port 0: a free one)")
        ->capture_default_str();
    app.add_option("--redis", redisNodes, "HOST:PORT[,HOST:PORT...]: one Redis, or nodes of a cluster")
        ->capture_default_str();
    app.add_option("--threads", options.threads, "worker threads")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--runs-per-day", options.store.runsPerDay, "runs a player may start in a UTC day")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--address-limit", options.store.addressLimit, "requests a minute from one address")
        ->check(CLI::Range(1, 100000000))
        ->capture_default_str();
    app.add_option("--player-limit", options.store.playerLimit, "requests a minute from one player")
        ->check(CLI::Range(1, 100000000))
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help as a ParseError too, with exit code 0.
        if (error.get_exit_code() == 0) {
            return app.exit(error); // --help
        }
        std::fprintf(stderr, "glowtile-server: %s (glowtile-server --help lists the options)\n",
                     error.what());
        return 2;
    }
    if (!ParseEndpoint(listen, options.host, options.port)) {
        std::fprintf(stderr, "glowtile-server: --listen %s: expected HOST:PORT\n", listen.c_str());
        return 2;
    }
    // With `<=` an empty list or a trailing comma still yields an empty last piece, which
    // ParseEndpoint refuses. For "a:1,b:2" (size 7) start goes 0, 4, 8 and the loop ends.
    for (size_t start = 0; start <= redisNodes.size();) {
        const size_t comma = std::min(redisNodes.find(',', start), redisNodes.size());
        redis::Endpoint node;
        if (!ParseEndpoint(redisNodes.substr(start, comma - start), node.host, node.port) || node.port == 0) {
            std::fprintf(stderr, "glowtile-server: --redis %s: expected HOST:PORT[,HOST:PORT...]\n",
                         redisNodes.c_str());
            return 2;
        }
        options.store.seeds.push_back(node);
        start = comma + 1;
    }
    // An empty variable counts as unset and leaves the option at its default.
    if (const char* password = std::getenv("GLOWTILE_REDIS_PASSWORD");
        password != nullptr && *password != '\0') {
        options.store.redis.password = password;
    }

    // The signals wait for sigwait below; every thread started from here on inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Has to come before the server is built: a thread with these signals unblocked could receive
    // one, and its default action ends the process without Stop. One that arrives during Start
    // stays pending until sigwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the peer has closed then fails with EPIPE instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    server::LeaderboardServer leaderboard(options);
    const int port = leaderboard.Start();
    if (port < 0) {
        std::fprintf(stderr, "glowtile-server: cannot listen on %s\n", listen.c_str());
        return 1;
    }
    // ParseEndpoint took the brackets off, and a URL needs them around an IPv6 host.
    const bool v6 = options.host.find(':') != std::string::npos;
    std::printf("listening on http://%s%s%s:%d\n", v6 ? "[" : "", options.host.c_str(), v6 ? "]" : "", port);
    // Stdout into a pipe or file is fully buffered, so without the flush the line could stay
    // unseen while sigwait blocks.
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    leaderboard.Stop();
    return 0;
}

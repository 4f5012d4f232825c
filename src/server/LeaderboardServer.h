// glowtile-server's HTTP side: the routes of the leaderboard API over cpp-httplib, each
// answering JSON, every error as {"error": {"code", "message"}} with a stable code.
#pragma once

#include "server/Store.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8765;
    int threads = 16;
    StoreOptions store;
    // The time of day every request is taken at (UTC): its windows, its minute of the rate
    // limits, its runs' expiry. The system clock; the tests hold it to a moment of their own.
    std::function<std::chrono::system_clock::time_point()> clock = [] {
        return std::chrono::system_clock::now();
    };
};

// The largest request body: a game of several thousand moves fits.
inline constexpr size_t MaxBodyBytes = 512 * 1024;
// A run's lifetime: a week from its issue.
inline constexpr int64_t RunLifetime = 7 * 86400;
inline constexpr int32_t MaxLimit = 100;

class LeaderboardServer {
public:
    explicit LeaderboardServer(ServerOptions options);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Binds the address (port 0 takes a free one) and answers on threads of its own until Stop
    // (or destruction), which lets the requests under way finish; returns the port, or -1 when
    // the address cannot be bound.
    int Start();
    void Stop();
    [[nodiscard]] int Port() const { return _port; }

private:
    void Route();

    ServerOptions _options;
    Store _store;
    std::unique_ptr<httplib::Server> _http;
    std::thread _thread;
    int _port = -1;
};

} // namespace server

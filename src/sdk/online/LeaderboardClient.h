// The HTTP side of the online service: the leaderboard's address, one keep-alive connection, and
// each answer sorted into what the service does with it.
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
class Client;
} // namespace httplib

namespace sdk::online {

// Where the leaderboard answers: plain HTTP only.
struct LeaderboardAddress {
    std::string host;
    int port = 80;
};

// "http://HOST[:PORT][/]" with a host name, an IPv4 address or a bracketed IPv6 one; nothing else
// (https, a path, a user, a port out of range).
[[nodiscard]] std::optional<LeaderboardAddress> ParseLeaderboardUrl(const std::string& url);

// One request's outcome.
struct LeaderboardReply {
    enum class Kind {
        Answered,    // the API answered: status and body (an object; for an error, its code)
        Unreachable, // no connection (refused, no route, the name unknown)
        Silent,      // connected, but no whole answer within the read time-out
        Garbled,     // something answered that is not the API (HTML, not JSON, another shape)
    };
    Kind kind = Kind::Unreachable;
    int status = 0;
    nlohmann::json body;
    // The API's error code ("unknown_run") for an error status, else empty.
    std::string errorCode;
    // Retry-After in seconds, 0 when none.
    int64_t retryAfter = 0;
    // For people, one line, never the token: what went wrong.
    std::string detail;
    // The answer's Content-Type, cut short and without control characters.
    std::string contentType;

    [[nodiscard]] bool Ok() const { return kind == Kind::Answered && status >= 200 && status < 300; }
    // The request may succeed later as it is: no answer, a busy or failing server, a rate limit.
    [[nodiscard]] bool Transient() const { return kind != Kind::Answered || status >= 500 || status == 429; }
};

// The same reply taken as one from something other than the API: JSON of another shape, say. Its
// line is the one any such answer gets, so that a wrong server is named once, not once a route.
[[nodiscard]] LeaderboardReply NotTheApi(LeaderboardReply reply);

// One thread sends (the service's worker); Stop may come from any other.
class LeaderboardClient {
public:
    LeaderboardClient(const LeaderboardAddress& address, std::chrono::milliseconds connectTimeout,
                      std::chrono::milliseconds readTimeout);
    ~LeaderboardClient();
    LeaderboardClient(const LeaderboardClient&) = delete;
    LeaderboardClient& operator=(const LeaderboardClient&) = delete;

    // method is "GET", "POST" or "PUT"; the token travels as "Authorization: Bearer".
    [[nodiscard]] LeaderboardReply Send(const std::string& method, const std::string& path,
                                        const std::optional<nlohmann::json>& body,
                                        const std::optional<std::string>& token);
    // Aborts the request in flight and refuses every later one (the service is closing).
    void Stop();
    [[nodiscard]] bool Stopped() const { return _stopped.load(); }

private:
    std::unique_ptr<httplib::Client> _http;
    std::chrono::milliseconds _readTimeout;
    std::atomic<bool> _stopped = false;
};

} // namespace sdk::online

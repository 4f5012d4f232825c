// The value types of the Redis client: a node's address, a reply, the options, and the one
// exception a caller answers with "try again later".
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace redis {

struct Endpoint {
    std::string host;
    int port = 6379;

    bool operator==(const Endpoint&) const = default;
    // "host:port", as CLUSTER SLOTS, MOVED and the logs name a node.
    [[nodiscard]] std::string ToString() const { return host + ":" + std::to_string(port); }
};

// One reply of the protocol. Error and Status hold their line in `text` ("WRONGTYPE ...",
// "OK"); String holds the bytes (binary-safe); Array holds `elements`.
struct Reply {
    enum class Type { Nil, Integer, String, Status, Error, Array };
    Type type = Type::Nil;
    int64_t integer = 0;
    std::string text;
    std::vector<Reply> elements;

    [[nodiscard]] bool IsError() const { return type == Type::Error; }
    [[nodiscard]] bool IsNil() const { return type == Type::Nil; }
    // The first word of an error ("WRONGTYPE", "MOVED", "ERR"), or empty for any other reply.
    [[nodiscard]] std::string ErrorCode() const {
        return IsError() ? text.substr(0, text.find(' ')) : std::string();
    }
};

// No node could answer within the bounded retries: every connection refused or timed out, or
// the cluster said CLUSTERDOWN, TRYAGAIN, MASTERDOWN or LOADING (a failover or a restart under
// way) on every try. The caller answers 503 with Retry-After.
class Unavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    // Connecting to one node (loopback or a LAN: a refused port answers at once).
    std::chrono::milliseconds connectTimeout{250};
    // Waiting for one reply (or one pipeline's replies) from a connected node.
    std::chrono::milliseconds commandTimeout{1000};
    // MOVED and ASK answers followed for one call before giving up.
    int maxRedirects = 16;
    // Tries after a failure (connection refused or broken, time-out, CLUSTERDOWN, TRYAGAIN, ...),
    // each after `retryPause`, doubled on every try: with the defaults 25+50+100+200+400+800 ms,
    // so a call gives up about 1.6 s after the first failure (plus the time-outs of its tries).
    int maxRetries = 6;
    std::chrono::milliseconds retryPause{25};
    // No try starts once a call has taken this long: a node that accepts connections but does
    // not answer (stopped, swapping) costs a command time-out per try.
    std::chrono::milliseconds callLimit{3000};
    // Sent with AUTH on every new connection when set. Comes from a setting (an environment
    // variable or a file of the operator's); the client never logs or shows it.
    std::optional<std::string> password;
};

} // namespace redis

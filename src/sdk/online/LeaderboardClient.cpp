// The online service's HTTP client: cpp-httplib with TCP_NODELAY and the settings' time-outs.
#include "sdk/online/LeaderboardClient.h"

#include <httplib.h>

#include <cctype>
#include <charconv>
#include <utility>

namespace sdk::online {

namespace {

using nlohmann::json;

// Turns a leaderboard URL into a host and port, sends blocking HTTP requests there and sorts what
// comes back by kind. The address from ParseLeaderboardUrl goes to the LeaderboardClient
// constructor; Send then fills one LeaderboardReply per request, checking first for a missing
// response, then for one that is not the API's JSON. Stop shares an atomic flag with Send, so a
// closing service can end the waiting from another thread.
bool IsHostCharacter(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '-' || character == '.' ||
           character == '_';
}

// Cuts to tenths instead of rounding and drops a zero tenth: 2500 ms gives 25 tenths and "2.5 s",
// 3000 ms gives "3 s", 1999 ms gives "1.9 s".
std::string Seconds(std::chrono::milliseconds duration) {
    const int64_t tenths = duration.count() / 100;
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " s";
}

// The API's error codes are short words of lower-case letters and underscores; anything else in
// their place is not repeated in a line.
bool IsCode(const std::string& code) {
    if (code.empty() || code.size() > 40) {
        return false;
    }
    for (const char character : code) {
        if (!(std::islower(static_cast<unsigned char>(character)) != 0 || character == '_')) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<LeaderboardAddress> ParseLeaderboardUrl(const std::string& url) {
    constexpr std::string_view Scheme = "http://";
    if (url.compare(0, Scheme.size(), Scheme) != 0) {
        return std::nullopt;
    }
    std::string_view rest = std::string_view(url).substr(Scheme.size());
    if (!rest.empty() && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    LeaderboardAddress address;
    std::string_view portText;
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos || close == 1) {
            return std::nullopt;
        }
        address.host = std::string(rest.substr(1, close - 1));
        for (const char character : address.host) {
            if (std::isxdigit(static_cast<unsigned char>(character)) == 0 && character != ':' &&
                character != '.') {
                return std::nullopt;
            }
        }
        rest.remove_prefix(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return std::nullopt;
            }
            portText = rest.substr(1);
        }
    } else {
        // The first colon ends the host, so an IPv6 address without brackets does not pass: "::1"
        // leaves an empty host.
        const size_t colon = rest.find(':');
        address.host = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = rest.substr(colon + 1);
        }
        if (address.host.empty()) {
            return std::nullopt;
        }
        for (const char character : address.host) {
            if (!IsHostCharacter(character)) {
                return std::nullopt; // a path, a query, a user, a space
            }
        }
    }
    // An empty portText alone cannot tell "host:" from "host", so rest is searched for a colon
    // too; the first must fail, not fall back to port 80. After a bracketed host, rest no longer
    // holds the address's own colons.
    if (!portText.empty() || rest.find(':') != std::string_view::npos) {
        int port = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // from_chars stops at the first character it cannot use, so end has to be checked: "80a"
        // and "80:90" both read as 80 and are still refused.
        if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() ||
            port < 1 || port > 65535) {
            return std::nullopt;
        }
        address.port = port;
    }
    return address;
}

// Builds its line from status and contentType, so both must be set before the call: a 502 with
// "text/html" ends in "(HTTP 502, text/html)".
LeaderboardReply NotTheApi(LeaderboardReply reply) {
    reply.kind = LeaderboardReply::Kind::Garbled;
    reply.detail = "answers something other than the leaderboard's API (HTTP " +
                   std::to_string(reply.status) +
                   (reply.contentType.empty() ? "" : ", " + reply.contentType) + ")";
    return reply;
}

LeaderboardClient::LeaderboardClient(const LeaderboardAddress& address,
                                     std::chrono::milliseconds connectTimeout,
                                     std::chrono::milliseconds readTimeout)
    : _http(std::make_unique<httplib::Client>(address.host, address.port)), _readTimeout(readTimeout) {
    // Without it a small request waits for the server's delayed ACK: tens of ms each.
    _http->set_tcp_nodelay(true);
    _http->set_keep_alive(true);
    _http->set_connection_timeout(connectTimeout);
    _http->set_read_timeout(readTimeout);
    _http->set_write_timeout(readTimeout);
}

// Defined here because the header only declares httplib::Client, and unique_ptr needs the complete
// type to delete it.
LeaderboardClient::~LeaderboardClient() = default;

void LeaderboardClient::Stop() {
    // The flag goes up before the abort, so a Send that begins once the abort is over finds it set
    // and opens no new request.
    _stopped.store(true);
    _http->stop();
}

LeaderboardReply LeaderboardClient::Send(const std::string& method, const std::string& path,
                                         const std::optional<json>& body,
                                         const std::optional<std::string>& token) {
    LeaderboardReply reply;
    if (_stopped.load()) {
        reply.detail = "the game is closing";
        return reply;
    }
    httplib::Headers headers;
    if (token) {
        headers.emplace("Authorization", "Bearer " + *token);
    }
    const std::string text = body ? body->dump() : std::string();
    const auto started = std::chrono::steady_clock::now();
    httplib::Result result = method == "GET"   ? _http->Get(path.c_str(), headers)
                             : method == "PUT" ? _http->Put(path.c_str(), headers, text, "application/json")
                                               : _http->Post(path.c_str(), headers, text, "application/json");
    if (!result) {
        const httplib::Error error = result.error();
        const auto waited = std::chrono::steady_clock::now() - started;
        if (error == httplib::Error::Connection) {
            reply.kind = LeaderboardReply::Kind::Unreachable;
            reply.detail = "cannot be reached (no connection)";
        } else if (error == httplib::Error::Read && waited >= _readTimeout * 9 / 10) {
            // A read error counts as silence only after nine tenths of the time-out, 4500 ms of
            // 5000; an earlier one did not come from waiting it out and is reported as
            // Unreachable.
            reply.kind = LeaderboardReply::Kind::Silent;
            reply.detail = "answers nothing within " + Seconds(_readTimeout);
        } else {
            reply.kind = LeaderboardReply::Kind::Unreachable;
            reply.detail = "cannot be reached (" + httplib::to_string(error) + ")";
        }
        return reply;
    }
    reply.status = result->status;
    if (result->has_header("Retry-After")) {
        const std::string value = result->get_header_value("Retry-After");
        int64_t seconds = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        // Only a whole, positive number of seconds counts: "120" is taken, while "1.5", a date or
        // "0" leaves retryAfter at 0.
        if (error == std::errc() && end == value.data() + value.size() && seconds > 0) {
            reply.retryAfter = seconds;
        }
    }
    // With exceptions turned off, bad JSON yields a discarded value. An empty body is bad JSON
    // too, so even a 200 without one ends in NotTheApi.
    json parsed = json::parse(result->body, nullptr, false);
    const bool isObject = !parsed.is_discarded() && parsed.is_object();
    std::string code;
    if (isObject && reply.status >= 400) {
        const auto error = parsed.find("error");
        if (error != parsed.end() && error->is_object()) {
            const auto found = error->find("code");
            if (found != error->end() && found->is_string() && IsCode(found->get<std::string>())) {
                code = found->get<std::string>();
            }
        }
    }
    // What answers without the API's JSON (a web page, a proxy's error, another program) is not
    // the leaderboard: nothing it says is taken as a refusal.
    reply.contentType = result->get_header_value("Content-Type").substr(0, 40);
    for (char& character : reply.contentType) {
        if (std::iscntrl(static_cast<unsigned char>(character)) != 0) {
            character = ' ';
        }
    }
    // An error status needs a usable code as well: a 404 with {"error":{"code":"unknown_run"}} is
    // an answer, a 404 with {} is not.
    if (!isObject || (reply.status >= 400 && code.empty())) {
        return NotTheApi(std::move(reply));
    }
    reply.kind = LeaderboardReply::Kind::Answered;
    reply.body = std::move(parsed);
    reply.errorCode = std::move(code);
    if (!reply.Ok()) {
        reply.detail = "answers " + std::to_string(reply.status) + " " + reply.errorCode;
    }
    return reply;
}

} // namespace sdk::online

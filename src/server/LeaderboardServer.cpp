// The routes of the leaderboard API. Each handler's contract is written above it: what it reads,
// what it answers, and the codes of its refusals (besides those every route shares: 429
// rate_limited, 503 unavailable, both with Retry-After, and 400 bad_request / invalid_utf8).
#include "server/LeaderboardServer.h"

#include "server/PlayerName.h"
#include "server/Secrets.h"

#include "records/RecordFile.h"
#include "redis/Reply.h"
#include "rules/GameRecord.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace server {

namespace {

using nlohmann::json;

// A request refused: the status, a stable code and one line for people.
struct Refusal {
    int status = 400;
    std::string code;
    std::string message;
    int64_t retryAfter = 0;
};

using Clock = std::function<std::chrono::system_clock::time_point()>;

int64_t UnixSeconds(std::chrono::system_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

void Answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& response, const Refusal& refusal) {
    if (refusal.retryAfter > 0) {
        response.set_header("Retry-After", std::to_string(refusal.retryAfter));
    }
    Answer(response, refusal.status, {{"error", {{"code", refusal.code}, {"message", refusal.message}}}});
}

Refusal Limited(int64_t retryAfter) {
    return {429, "rate_limited", "too many requests; try again later", retryAfter};
}

const Refusal Unauthorized{401, "unauthorized", "a valid token is needed: Authorization: Bearer TOKEN"};

// Runs a handler, turning its refusals, Redis's absence and any fault into their answers.
httplib::Server::Handler Guarded(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    return [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        try {
            handler(request, response);
        } catch (const Refusal& refusal) {
            Refuse(response, refusal);
        } catch (const redis::Unavailable& unavailable) {
            std::fprintf(stderr, "glowtile-server: %s %s: Redis unavailable: %s\n", request.method.c_str(),
                         request.path.c_str(), unavailable.what());
            Refuse(response,
                   {503, "unavailable", "the leaderboard store is unavailable; try again shortly", 1});
        } catch (const std::exception& fault) {
            std::fprintf(stderr, "glowtile-server: %s %s: %s\n", request.method.c_str(), request.path.c_str(),
                         fault.what());
            Refuse(response, {500, "internal", "the server failed to answer"});
        }
    };
}

// The body as a JSON object; refuses bytes that are no UTF-8, and anything but an object.
json BodyObject(const httplib::Request& request) {
    if (!IsUtf8(request.body)) {
        throw Refusal{400, "invalid_utf8", "the body is not valid UTF-8"};
    }
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        throw Refusal{400, "bad_request", "the body must be a JSON object"};
    }
    return body;
}

std::string StringField(const json& body, const char* field) {
    const auto found = body.find(field);
    if (found == body.end() || !found->is_string()) {
        throw Refusal{400, "bad_request", std::string("\"") + field + "\" must be a string"};
    }
    return found->get<std::string>();
}

std::string Cleaned(const std::string& name) {
    std::variant<std::string, NameFault> cleaned = CleanName(name);
    if (const NameFault* fault = std::get_if<NameFault>(&cleaned)) {
        static constexpr const char* Codes[] = {"name_empty", "name_too_long", "invalid_utf8",
                                                "name_control_character"};
        throw Refusal{400, Codes[static_cast<int>(*fault)], Describe(*fault)};
    }
    return std::get<std::string>(std::move(cleaned));
}

// The token of "Authorization: Bearer TOKEN": nothing when there is no such header.
std::optional<std::string> BearerToken(const httplib::Request& request) {
    if (!request.has_header("Authorization")) {
        return std::nullopt;
    }
    const std::string value = request.get_header_value("Authorization");
    constexpr std::string_view Bearer = "Bearer ";
    if (value.compare(0, Bearer.size(), Bearer) != 0) {
        throw Unauthorized;
    }
    return value.substr(Bearer.size());
}

struct Caller {
    std::string id;
    std::string digest;
};

// The caller of a route that needs a token: a missing or malformed one is refused here, a
// forged one by the store.
Caller RequireCaller(const httplib::Request& request) {
    const std::optional<std::string> token = BearerToken(request);
    if (!token) {
        throw Unauthorized;
    }
    const std::optional<std::string> id = PlayerIdOfToken(*token);
    if (!id) {
        throw Unauthorized;
    }
    return {*id, Sha256Hex(*token)};
}

void Check(Verdict verdict, int64_t retryAfter) {
    switch (verdict) {
    case Verdict::Ok:
    case Verdict::SameRecord:
        return;
    case Verdict::Forbidden:
        throw Unauthorized;
    case Verdict::Limited:
        throw Limited(retryAfter);
    case Verdict::RunsUsedUp:
        throw Refusal{429, "runs_used_up", "no more runs today; try again tomorrow (UTC)", retryAfter};
    case Verdict::UnknownRun:
        throw Refusal{404, "unknown_run", "no such run of this player"};
    case Verdict::OtherRecord:
        throw Refusal{409, "run_used", "this run has already been posted with another record"};
    }
}

json RowJson(const Row& row) {
    return {{"rank", row.rank}, {"player_id", row.playerId}, {"name", row.name}, {"score", row.score}};
}

} // namespace

LeaderboardServer::LeaderboardServer(ServerOptions options)
    : _options(std::move(options)), _store(_options.store), _http(std::make_unique<httplib::Server>()) {
    Route();
}

LeaderboardServer::~LeaderboardServer() { Stop(); }

void LeaderboardServer::Route() {
    httplib::Server& http = *_http;
    // Without it a small answer waits for the peer's delayed ACK: tens of ms a request.
    http.set_tcp_nodelay(true);
    http.set_payload_max_length(MaxBodyBytes);
    http.set_keep_alive_max_count(100000);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    const int threads = _options.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) {
            return;
        }
        switch (response.status) {
        case 404:
            Refuse(response, {404, "not_found", "no such route"});
            break;
        case 413:
            Refuse(response, {413, "body_too_large",
                              "the body is longer than " + std::to_string(MaxBodyBytes) + " bytes"});
            break;
        default:
            Refuse(response, {response.status, "bad_request", "the request was refused"});
            break;
        }
    });
    Store& store = _store;
    const Clock clock = _options.clock;
    const auto countAddress = [&store](const httplib::Request& request, int64_t now) {
        int64_t retryAfter = 0;
        if (!store.CountAddress(request.remote_addr, now, retryAfter)) {
            throw Limited(retryAfter);
        }
    };

    // GET /v1/health -> 200 {"status": "ok", "store": "single" | "cluster"}; 503 without Redis.
    http.Get("/v1/health", Guarded([&store](const httplib::Request&, httplib::Response& response) {
                 Answer(response, 200, {{"status", "ok"}, {"store", store.Health()}});
             }));

    // POST /v1/players {"name"} -> 201 {"player_id", "token", "name"}: the token is shown this
    // once; the server keeps its SHA-256 only. Refused: name_empty, name_too_long,
    // name_control_character, invalid_utf8.
    http.Post(
        "/v1/players",
        Guarded([&store, countAddress, clock](const httplib::Request& request, httplib::Response& response) {
            const auto moment = clock();
            const int64_t now = UnixSeconds(moment);
            countAddress(request, now);
            const std::string name = Cleaned(StringField(BodyObject(request), "name"));
            const Token token = NewToken();
            store.CreatePlayer(token.playerId, Sha256Hex(token.text), name, now);
            Answer(response, 201, {{"player_id", token.playerId}, {"token", token.text}, {"name", name}});
        }));

    // PUT /v1/players/{id}/name {"name"} -> 200 {"player_id", "name"}, the name cleaned as at
    // registration; the player's rows in this week's and today's windows show it too. Refused:
    // 401 unauthorized, 403 forbidden (another player's id), and the name's codes.
    http.Put(
        R"(/v1/players/([^/]+)/name)",
        Guarded([&store, countAddress, clock](const httplib::Request& request, httplib::Response& response) {
            const auto moment = clock();
            const int64_t now = UnixSeconds(moment);
            countAddress(request, now);
            const Caller caller = RequireCaller(request);
            if (request.matches[1].str() != caller.id) {
                throw Refusal{403, "forbidden", "a player can rename only themselves"};
            }
            const std::string name = Cleaned(StringField(BodyObject(request), "name"));
            int64_t retryAfter = 0;
            const Verdict verdict = store.Rename(caller.id, caller.digest, name, now, retryAfter);
            Check(verdict, retryAfter);
            for (const Window& window : WindowsAt(moment)) {
                store.RenameInWindow(window, caller.id, name);
            }
            Answer(response, 200, {{"player_id", caller.id}, {"name", name}});
        }));

    // POST /v1/runs -> 201 {"run_id", "seed", "expires_at"}: a one-time game seed drawn by the
    // server, bound to the caller, for a week. Refused: 401 unauthorized, 429 runs_used_up.
    http.Post(
        "/v1/runs",
        Guarded([&store, countAddress, clock](const httplib::Request& request, httplib::Response& response) {
            const auto moment = clock();
            const int64_t now = UnixSeconds(moment);
            countAddress(request, now);
            const Caller caller = RequireCaller(request);
            const std::string runId = RandomHex(RunIdBytes);
            const uint64_t seed = RandomSeed();
            const int64_t expires = now + RunLifetime;
            int64_t retryAfter = 0;
            const Verdict verdict =
                store.IssueRun(caller.id, caller.digest, runId, seed, expires, now, retryAfter);
            Check(verdict, retryAfter);
            Answer(response, 201, {{"run_id", runId}, {"seed", seed}, {"expires_at", IsoTime(expires)}});
        }));

    // POST /v1/games {"run_id", "record"} -> 200 {"run_id", "score", "rank", "window_ranks":
    // {"all", "week", "day"}}: the record replayed by the rules, its score ranked in every
    // window (a player's best only rises). The same post again gets the same answer. Refused:
    // 401 unauthorized; 404 unknown_run (none such for this player: another player's run
    // included); 409 run_used (another record took it); 410 run_expired; 400 malformed_record;
    // 422 seed_mismatch (not the run's seed), score_mismatch (the replay reaches another score),
    // illegal_move, unplayable_record.
    http.Post(
        "/v1/games",
        Guarded([&store, countAddress, clock](const httplib::Request& request, httplib::Response& response) {
            const auto moment = clock();
            const int64_t now = UnixSeconds(moment);
            countAddress(request, now);
            const Caller caller = RequireCaller(request);
            const json body = BodyObject(request);
            const std::string runId = StringField(body, "run_id");
            const auto recordField = body.find("record");
            if (recordField == body.end() || !recordField->is_object()) {
                throw Refusal{400, "bad_request", "\"record\" must be a game record object"};
            }
            if (!IsHex(runId, RunIdBytes * 2)) {
                throw Refusal{404, "unknown_run", "no such run of this player"};
            }
            Player player;
            RunState run;
            int64_t retryAfter = 0;
            const Verdict verdict =
                store.ReadRun(caller.id, caller.digest, runId, now, player, run, retryAfter);
            Check(verdict, retryAfter);
            rules::GameRecord record;
            try {
                record = records::FromDocument(*recordField);
            } catch (const records::MalformedRecord& malformed) {
                throw Refusal{400, "malformed_record", malformed.what()};
            }
            const std::string digest = Sha256Hex(records::ToJson(record));
            if (!run.recordDigest.empty()) {
                if (run.recordDigest != digest) {
                    Check(Verdict::OtherRecord, 0);
                }
                if (!run.answer.empty()) {
                    response.status = 200;
                    response.set_content(run.answer, "application/json");
                    return;
                }
                // Taken by this record but never answered (a server stopped halfway):
                // the writes below bear a second run, so they are made again.
            } else if (now >= run.expires) {
                throw Refusal{410, "run_expired", "the run expired at " + IsoTime(run.expires)};
            }
            if (record.gameSeed != run.seed) {
                throw Refusal{422, "seed_mismatch", "the record's seed is not the run's"};
            }
            const rules::ReplayResult replayed = rules::Replay(record);
            switch (replayed.outcome) {
            case rules::ReplayResult::Outcome::Matches:
                break;
            case rules::ReplayResult::Outcome::ScoreDiffers:
                throw Refusal{422, "score_mismatch", replayed.why};
            case rules::ReplayResult::Outcome::IllegalMove:
                throw Refusal{422, "illegal_move", replayed.why};
            case rules::ReplayResult::Outcome::Unplayable:
                throw Refusal{422, "unplayable_record", replayed.why};
            }
            if (replayed.score < 0 || replayed.score > HighestScore) {
                throw Refusal{422, "unplayable_record", "the score is out of the leaderboard's range"};
            }
            std::string answer;
            Check(store.ClaimRun(caller.id, runId, digest, answer), 0);
            if (!answer.empty()) {
                response.status = 200;
                response.set_content(answer, "application/json");
                return;
            }
            json ranks = json::object();
            int64_t allRank = 0;
            const std::array<Window, 3> windows = WindowsAt(moment);
            const std::array<int64_t, 3> posted = store.PostScores(windows, player, replayed.score);
            for (size_t at = 0; at < windows.size(); ++at) {
                ranks[windows[at].name] = posted[at];
                if (windows[at].kind == WindowKind::All) {
                    allRank = posted[at];
                }
            }
            answer =
                json{{"run_id", runId}, {"score", replayed.score}, {"rank", allRank}, {"window_ranks", ranks}}
                    .dump();
            store.KeepAnswer(caller.id, runId, answer);
            response.status = 200;
            response.set_content(answer, "application/json");
        }));

    // GET /v1/leaderboards/{all|week|day}?limit=10 -> 200 {"window", "label", "entries": [{"rank",
    // "player_id", "name", "score"}], "me": {...}}: limit 1 to 100; "me" when a token is sent,
    // with rank and score null while the caller has no row there. Refused: 401 unauthorized
    // (a token that is sent must be valid), 404 not_found (another window).
    http.Get(
        R"(/v1/leaderboards/([a-z]+))",
        Guarded([&store, countAddress, clock](const httplib::Request& request, httplib::Response& response) {
            const auto moment = clock();
            const int64_t now = UnixSeconds(moment);
            countAddress(request, now);
            const std::optional<WindowKind> kind = WindowKindNamed(request.matches[1].str());
            if (!kind) {
                throw Refusal{404, "not_found", "the windows are all, week and day"};
            }
            int32_t limit = 10;
            if (request.has_param("limit")) {
                const std::string text = request.get_param_value("limit");
                char* end = nullptr;
                const long value = std::strtol(text.c_str(), &end, 10);
                if (text.empty() || *end != '\0' || value < 1 || value > MaxLimit) {
                    throw Refusal{400, "bad_request", "limit must be a whole number from 1 to 100"};
                }
                limit = static_cast<int32_t>(value);
            }
            std::optional<Player> me;
            if (request.has_header("Authorization")) {
                const Caller caller = RequireCaller(request);
                Player player;
                int64_t retryAfter = 0;
                const Verdict verdict = store.Authenticate(caller.id, caller.digest, now, player, retryAfter);
                Check(verdict, retryAfter);
                me = player;
            }
            const Window window = WindowAt(*kind, moment);
            const Standings standings = store.Read(window, limit, me);
            json entries = json::array();
            for (const Row& row : standings.entries) {
                entries.push_back(RowJson(row));
            }
            json body{{"window", window.name}, {"label", window.label}, {"entries", entries}};
            if (me) {
                body["me"] = standings.me ? RowJson(*standings.me)
                                          : json{{"rank", nullptr},
                                                 {"player_id", me->id},
                                                 {"name", me->name},
                                                 {"score", nullptr}};
            }
            Answer(response, 200, body);
        }));
}

int LeaderboardServer::Start() {
    _port = _options.port == 0 ? _http->bind_to_any_port(_options.host)
                               : (_http->bind_to_port(_options.host, _options.port) ? _options.port : -1);
    if (_port < 0) {
        return -1;
    }
    // The socket listens from the bind on: a client that connects now waits in its backlog.
    _thread = std::thread([this] { _http->listen_after_bind(); });
    return _port;
}

void LeaderboardServer::Stop() {
    if (_thread.joinable()) {
        _http->stop();
        _thread.join();
    }
}

} // namespace server

// The leaderboard's Redis steps and their scripts.
#include "server/Store.h"

#include "redis/Client.h"

#include <openssl/sha.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace server {

namespace {

// The authentication every script of a player's slot starts with: KEYS[1] the player's hash,
// KEYS[2] the player's counter of this minute; ARGV[1] the token's digest, ARGV[2] the limit.
// A request with a forged token counts nothing, so nobody can use up another's limit.
constexpr const char* Authenticate = R"(
local player = redis.call('HMGET', KEYS[1], 'token', 'name')
if player[1] ~= ARGV[1] then return {1} end
local count = redis.call('INCR', KEYS[2])
if count == 1 then redis.call('EXPIRE', KEYS[2], 60) end
if count > tonumber(ARGV[2]) then return {2, redis.call('TTL', KEYS[2])} end
)";

// The values index the table in ScriptText and the digests in ScriptSha, so a script added or
// moved here must take the same place there. ScriptCount has to stay last, since it sizes both.
enum ScriptId {
    AuthOnly,
    RenamePlayer,
    Issue,
    ReadRunScript,
    Claim,
    PostWindow,
    ReadWindow,
    RenameWindow,
    ScriptCount
};

// Replies: {0, ...} done; {1} forbidden; {2, ttl} limited; {3} runs used up; {4} unknown run;
// {5} another record took the run; {6, answer} this record took it before.
const std::string& ScriptText(int id) {
    // Built once, on the first call, so the references handed out stay good while the process
    // runs. Authenticate returns early on a refusal, so whatever is appended to it runs only for
    // the right token within the limit. Redis gives Lua `false` for a missing hash field, and `or
    // ''` turns that into an empty text, which keeps the reply's positions fixed.
    static const std::string texts[ScriptCount] = {
        std::string(Authenticate) + "return {0, player[2]}",
        // ARGV[3] the new name.
        std::string(Authenticate) + "redis.call('HSET', KEYS[1], 'name', ARGV[3]) return {0}",
        // KEYS[3] the day's run counter, KEYS[4] the new run; ARGV[3] runs a day, ARGV[4] seed,
        // ARGV[5] expires, ARGV[6] the run's lifetime in Redis, ARGV[7] now.
        std::string(Authenticate) + R"(
local runs = redis.call('INCR', KEYS[3])
if runs == 1 then redis.call('EXPIRE', KEYS[3], 172800) end
if runs > tonumber(ARGV[3]) then return {3} end
redis.call('HSET', KEYS[4], 'seed', ARGV[4], 'expires', ARGV[5], 'created', ARGV[7])
redis.call('EXPIRE', KEYS[4], ARGV[6])
return {0})",
        // KEYS[3] the run.
        std::string(Authenticate) + R"(
local run = redis.call('HMGET', KEYS[3], 'seed', 'expires', 'record', 'answer')
if not run[1] then return {4} end
return {0, player[2], run[1], run[2], run[3] or '', run[4] or ''})",
        // KEYS[1] the run; ARGV[1] the record's digest.
        R"(
if redis.call('EXISTS', KEYS[1]) == 0 then return {4} end
local taken = redis.call('HGET', KEYS[1], 'record')
if not taken then
  redis.call('HSET', KEYS[1], 'record', ARGV[1])
  return {0}
end
if taken ~= ARGV[1] then return {5} end
return {6, redis.call('HGET', KEYS[1], 'answer') or ''})",
        // KEYS: the set, its ties, its names; ARGV: score, player id, name, expire-at or 0.
        // The arrival is counted only when the player's best rises, so a repeated post (or a
        // command run twice after a broken connection) takes no second place in the queue.
        R"(
local score = tonumber(ARGV[1])
local current = redis.call('ZSCORE', KEYS[1], ARGV[2])
if (not current) or math.floor(tonumber(current) / 262144) < score then
  local arrival = redis.call('HINCRBY', KEYS[2], ARGV[1], 1)
  if arrival > 262144 then arrival = 262144 end
  redis.call('ZADD', KEYS[1], 'GT', string.format('%.0f', score * 262144 + (262144 - arrival)), ARGV[2])
end
redis.call('HSET', KEYS[3], ARGV[2], ARGV[3])
if ARGV[4] ~= '0' then
  for i = 1, 3 do redis.call('EXPIREAT', KEYS[i], ARGV[4]) end
end
return redis.call('ZREVRANK', KEYS[1], ARGV[2]))",
        // KEYS: the set, its names; ARGV: how many rows, the caller's id or ''.
        R"(
local top = redis.call('ZRANGE', KEYS[1], 0, tonumber(ARGV[1]) - 1, 'REV', 'WITHSCORES')
local rows = {}
for i = 1, #top, 2 do
  rows[#rows + 1] = top[i]
  rows[#rows + 1] = top[i + 1]
  rows[#rows + 1] = redis.call('HGET', KEYS[2], top[i]) or ''
end
local me = {}
if ARGV[2] ~= '' then
  local rank = redis.call('ZREVRANK', KEYS[1], ARGV[2])
  if rank then me = {rank, redis.call('ZSCORE', KEYS[1], ARGV[2])} end
end
return {rows, me})",
        // KEYS[1] the names; ARGV: player id, name.
        R"(
if redis.call('HEXISTS', KEYS[1], ARGV[1]) == 1 then redis.call('HSET', KEYS[1], ARGV[1], ARGV[2]) end
return 0)",
    };
    return texts[id];
}

// EVALSHA names a script by the SHA-1 of its exact text in lower-case hex, so this must hash the
// very bytes that EVAL would send.
std::string Sha1Hex(const std::string& text) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : digest) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0x0F];
    }
    return hex;
}

// All the texts are hashed on the first call and only looked up afterwards. C++ runs a static's
// initializer once even when several threads arrive together, so no lock is needed.
const std::string& ScriptSha(int id) {
    static const auto shas = [] {
        std::vector<std::string> all;
        for (int i = 0; i < ScriptCount; ++i) {
            all.push_back(Sha1Hex(ScriptText(i)));
        }
        return all;
    }();
    return shas[id];
}

// Numbers are never reused, so a client left in a thread's map by a destroyed store cannot be
// taken for that of a later store, as could happen if the map were keyed by the store's address.
std::atomic<uint64_t> NextInstance{1};

// Each worker thread's own clients, one per store (a process may run several servers, the tests
// do), and what it last learnt of each node's replicas.
struct ThreadClients {
    // Keyed by Store::_instance and filled by Store::Redis. An entry lives until its thread ends,
    // as the store's destructor does not remove it.
    std::unordered_map<uint64_t, std::unique_ptr<redis::Client>> clients;
    struct Replicas {
        bool any = false;
        // The default value, the clock's epoch, means the node was never asked; HasReplicas tests
        // for it.
        std::chrono::steady_clock::time_point checked;
    };
    // Keyed by the node's text and not by the store, so two stores used on one thread share what
    // is known of a common node.
    std::unordered_map<std::string, Replicas> replicas;
};
// Each thread sees its own copy, which is why neither the maps nor the clients in them are locked.
thread_local ThreadClients Threads;

// How often a thread asks a node again whether it has replicas (a failover changes it).
constexpr std::chrono::seconds ReplicaCheckInterval{2};

// An error reply: a store that cannot take writes just now (a failover, a restart) is
// unavailable, to be tried again shortly; any other is a fault of the server's own.
[[noreturn]] void Refused(const std::string& what, const redis::Reply& reply) {
    const std::string code = reply.ErrorCode();
    if (code == "READONLY" || code == "CLUSTERDOWN" || code == "TRYAGAIN" || code == "MASTERDOWN" ||
        code == "LOADING" || code == "NOREPLICAS" || code == "BUSY") {
        throw redis::Unavailable(what + ": " + reply.text);
    }
    throw std::runtime_error(what + ": " + reply.text);
}

// A number sent as text is read as decimal, and any other type gives 0. An error or nil in answer
// to WAIT therefore counts as no replica having confirmed.
int64_t Integer(const redis::Reply& reply) {
    if (reply.type == redis::Reply::Type::Integer) {
        return reply.integer;
    }
    if (reply.type == redis::Reply::Type::String) {
        return std::strtoll(reply.text.c_str(), nullptr, 10);
    }
    return 0;
}

// A position past the end gives an empty text, so callers read by position without checking the
// size. The reference may point into `reply` and must not outlive it.
const std::string& Text(const redis::Reply& reply, size_t at) {
    static const std::string empty;
    return at < reply.elements.size() ? reply.elements[at].text : empty;
}

// The script's first element: its verdict.
Verdict VerdictOf(const redis::Reply& reply, int64_t& retryAfter) {
    if (reply.type != redis::Reply::Type::Array || reply.elements.empty()) {
        throw std::runtime_error("unexpected reply from Redis: " + reply.text);
    }
    switch (Integer(reply.elements[0])) {
    case 0:
        return Verdict::Ok;
    case 1:
        return Verdict::Forbidden;
    case 2:
        // This is the only case that sets `retryAfter`. TTL answers with a negative number when
        // the key is gone or has no expiry, hence the floor of one second; a reply without the TTL
        // gives the whole minute.
        retryAfter = reply.elements.size() > 1 ? std::max<int64_t>(1, Integer(reply.elements[1])) : 60;
        return Verdict::Limited;
    case 3:
        return Verdict::RunsUsedUp;
    case 4:
        return Verdict::UnknownRun;
    case 5:
        return Verdict::OtherRecord;
    default:
        // The claim script's 6 lands here.
        return Verdict::SameRecord;
    }
}

// Whole minutes since the epoch, so a counter key changes at the minute's boundary: 119 gives "1"
// and 120 gives "2".
std::string Minute(int64_t now) { return std::to_string(now / 60); }

// Takes year, month and day from offsets 0, 5 and 8 of IsoTime's text, which must therefore begin
// as YYYY-MM-DD; the result is YYYYMMDD.
std::string Day(int64_t now) {
    const std::string iso = IsoTime(now);
    return iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2);
}

// The run stays in Redis a week past its expiry, so a repeated post still gets its answer.
constexpr int64_t RunRetention = 14 * 86400;

} // namespace

// No client is made here: each thread gets its own from Redis() when it first needs one.
Store::Store(StoreOptions options) : _options(std::move(options)), _instance(NextInstance++) {}

Store::~Store() = default;

// The braces are Redis Cluster's hash tag: only the text between them chooses the slot. Every key
// that starts with this one (the runs, the minute and day counters) shares the player's slot,
// which a script taking several keys requires.
std::string Store::PlayerKey(const std::string& id) { return "gt:p:{" + id + "}"; }

// The run's key contains the player's id, so a run id is found only together with the player it
// was issued to.
std::string Store::RunKey(const std::string& id, const std::string& runId) {
    return PlayerKey(id) + ":run:" + runId;
}

// Gives the calling thread's client for this store, made on first use. The reference belongs to
// that thread and must not be passed to another.
redis::Client& Store::Redis() {
    std::unique_ptr<redis::Client>& client = Threads.clients[_instance];
    if (!client) {
        client = std::make_unique<redis::Client>(_options.seeds, _options.redis);
    }
    return *client;
}

// Sends the digest first to spare the text. A node that does not have the script cached answers
// NOSCRIPT without running anything, so the second attempt with EVAL cannot apply a write twice,
// and it leaves the script cached for later calls. The first key routes the command, so `keys`
// must not be empty and its keys must share a slot.
redis::Reply Store::Script(int script, const std::vector<std::string>& keys,
                           const std::vector<std::string>& args) {
    std::vector<std::string> argv{"EVALSHA", ScriptSha(script), std::to_string(keys.size())};
    argv.insert(argv.end(), keys.begin(), keys.end());
    argv.insert(argv.end(), args.begin(), args.end());
    redis::Reply reply = Redis().CommandOnKey(keys.front(), argv);
    if (reply.ErrorCode() == "NOSCRIPT") {
        argv[0] = "EVAL";
        argv[1] = ScriptText(script);
        reply = Redis().CommandOnKey(keys.front(), argv);
    }
    if (reply.IsError()) {
        Refused("Redis refused a script", reply);
    }
    return reply;
}

// Decides whether a write is followed by WAIT. On a node without replicas WAIT could only run out
// its time and report 0, which would make every write fail. The answer may be as old as
// ReplicaCheckInterval.
bool Store::HasReplicas(const std::string& key) {
    redis::Client& client = Redis();
    const auto now = std::chrono::steady_clock::now();
    const auto fresh = [&now](const ThreadClients::Replicas& known) {
        return known.checked != std::chrono::steady_clock::time_point{} &&
               now - known.checked <= ReplicaCheckInterval;
    };
    if (const auto found = Threads.replicas.find(client.NodeOfKey(key).ToString());
        found != Threads.replicas.end() && fresh(found->second)) {
        return found->second.any;
    }
    // Asked through the key, not the node this thread last knew: a thread that sat idle through
    // a failover still holds the dead master in its map, and the key's routing finds the new one.
    const redis::Reply info = client.CommandOnKey(key, {"INFO", "replication"});
    // The node is looked up again because the command above may have taught the client a new owner
    // for the key, and the answer belongs to the node that gave it.
    ThreadClients::Replicas& known = Threads.replicas[client.NodeOfKey(key).ToString()];
    const size_t at = info.text.find("connected_slaves:");
    // 17 is the length of "connected_slaves:", so atoi starts at the number and stops at the
    // line's end. A reply without that field counts as no replicas.
    known.any = at != std::string::npos && std::atoi(info.text.c_str() + at + 17) > 0;
    known.checked = now;
    return known.any;
}

// Only builds the command, for callers that pipeline it and handle NOSCRIPT themselves. The key
// count tells Redis where KEYS ends and ARGV begins.
std::vector<std::string> Store::ScriptCommand(bool withText, int script, const std::vector<std::string>& keys,
                                              const std::vector<std::string>& args) {
    std::vector<std::string> argv{withText ? "EVAL" : "EVALSHA",
                                  withText ? ScriptText(script) : ScriptSha(script),
                                  std::to_string(keys.size())};
    argv.insert(argv.end(), keys.begin(), keys.end());
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// Expects the script's reply, followed by WAIT's if `waited`. The script's own error is looked at
// first, so a refusal is reported by its cause and not as a missing replica.
redis::Reply Store::Checked(std::vector<redis::Reply> replies, bool waited) const {
    if (replies.size() != (waited ? 2u : 1u)) {
        throw std::runtime_error("Redis gave no reply to a script");
    }
    if (replies[0].IsError()) {
        Refused("Redis refused a script", replies[0]);
    }
    // The throw does not undo the write, which the master has already made. A caller that tries
    // again relies on the scripts taking a repeat: the same claim answers SameRecord, and the same
    // score adds no second arrival.
    if (waited && Integer(replies[1]) < 1) {
        throw redis::Unavailable("no replica took the write within " +
                                 std::to_string(_options.waitMilliseconds) + " ms");
    }
    return std::move(replies[0]);
}

redis::Reply Store::ScriptAndWait(int script, const std::vector<std::string>& keys,
                                  const std::vector<std::string>& args) {
    if (!HasReplicas(keys.front())) {
        return Script(script, keys, args);
    }
    // WAIT counts the replicas that have received the writes made earlier on the same connection,
    // so it has to follow the script in one pipeline.
    const std::vector<std::string> wait{"WAIT", "1", std::to_string(_options.waitMilliseconds)};
    std::vector<redis::Reply> replies =
        Redis().Pipeline(keys.front(), {ScriptCommand(false, script, keys, args), wait});
    // An unknown digest means nothing was written and the first WAIT covered nothing of this
    // script, so both commands are sent again.
    if (replies.size() == 2 && replies[0].ErrorCode() == "NOSCRIPT") {
        replies = Redis().Pipeline(keys.front(), {ScriptCommand(true, script, keys, args), wait});
    }
    return Checked(std::move(replies), true);
}

// Follows the same two paths as ScriptAndWait for a plain command, where no NOSCRIPT can arise.
// The reply is dropped, so success is all the caller learns.
void Store::CommandAndWait(const std::string& key, const std::vector<std::string>& argv) {
    if (!HasReplicas(key)) {
        const redis::Reply reply = Redis().CommandOnKey(key, argv);
        if (reply.IsError()) {
            Refused("Redis refused " + argv.front(), reply);
        }
        return;
    }
    const std::vector<redis::Reply> replies =
        Redis().Pipeline(key, {argv, {"WAIT", "1", std::to_string(_options.waitMilliseconds)}});
    if (replies.size() == 2 && replies[0].IsError()) {
        Refused("Redis refused " + argv.front(), replies[0]);
    }
    // A pipeline that came back short is treated like an unconfirmed write, since nothing shows
    // that a replica has it.
    if (replies.size() != 2 || Integer(replies[1]) < 1) {
        throw redis::Unavailable("no replica took the write within " +
                                 std::to_string(_options.waitMilliseconds) + " ms");
    }
}

// Any error to PING becomes Unavailable, whatever its code, unlike in Refused, which sorts errors
// by code.
std::string Store::Health() {
    redis::Client& client = Redis();
    const redis::Reply pong = client.Command({"PING"});
    if (pong.IsError()) {
        throw redis::Unavailable("Redis answered PING with " + pong.text);
    }
    return client.IsCluster() ? "cluster" : "single";
}

// The request is counted before the comparison, so refused ones count as well and exactly
// `addressLimit` pass in a minute. NX sets the expiry only where there is none, so later requests
// do not prolong the key.
bool Store::CountAddress(const std::string& address, int64_t now, int64_t& retryAfter) {
    const std::string key = "gt:a:{" + address + "}:" + Minute(now);
    const std::vector<redis::Reply> replies =
        Redis().Pipeline(key, {{"INCR", key}, {"EXPIRE", key, "60", "NX"}});
    if (replies.empty()) {
        throw std::runtime_error("Redis gave no reply to INCR");
    }
    if (replies[0].IsError()) {
        Refused("Redis refused INCR", replies[0]);
    }
    if (Integer(replies[0]) > _options.addressLimit) {
        // The seconds left in this minute: 15 when `now % 60` is 45.
        retryAfter = std::max<int64_t>(1, 60 - now % 60);
        return false;
    }
    return true;
}

// HSET would replace the name and token of a player already there, so `id` must be a new one.
void Store::CreatePlayer(const std::string& id, const std::string& tokenDigest, const std::string& name,
                         int64_t now) {
    const std::string key = PlayerKey(id);
    CommandAndWait(key, {"HSET", key, "name", name, "token", tokenDigest, "created", std::to_string(now)});
}

// An unknown id and a wrong token both give Forbidden, because the missing hash has no digest to
// match. `player` is set only on Ok and `retryAfter` only on Limited.
Verdict Store::Authenticate(const std::string& id, const std::string& tokenDigest, int64_t now,
                            Player& player, int64_t& retryAfter) {
    const std::string key = PlayerKey(id);
    const redis::Reply reply = Script(AuthOnly, {key, key + ":rate:" + Minute(now)},
                                      {tokenDigest, std::to_string(_options.playerLimit)});
    const Verdict verdict = VerdictOf(reply, retryAfter);
    if (verdict == Verdict::Ok) {
        player = {id, Text(reply, 1)};
    }
    return verdict;
}

// Changes the name in the player's hash alone. The copies kept beside the windows change through
// RenameInWindow or with the next PostScores.
Verdict Store::Rename(const std::string& id, const std::string& tokenDigest, const std::string& name,
                      int64_t now, int64_t& retryAfter) {
    const std::string key = PlayerKey(id);
    const redis::Reply reply = ScriptAndWait(RenamePlayer, {key, key + ":rate:" + Minute(now)},
                                             {tokenDigest, std::to_string(_options.playerLimit), name});
    return VerdictOf(reply, retryAfter);
}

// The script checks the token, the minute's limit and the day's count in that order, and stores
// the run only when all three pass. A request refused for the day's count has already used one of
// the minute's.
Verdict Store::IssueRun(const std::string& id, const std::string& tokenDigest, const std::string& runId,
                        uint64_t seed, int64_t expires, int64_t now, int64_t& retryAfter) {
    const std::string key = PlayerKey(id);
    // The run's life in Redis is counted from now: with `expires` 604800 seconds ahead,
    // RunRetention adds 1209600 and the key lasts 1814400 seconds, or 21 days.
    const redis::Reply reply = ScriptAndWait(
        Issue, {key, key + ":rate:" + Minute(now), key + ":runs:" + Day(now), RunKey(id, runId)},
        {tokenDigest, std::to_string(_options.playerLimit), std::to_string(_options.runsPerDay),
         std::to_string(seed), std::to_string(expires), std::to_string(expires - now + RunRetention),
         std::to_string(now)});
    const Verdict verdict = VerdictOf(reply, retryAfter);
    if (verdict == Verdict::RunsUsedUp) {
        // The script sends no time with this verdict, so it is worked out here as the seconds to
        // the next UTC midnight: 3600 when `now % 86400` is 82800.
        retryAfter = 86400 - now % 86400;
    }
    return verdict;
}

// Does not compare the run's expiry with `now`; that is left to the caller, through `run.expires`.
// An empty `recordDigest` means nobody has claimed the run, and an empty `answer` that none has
// been kept yet. `player` and `run` are left alone unless the verdict is Ok.
Verdict Store::ReadRun(const std::string& id, const std::string& tokenDigest, const std::string& runId,
                       int64_t now, Player& player, RunState& run, int64_t& retryAfter) {
    const std::string key = PlayerKey(id);
    const redis::Reply reply = Script(ReadRunScript, {key, key + ":rate:" + Minute(now), RunKey(id, runId)},
                                      {tokenDigest, std::to_string(_options.playerLimit)});
    const Verdict verdict = VerdictOf(reply, retryAfter);
    if (verdict == Verdict::Ok) {
        player = {id, Text(reply, 1)};
        run.seed = std::strtoull(Text(reply, 2).c_str(), nullptr, 10);
        run.expires = std::strtoll(Text(reply, 3).c_str(), nullptr, 10);
        run.recordDigest = Text(reply, 4);
        run.answer = Text(reply, 5);
    }
    return verdict;
}

// The look and the claim are one script, which Redis runs without interleaving others, so of two
// records posted together just one gets Ok. No token is checked here, so the caller must have
// authenticated the player first. With SameRecord, `answer` can be empty if the claim was made but
// KeepAnswer has not run.
Verdict Store::ClaimRun(const std::string& id, const std::string& runId, const std::string& recordDigest,
                        std::string& answer) {
    const redis::Reply reply = ScriptAndWait(Claim, {RunKey(id, runId)}, {recordDigest});
    int64_t unused = 0;
    const Verdict verdict = VerdictOf(reply, unused);
    if (verdict == Verdict::SameRecord) {
        answer = Text(reply, 1);
    }
    return verdict;
}

// Comes after a claim that gave Ok, and stores what ClaimRun hands back when the same record is
// posted again. HSET leaves the key's expiry as it was, so the run lives no longer for it.
void Store::KeepAnswer(const std::string& id, const std::string& runId, const std::string& answer) {
    const std::string key = RunKey(id, runId);
    CommandAndWait(key, {"HSET", key, "answer", answer});
}

// Returns the player's one-based ranks in the order of `windows`. A score is stored as score *
// 262144 + (262144 - arrival): with score 100 the first arrival gets 26476543 and the second
// 26476542, so the earlier ranks higher, and dividing by 262144 and rounding down gives 100 for
// both. If one window throws, others may already hold the score; posting it again is harmless, as
// only a higher score changes a player's value.
std::array<int64_t, 3> Store::PostScores(const std::array<Window, 3>& windows, const Player& player,
                                         int64_t score) {
    std::vector<redis::Client::KeyedPipeline> pipelines;
    std::array<std::vector<std::string>, 3> keys;
    std::array<std::vector<std::string>, 3> args;
    std::array<bool, 3> waited{};
    const std::vector<std::string> wait{"WAIT", "1", std::to_string(_options.waitMilliseconds)};
    for (size_t at = 0; at < windows.size(); ++at) {
        const Window& window = windows[at];
        keys[at] = {window.key, window.tiesKey, window.namesKey};
        // "0" tells the script to set no expiry, for a window without an end.
        args[at] = {std::to_string(score), player.id, player.name,
                    window.expiresAt ? std::to_string(*window.expiresAt) : std::string("0")};
        // Kept for each window, because it decides both whether WAIT is sent and how many replies
        // Checked expects afterwards.
        waited[at] = HasReplicas(window.key);
        redis::Client::KeyedPipeline pipeline{window.key,
                                              {ScriptCommand(false, PostWindow, keys[at], args[at])}};
        if (waited[at]) {
            pipeline.commands.push_back(wait);
        }
        pipelines.push_back(std::move(pipeline));
    }
    std::vector<std::vector<redis::Reply>> replies = Redis().Scatter(pipelines);
    std::array<int64_t, 3> ranks{};
    for (size_t at = 0; at < windows.size(); ++at) {
        // The windows' keys may sit on different nodes, each with its own script cache, so one can
        // miss the script while another has run it. Only the pipeline that missed is sent again,
        // with its WAIT still in second place.
        if (!replies[at].empty() && replies[at][0].ErrorCode() == "NOSCRIPT") {
            pipelines[at].commands[0] = ScriptCommand(true, PostWindow, keys[at], args[at]);
            replies[at] = Redis().Pipeline(pipelines[at].routingKey, pipelines[at].commands);
        }
        // ZREVRANK counts from 0.
        ranks[at] = Integer(Checked(std::move(replies[at]), waited[at])) + 1;
    }
    return ranks;
}

// One script reads the top rows and the caller's own place, so both show the same moment, and the
// caller is found even below the last row returned. `limit` must be at least 1: at 0 the script's
// range would end at -1, which Redis takes as the last member.
Standings Store::Read(const Window& window, int32_t limit, const std::optional<Player>& me) {
    const redis::Reply reply = Script(ReadWindow, {window.key, window.namesKey},
                                      {std::to_string(limit), me ? me->id : std::string()});
    Standings standings;
    if (reply.type != redis::Reply::Type::Array || reply.elements.size() != 2) {
        throw std::runtime_error("unexpected reply from Redis to a leaderboard read");
    }
    const std::vector<redis::Reply>& rows = reply.elements[0].elements;
    // Rows arrive flat, three elements each: id, sort value, name. Six elements give two entries,
    // ranked 1 and 2 by their place in the list.
    for (size_t i = 0; i + 2 < rows.size(); i += 3) {
        // Redis keeps these values as doubles and may write large ones with an exponent, which
        // strtod reads and strtoll would cut short. They are exact below 2^53, that is for scores
        // below 2^35.
        const auto value = static_cast<int64_t>(std::strtod(rows[i + 1].text.c_str(), nullptr));
        standings.entries.push_back({static_cast<int64_t>(standings.entries.size()) + 1, rows[i].text,
                                     rows[i + 2].text, ScoreOfSortValue(value)});
    }
    if (me) {
        const std::vector<redis::Reply>& mine = reply.elements[1].elements;
        // The script leaves this part empty when the player has no score in the window, and
        // `standings.me` then stays unset.
        if (mine.size() == 2) {
            const auto value = static_cast<int64_t>(std::strtod(mine[1].text.c_str(), nullptr));
            standings.me = Row{Integer(mine[0]) + 1, me->id, me->name, ScoreOfSortValue(value)};
        }
    }
    return standings;
}

// The script changes a name only where the player already has one, so it adds nobody to a window
// they never posted to. Its reply is a constant 0 and is dropped; failures still throw from
// ScriptAndWait.
void Store::RenameInWindow(const Window& window, const std::string& id, const std::string& name) {
    (void)ScriptAndWait(RenameWindow, {window.namesKey}, {id, name});
}

} // namespace server

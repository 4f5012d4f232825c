// The routing client: slot map, connections per node, redirects and bounded retries.
#include "redis/Client.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

namespace redis {
namespace {

// redisFree closes the socket as well as freeing the memory, so resetting or overwriting a
// ContextPtr is all it takes to hang up on a node.
struct ContextFree {
    void operator()(redisContext* context) const { redisFree(context); }
};
using ContextPtr = std::unique_ptr<redisContext, ContextFree>;

// freeReplyObject frees nested array elements too, so only the outermost reply may be owned this
// way; wrapping an element as well would free it twice.
struct ReplyFree {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using ReplyPtr = std::unique_ptr<redisReply, ReplyFree>;

// tv_usec has to stay below one million, so whole seconds are split off first: 2500 ms becomes 2 s
// and 500000 us.
timeval ToTimeval(std::chrono::milliseconds duration) {
    timeval value{};
    value.tv_sec = static_cast<time_t>(duration.count() / 1000);
    value.tv_usec = static_cast<suseconds_t>((duration.count() % 1000) * 1000);
    return value;
}

// Makes a deep copy, so the result outlives the hiredis reply it came from. Text is copied by
// length and not up to a NUL, which keeps binary values whole; arrays recurse to whatever depth
// they have.
Reply Convert(const redisReply& raw) {
    Reply reply;
    switch (raw.type) {
    case REDIS_REPLY_STRING:
        reply.type = Reply::Type::String;
        reply.text.assign(raw.str, raw.len);
        break;
    case REDIS_REPLY_STATUS:
        reply.type = Reply::Type::Status;
        reply.text.assign(raw.str, raw.len);
        break;
    case REDIS_REPLY_ERROR:
        reply.type = Reply::Type::Error;
        reply.text.assign(raw.str, raw.len);
        break;
    case REDIS_REPLY_INTEGER:
        reply.type = Reply::Type::Integer;
        reply.integer = raw.integer;
        break;
    case REDIS_REPLY_ARRAY:
        reply.type = Reply::Type::Array;
        reply.elements.reserve(raw.elements);
        for (size_t i = 0; i < raw.elements; ++i) {
            reply.elements.push_back(Convert(*raw.element[i]));
        }
        break;
    // Besides a real nil, a type with no case above ends here too, and its content is dropped.
    default:
        reply.type = Reply::Type::Nil;
        break;
    }
    return reply;
}

std::string Upper(std::string_view word) {
    // Redis takes command names in any case, so the callers compare an upper-cased copy. The
    // lambda takes unsigned char because std::toupper is undefined for negative values.
    std::string upper(word);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Commands whose second word is no key: they go to any node.
bool IsKeyless(std::string_view name) {
    // Entries must be in upper case, as the name is upper-cased before the search. A command
    // absent from this list has its second word hashed as a key by Client::Command. The array size
    // must follow the list: a size too large would leave empty entries that match an empty name.
    static constexpr std::array<std::string_view, 30> Keyless = {
        "ACL",    "AUTH",     "BGREWRITEAOF", "BGSAVE",   "CLIENT",  "CLUSTER",   "COMMAND", "CONFIG",
        "DBSIZE", "DEBUG",    "ECHO",         "FLUSHALL", "FLUSHDB", "FUNCTION",  "HELLO",   "INFO",
        "KEYS",   "LASTSAVE", "LATENCY",      "MEMORY",   "PING",    "RANDOMKEY", "ROLE",    "SAVE",
        "SCAN",   "SCRIPT",   "SLOWLOG",      "TIME",     "WAIT",    "WAITAOF"};
    const std::string upper = Upper(name);
    return std::find(Keyless.begin(), Keyless.end(), upper) != Keyless.end();
}

bool IsScriptCall(std::string_view name) {
    const std::string upper = Upper(name);
    return upper == "EVAL" || upper == "EVALSHA" || upper == "EVAL_RO" || upper == "EVALSHA_RO" ||
           upper == "FCALL" || upper == "FCALL_RO";
}

// "host:port" (the host may be an IPv6 address, so the port follows the last colon). An empty
// host (Redis says ":6380" for a node whose address it does not know) is the answering node's.
std::optional<Endpoint> ParseEndpoint(std::string_view text, const Endpoint& answering) {
    // Searching from the end splits "::1:6380" into the host "::1" and the port 6380.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon + 1 == text.size()) {
        return std::nullopt;
    }
    int port = 0;
    for (const char c : text.substr(colon + 1)) {
        // The port is checked before each multiplication, so it never exceeds 655359 and a long
        // run of digits cannot overflow the int.
        if (c < '0' || c > '9' || port > 65535) {
            return std::nullopt;
        }
        port = port * 10 + (c - '0');
    }
    // The loop tests the value only before adding a digit, so a number such as 70000, which passes
    // the limit with its last digit, is caught here, as is port 0.
    if (port <= 0 || port > 65535) {
        return std::nullopt;
    }
    Endpoint endpoint{std::string(text.substr(0, colon)), port};
    if (endpoint.host.empty() || endpoint.host == "?") {
        endpoint.host = answering.host;
    }
    return endpoint;
}

// Answers that mean "not now, this cluster is changing": the command did not run.
bool IsTransient(std::string_view code) {
    return code == "CLUSTERDOWN" || code == "TRYAGAIN" || code == "MASTERDOWN" || code == "LOADING";
}

} // namespace

// All that a client knows between calls. Nodes are referred to by their index in nodes, both in
// slots and in local variables, which works because entries are added but never removed or
// reordered.
struct Client::State {
    std::vector<Endpoint> seeds;
    Options options;
    // Set by the first successful refresh and never cleared: from then on there is some map to
    // route by, even if an outdated one.
    bool mapLoaded = false;
    // Asks for a refresh without forbidding use of the map: Route still routes by a stale map when
    // the refresh fails, while Scatter batches only with a fresh one.
    bool mapStale = false;
    bool cluster = false;
    // Every node seen (seeds, the slot map's masters, the targets of redirects); connections[i]
    // is the open connection to nodes[i], or null.
    std::vector<Endpoint> nodes;
    std::vector<ContextPtr> connections;
    // Index into nodes for each slot, or -1 when no node is known to hold it. The braces give
    // zeros, which would mean the first node, so the Client constructor fills in -1 before use.
    std::array<int, SlotCount> slots{};
    Statistics stats;
    // What went wrong last, for the message of Unavailable.
    std::string lastFailure;

    // Finds the node or adds it, growing nodes and connections together so that their indexes keep
    // matching. Adding may move the elements, so a reference into either vector must not be held
    // across this call.
    int NodeIndex(const Endpoint& node) {
        const auto found = std::find(nodes.begin(), nodes.end(), node);
        if (found != nodes.end()) {
            return static_cast<int>(found - nodes.begin());
        }
        nodes.push_back(node);
        connections.emplace_back();
        return static_cast<int>(nodes.size()) - 1;
    }

    // Only the connection goes; the node keeps its index, and the next Connect opens it again.
    void Drop(int node) { connections[static_cast<size_t>(node)].reset(); }

    // Returns the open connection or makes one. The new context is stored only once the time-out
    // and AUTH have succeeded, so a half-prepared connection is closed on return and is never
    // found by a later call. A null result leaves the reason in lastFailure.
    redisContext* Connect(int node) {
        auto& connection = connections[static_cast<size_t>(node)];
        if (connection) {
            return connection.get();
        }
        const Endpoint& endpoint = nodes[static_cast<size_t>(node)];
        ContextPtr context(
            redisConnectWithTimeout(endpoint.host.c_str(), endpoint.port, ToTimeval(options.connectTimeout)));
        // hiredis reports failure in two ways: no context at all, or a context with err set, and
        // only the second has a message to read.
        if (!context || context->err != 0) {
            lastFailure =
                endpoint.ToString() + ": " + (context ? context->errstr : "cannot make a connection");
            return nullptr;
        }
        // Set before AUTH, so that the wait for its answer is bounded as well.
        if (redisSetTimeout(context.get(), ToTimeval(options.commandTimeout)) != REDIS_OK) {
            lastFailure = endpoint.ToString() + ": cannot set the command time-out";
            return nullptr;
        }
        if (options.password) {
            // Passing lengths sends the password as one argument even if it holds spaces or other
            // special bytes.
            const char* argv[] = {"AUTH", options.password->c_str()};
            const size_t lengths[] = {4, options.password->size()};
            ReplyPtr reply(static_cast<redisReply*>(redisCommandArgv(context.get(), 2, argv, lengths)));
            if (!reply || reply->type == REDIS_REPLY_ERROR) {
                // The server's answer names no secret ("WRONGPASS invalid username-password pair").
                lastFailure = endpoint.ToString() + ": AUTH refused" +
                              (reply ? ": " + std::string(reply->str, reply->len) : std::string());
                return nullptr;
            }
        }
        ++stats.connections;
        connection = std::move(context);
        return connection.get();
    }

    // Sends every command (each after ASKING when asked to) and reads every reply; nullopt when
    // the connection failed, which is then dropped.
    std::optional<std::vector<Reply>> Send(int node, bool asking,
                                           const std::vector<std::vector<std::string>>& commands) {
        redisContext* context = Connect(node);
        if (context == nullptr) {
            return std::nullopt;
        }
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const auto& command : commands) {
            // ASKING covers just the one command after it, so it is repeated before each command
            // of a pipeline.
            if (asking) {
                redisAppendCommand(context, "ASKING");
            }
            argv.clear();
            lengths.clear();
            for (const auto& word : command) {
                argv.push_back(word.data());
                lengths.push_back(word.size());
            }
            // This formats the words into the connection's output buffer and sends nothing yet, so
            // argv and lengths can be reused for the next command.
            if (redisAppendCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data()) !=
                REDIS_OK) {
                return Failed(node, context);
            }
        }
        std::vector<Reply> replies;
        replies.reserve(commands.size());
        for (size_t i = 0; i < commands.size(); ++i) {
            // With asking, part 0 reads and discards the answer to ASKING and part 1 keeps the
            // command's own: two commands mean four replies read and two returned. Leaving the
            // ASKING answers unread would pair later commands with the wrong replies.
            for (int part = asking ? 0 : 1; part < 2; ++part) {
                void* raw = nullptr;
                // The first call also writes out the buffered commands. A failure here discards
                // the replies already read, so the caller sees the whole batch as failed.
                if (redisGetReply(context, &raw) != REDIS_OK || raw == nullptr) {
                    return Failed(node, context);
                }
                ReplyPtr reply(static_cast<redisReply*>(raw));
                if (part == 1) {
                    replies.push_back(Convert(*reply));
                }
            }
        }
        return replies;
    }

    // The message is built before Drop because Drop frees the context that holds errstr. After
    // this call the caller's context pointer is dangling. Returning nullopt lets Send pass the
    // result straight on.
    std::nullopt_t Failed(int node, redisContext* context) {
        lastFailure = nodes[static_cast<size_t>(node)].ToString() + ": " +
                      (context->err != 0 ? context->errstr : "connection failed");
        Drop(node);
        return std::nullopt;
    }

    // Asks one node for CLUSTER SLOTS; true when it gave a usable map (or said it is no cluster).
    bool LoadMapFrom(int node) {
        // A copy and not a reference, since NodeIndex below may grow nodes and move its elements.
        const Endpoint answering = nodes[static_cast<size_t>(node)];
        const auto replies = Send(node, false, {{"CLUSTER", "SLOTS"}});
        if (!replies) {
            return false;
        }
        const Reply& reply = replies->front();
        if (reply.IsError()) {
            // With every slot on this node, a single server needs no routing code of its own.
            if (reply.text.find("cluster support disabled") != std::string::npos) {
                slots.fill(node);
                cluster = false;
                return true;
            }
            lastFailure = answering.ToString() + ": " + reply.text;
            return false;
        }
        if (reply.type != Reply::Type::Array || reply.elements.empty()) {
            lastFailure = answering.ToString() + ": the cluster has no slots assigned";
            return false;
        }
        // Filled apart from slots and copied over at the end, so the map in use is replaced as a
        // whole. Slots that no range covers stay -1.
        std::array<int, SlotCount> map{};
        map.fill(-1);
        for (const Reply& range : reply.elements) {
            // A usable range has a first slot, a last slot and a master with at least a host and a
            // port; anything shorter is skipped, not treated as a failure.
            if (range.elements.size() < 3 || range.elements[2].elements.size() < 2) {
                continue;
            }
            // Nodes listed after the master are its replicas, which this client does not route to.
            const Reply& master = range.elements[2];
            Endpoint endpoint{master.elements[0].text, static_cast<int>(master.elements[1].integer)};
            if (endpoint.host.empty() || endpoint.host == "?") {
                endpoint.host = answering.host;
            }
            const int index = NodeIndex(endpoint);
            // Clamping keeps the loop inside the array whatever numbers arrive. Both ends are
            // inclusive: a range from 0 to 5460 assigns 5461 slots.
            const auto first = std::clamp<int64_t>(range.elements[0].integer, 0, SlotCount - 1);
            const auto last = std::clamp<int64_t>(range.elements[1].integer, 0, SlotCount - 1);
            for (int64_t slot = first; slot <= last; ++slot) {
                map[static_cast<size_t>(slot)] = index;
            }
        }
        slots = map;
        cluster = true;
        return true;
    }

    // Asks the masters of the map, then the seeds, then any other node seen, until one answers.
    bool RefreshMap() {
        // Counts refreshes begun, including those that no node answers.
        ++stats.mapRefreshes;
        std::vector<int> candidates;
        if (mapLoaded) {
            for (const int node : slots) {
                if (node >= 0 && std::find(candidates.begin(), candidates.end(), node) == candidates.end()) {
                    candidates.push_back(node);
                }
            }
        }
        for (const Endpoint& seed : seeds) {
            candidates.push_back(NodeIndex(seed));
        }
        for (int node = 0; node < static_cast<int>(nodes.size()); ++node) {
            candidates.push_back(node);
        }
        // The seeds and the full node list repeat nodes already queued, so this makes sure that a
        // dead node costs one connection time-out per refresh and not several.
        std::vector<int> tried;
        for (const int node : candidates) {
            if (std::find(tried.begin(), tried.end(), node) != tried.end()) {
                continue;
            }
            tried.push_back(node);
            // The flags change only on success, so after a failed round the old map and its stale
            // mark are still there.
            if (LoadMapFrom(node)) {
                mapLoaded = true;
                mapStale = false;
                return true;
            }
        }
        return false;
    }

    // The pause doubles with each attempt up to two seconds: from a retryPause of 50 ms it goes
    // 50, 100, 200, 400, 800, 1600, then 2000. Capping the exponent at 10 keeps the shift and the
    // multiplication small for high attempt counts.
    void Pause(int attempt) {
        const auto pause = options.retryPause * (1LL << std::min(attempt, 10));
        std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(pause, std::chrono::seconds(2)));
    }

    // A node for a command without a key: one already connected, else a master of the map.
    int AnyNode() {
        // Reusing an open connection saves a connect and an AUTH. A result of -1 means that no
        // slot has a node, which Route handles like a slot without an owner.
        for (const int node : slots) {
            if (node >= 0 && connections[static_cast<size_t>(node)]) {
                return node;
            }
        }
        for (const int node : slots) {
            if (node >= 0) {
                return node;
            }
        }
        return -1;
    }

    // Sends the commands as one unit until a try settles them; a slot of -1 means no key. Each
    // round refreshes the map if needed, picks a node, sends, then sorts the outcome: a redirect
    // loops at once, a transient failure loops after a pause, and anything else is returned.
    // Redirects and retries have separate limits, and the deadline is looked at only in Retry, so
    // it does not interrupt a send in progress.
    std::vector<Reply> Route(int slot, const std::vector<std::vector<std::string>>& commands) {
        int redirects = 0;
        int retries = 0;
        const auto deadline = std::chrono::steady_clock::now() + options.callLimit;
        // The node a redirect named, for the next try only; with ASKING after an ASK. After a
        // MOVED the whole map is asked for again before the call after (or before a try after
        // a failure), not before following it.
        int nextNode = -1;
        bool nextAsking = false;
        bool followMoved = false;
        // The node whose redirect this try follows: a MOVED straight back to it is two nodes
        // that each name the other while a slot's new owner is being told to them one by one
        // (each with its own SETSLOT NODE), a change under way to wait for, not to follow.
        int redirectedFrom = -1;
        while (true) {
            // After a MOVED the target is already known, so followMoved skips the refresh for that
            // one round; the stale mark stays for a later one.
            if (!mapLoaded || (mapStale && !followMoved)) {
                // A stale map still routes: a refresh that fails keeps the one there is.
                if (!RefreshMap() && !mapLoaded) {
                    if (!Retry(retries, deadline)) {
                        throw Unavailable("no Redis node gave its slots: " + lastFailure);
                    }
                    continue;
                }
            }
            const bool asking = nextNode >= 0 && nextAsking;
            const int node =
                nextNode >= 0 ? nextNode : (slot < 0 ? AnyNode() : slots[static_cast<size_t>(slot)]);
            // The redirect's details are taken and then cleared, so they steer this try only. If
            // it fails, the next round goes back to the slot map.
            const int cameFrom = nextNode >= 0 ? redirectedFrom : -1;
            redirectedFrom = -1;
            nextNode = -1;
            nextAsking = false;
            followMoved = false;
            // The slot has no known owner, as can happen while a cluster is being set up. Marking
            // the map stale makes the round after the pause ask for it again.
            if (node < 0) {
                lastFailure = "no node holds slot " + std::to_string(slot);
                mapStale = true;
                if (!Retry(retries, deadline)) {
                    throw Unavailable("Redis did not answer after " + std::to_string(retries) +
                                      " tries: " + lastFailure);
                }
                continue;
            }
            auto replies = Send(node, asking, commands);
            bool redirected = false;
            // No replies at all means the connection failed, which is retried like a transient
            // answer.
            bool transient = !replies.has_value();
            if (replies) {
                // The first redirect or transient error decides for the whole batch, which is then
                // sent again in full, including commands that already succeeded. Other errors do
                // not stop the loop and are returned as ordinary replies.
                for (const Reply& reply : *replies) {
                    const std::string code = reply.ErrorCode();
                    if (code == "MOVED" || code == "ASK") {
                        // "MOVED 3999 127.0.0.1:6381": the slot of the command's own key, which
                        // is the routing key's unless the caller mixed slots.
                        const size_t space = reply.text.rfind(' ');
                        const auto target =
                            space == std::string::npos
                                ? std::nullopt
                                : ParseEndpoint(std::string_view(reply.text).substr(space + 1),
                                                nodes[static_cast<size_t>(node)]);
                        // A target that cannot be parsed is not followed; unless a later reply
                        // decides otherwise, the error itself goes back to the caller.
                        if (!target) {
                            continue;
                        }
                        const int index = NodeIndex(*target);
                        // If node A answers MOVED to B, the next try has cameFrom set to A; should
                        // B then answer MOVED to A, the call pauses and retries instead of
                        // bouncing between them. An ASK pointing back is still followed.
                        if (code == "MOVED" && index == cameFrom) {
                            lastFailure = nodes[static_cast<size_t>(node)].ToString() + " and " +
                                          target->ToString() + " each named the other for a slot";
                            transient = true;
                            break;
                        }
                        nextNode = index;
                        redirectedFrom = node;
                        if (code == "MOVED") {
                            ++stats.moved;
                            const long movedSlot = std::strtol(reply.text.c_str() + 6, nullptr, 10);
                            if (movedSlot >= 0 && movedSlot < SlotCount) {
                                slots[static_cast<size_t>(movedSlot)] = index;
                            }
                            mapStale = true;
                            followMoved = true;
                        } else {
                            // The slots stay untouched: an ASK is given while a slot is being
                            // moved, and its owner is still the node that answered.
                            ++stats.asked;
                            nextAsking = true;
                        }
                        redirected = true;
                        break;
                    }
                    if (IsTransient(code)) {
                        lastFailure = nodes[static_cast<size_t>(node)].ToString() + ": " + reply.text;
                        transient = true;
                        break;
                    }
                }
            }
            if (redirected) {
                // Redirects are followed without a pause, so this count is what ends a long chain:
                // with maxRedirects at 5, the sixth throws.
                if (++redirects > options.maxRedirects) {
                    throw Unavailable("Redis redirected one call more than " +
                                      std::to_string(options.maxRedirects) + " times: " + lastFailure);
                }
                continue;
            }
            if (!transient) {
                return std::move(*replies);
            }
            // In a cluster the failure may mean that a slot has a new owner, so the map is asked
            // for again. A single server's map has just the one node to offer, and the next try
            // goes straight back to it.
            mapStale = cluster || !mapLoaded;
            if (!Retry(retries, deadline)) {
                throw Unavailable("Redis did not answer after " + std::to_string(retries) +
                                  " tries: " + lastFailure);
            }
        }
    }

    // The pipelines' commands sent to their nodes, each node's at once, then every reply read;
    // what comes back redirected, transient or broken goes through Route alone.
    std::vector<std::vector<Reply>>
    Scatter(const std::vector<int>& slotsOf,
            const std::vector<const std::vector<std::vector<std::string>>*>& commands) {
        std::vector<std::vector<Reply>> results(commands.size());
        std::vector<bool> answered(commands.size(), false);
        // Without a fresh map nothing is grouped, and each pipeline falls through to Route at the
        // end.
        if (mapLoaded && !mapStale) {
            // The nodes in the order first named, each with its pipelines in order.
            std::vector<std::pair<int, std::vector<size_t>>> groups;
            for (size_t item = 0; item < commands.size(); ++item) {
                const int node = slots[static_cast<size_t>(slotsOf[item])];
                if (node < 0) {
                    continue;
                }
                // push_back may invalidate iterators, which is why group is taken anew after
                // adding an entry.
                auto group = std::find_if(groups.begin(), groups.end(),
                                          [node](const auto& entry) { return entry.first == node; });
                if (group == groups.end()) {
                    groups.push_back({node, {}});
                    group = groups.end() - 1;
                }
                group->second.push_back(item);
            }
            std::vector<redisContext*> sent(groups.size(), nullptr);
            // Writing to every group's node before reading from any lets the nodes work at the
            // same time, so the wait is roughly that of the slowest one and not the sum.
            for (size_t at = 0; at < groups.size(); ++at) {
                sent[at] = SendOnly(groups[at].first, groups[at].second, commands);
            }
            for (size_t at = 0; at < groups.size(); ++at) {
                if (sent[at] == nullptr) {
                    continue;
                }
                // Replies arrive in the order the commands were appended, so items and commands
                // must be walked in the same order as in SendOnly. A pipeline's replies are read
                // to the end even after a redirect among them, or the next pipeline would receive
                // the leftovers.
                for (const size_t item : groups[at].second) {
                    std::vector<Reply> replies;
                    replies.reserve(commands[item]->size());
                    bool broken = false;
                    for (size_t i = 0; i < commands[item]->size(); ++i) {
                        void* raw = nullptr;
                        if (redisGetReply(sent[at], &raw) != REDIS_OK || raw == nullptr) {
                            broken = true;
                            break;
                        }
                        const ReplyPtr reply(static_cast<redisReply*>(raw));
                        replies.push_back(Convert(*reply));
                    }
                    if (broken) {
                        (void)Failed(groups[at].first, sent[at]);
                        break; // the rest of this node's pipelines go alone below
                    }
                    // One redirect or transient error leaves the whole pipeline unanswered: if the
                    // second of three commands gets TRYAGAIN, all three are sent again.
                    const bool settled = std::none_of(replies.begin(), replies.end(), [](const Reply& reply) {
                        const std::string code = reply.ErrorCode();
                        return code == "MOVED" || code == "ASK" || IsTransient(code);
                    });
                    if (settled) {
                        results[item] = std::move(replies);
                        answered[item] = true;
                    }
                }
            }
        }
        // Route may use the same connections, so it has to wait until the batched replies are
        // read; by now each connection has been read to the end or dropped. If Route throws, the
        // results gathered so far are lost with the call.
        for (size_t item = 0; item < commands.size(); ++item) {
            if (!answered[item]) {
                results[item] = Route(slotsOf[item], *commands[item]);
            }
        }
        return results;
    }

    // Appends the pipelines' commands on the node's connection and writes them out; null when
    // the connection failed (and was dropped).
    redisContext* SendOnly(int node, const std::vector<size_t>& items,
                           const std::vector<const std::vector<std::vector<std::string>>*>& commands) {
        redisContext* context = Connect(node);
        if (context == nullptr) {
            return nullptr;
        }
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const size_t item : items) {
            for (const auto& command : *commands[item]) {
                argv.clear();
                lengths.clear();
                for (const auto& word : command) {
                    argv.push_back(word.data());
                    lengths.push_back(word.size());
                }
                if (redisAppendCommandArgv(context, static_cast<int>(argv.size()), argv.data(),
                                           lengths.data()) != REDIS_OK) {
                    (void)Failed(node, context);
                    return nullptr;
                }
            }
        }
        // redisBufferWrite may send only part of the buffer and sets written once it is empty.
        // Without this loop the commands would wait for the first redisGetReply, and the nodes
        // would work one after another.
        int written = 0;
        while (written == 0) {
            if (redisBufferWrite(context, &written) != REDIS_OK) {
                (void)Failed(node, context);
                return nullptr;
            }
        }
        return context;
    }

    // Pauses before the next try, or says there is none left.
    bool Retry(int& retries, std::chrono::steady_clock::time_point deadline) {
        // A maxRetries of 3 allows the first try and three more. The deadline is tested before the
        // pause, so a pause that has begun may run past it.
        if (retries >= options.maxRetries || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Pausing before the increment gives the first retry the shortest pause.
        Pause(retries);
        ++retries;
        ++stats.retries;
        return true;
    }
};

// Opens no connection; that waits for the first call. The seeds are registered as nodes here, and
// one listed twice gets a single entry.
Client::Client(std::vector<Endpoint> seeds, Options options) : _state(std::make_unique<State>()) {
    if (seeds.empty()) {
        throw std::invalid_argument("redis::Client needs at least one node to start from");
    }
    _state->seeds = std::move(seeds);
    _state->options = std::move(options);
    _state->slots.fill(-1);
    for (const Endpoint& seed : _state->seeds) {
        _state->NodeIndex(seed);
    }
}

// These are defaulted here because unique_ptr needs the full definition of State to delete it, and
// the header only declares it. A client that was moved from has a null _state and must not be used
// until it is assigned again.
Client::~Client() = default;
Client::Client(Client&&) noexcept = default;
Client& Client::operator=(Client&&) noexcept = default;

Reply Client::Command(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        throw std::invalid_argument("redis::Client::Command: no command");
    }
    // A script's keys follow its body and their count: EVAL script 1 key arg.
    if (IsScriptCall(argv[0])) {
        // "EVAL script 1 key" routes by argv[3]; "EVAL script 0 arg" has no key, so its argument
        // must not be hashed and any node will do.
        if (argv.size() >= 4 && argv[2] != "0") {
            return CommandOnKey(argv[3], argv);
        }
        return std::move(_state->Route(-1, {argv}).front());
    }
    if (argv.size() < 2 || IsKeyless(argv[0])) {
        return std::move(_state->Route(-1, {argv}).front());
    }
    return CommandOnKey(argv[1], argv);
}

// The routing key only selects the slot; it is neither added to the command nor compared with its
// words.
Reply Client::CommandOnKey(std::string_view routingKey, const std::vector<std::string>& argv) {
    if (argv.empty()) {
        throw std::invalid_argument("redis::Client::CommandOnKey: no command");
    }
    return std::move(_state->Route(KeySlot(routingKey), {argv}).front());
}

std::vector<Reply> Client::Pipeline(std::string_view routingKey,
                                    const std::vector<std::vector<std::string>>& commands) {
    if (commands.empty()) {
        return {};
    }
    // Checked before anything is sent, so a bad entry late in the list cannot leave the earlier
    // commands already run.
    for (const auto& command : commands) {
        if (command.empty()) {
            throw std::invalid_argument("redis::Client::Pipeline: an empty command");
        }
    }
    return _state->Route(KeySlot(routingKey), commands);
}

std::vector<std::vector<Reply>> Client::Scatter(const std::vector<KeyedPipeline>& pipelines) {
    std::vector<int> slotsOf;
    // Holds pointers into the caller's pipelines to avoid copying their commands; they stay valid
    // because pipelines outlives this call.
    std::vector<const std::vector<std::vector<std::string>>*> commands;
    for (const KeyedPipeline& pipeline : pipelines) {
        if (pipeline.commands.empty() || std::any_of(pipeline.commands.begin(), pipeline.commands.end(),
                                                     [](const auto& command) { return command.empty(); })) {
            throw std::invalid_argument("redis::Client::Scatter: an empty pipeline or command");
        }
        slotsOf.push_back(static_cast<int>(KeySlot(pipeline.routingKey)));
        commands.push_back(&pipeline.commands);
    }
    // Refreshing first matters for speed: with no fresh map, State::Scatter would send the
    // pipelines one at a time.
    if (!_state->mapLoaded || _state->mapStale) {
        (void)_state->RefreshMap(); // a failure leaves each pipeline to Route's retries
    }
    return _state->Scatter(slotsOf, commands);
}

Reply Client::CommandOnNode(const Endpoint& node, const std::vector<std::string>& argv) {
    if (argv.empty()) {
        throw std::invalid_argument("redis::Client::CommandOnNode: no command");
    }
    // A node not seen before is added to the known ones, so later map refreshes may ask it as
    // well.
    const int index = _state->NodeIndex(node);
    // A single try: neither a failure nor a transient error is retried, and a MOVED or ASK comes
    // back as an Error reply.
    auto replies = _state->Send(index, false, {argv});
    if (!replies) {
        throw Unavailable("Redis node did not answer: " + _state->lastFailure);
    }
    return std::move(replies->front());
}

// Loads the map if there is none yet, but does not refresh a stale one. Masters and NodeOfKey call
// it for that loading and ignore its answer.
bool Client::IsCluster() const {
    if (!_state->mapLoaded && !_state->RefreshMap()) {
        throw Unavailable("no Redis node gave its slots: " + _state->lastFailure);
    }
    return _state->cluster;
}

std::vector<Endpoint> Client::Masters() const {
    (void)IsCluster();
    std::vector<Endpoint> masters;
    // Walking the slots lists the masters by the lowest slot each holds and leaves out nodes that
    // hold none.
    for (const int node : _state->slots) {
        if (node >= 0) {
            const Endpoint& endpoint = _state->nodes[static_cast<size_t>(node)];
            if (std::find(masters.begin(), masters.end(), endpoint) == masters.end()) {
                masters.push_back(endpoint);
            }
        }
    }
    return masters;
}

Endpoint Client::NodeOfKey(std::string_view key) const {
    (void)IsCluster();
    const int node = _state->slots[KeySlot(key)];
    // A slot without a known owner gives a default Endpoint and no exception, so callers have to
    // check for it.
    return node >= 0 ? _state->nodes[static_cast<size_t>(node)] : Endpoint{};
}

Client::Statistics Client::Stats() const { return _state->stats; }

} // namespace redis

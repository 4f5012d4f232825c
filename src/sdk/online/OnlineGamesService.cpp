// The online games service: requests from the main thread, the network and the file on a worker
// thread of its own, answers back through the main-thread queue.
//
// [SECTION] helpers
// [SECTION] the worker's loop and its errands
// [SECTION] sign-in
// [SECTION] the pool of runs
// [SECTION] the outbox
// [SECTION] pages and names
// [SECTION] the calls of the main thread
#include "sdk/online/OnlineGamesService.h"

#include "sdk/games/MainThreadAnswer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace sdk::online {

using games::LeaderboardScore;
using games::LeaderboardScoreData;
using games::SignInStatus;
using games::UserProfile;
using nlohmann::json;

// [SECTION] helpers
namespace {

// MaximumPostsAPass: 20 posts, then the worker looks at the tasks asked meanwhile, so that a long
// outbox never holds up a page the player is waiting for.
constexpr int MaximumPostsAPass = 20;

// Whole seconds of wall-clock time, the unit ParseIsoTime returns, so a run's expiry compares with
// it directly.
int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives a moment on the wall clock instead of on Clock, for the retry time SendFirstPost hands to
// the file.
int64_t UnixMillisecondsIn(std::chrono::milliseconds delay) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               (std::chrono::system_clock::now() + delay).time_since_epoch())
        .count();
}

// "2027-01-10T12:00:00Z" as seconds since 1970; nullopt for anything else.
std::optional<int64_t> ParseIsoTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char end = 0;
    // The widths in the format are upper limits, so "%2d" would also take a single digit; the
    // length test turns away "2027-1-10T12:00:00Z", which has 19 characters. The seventh
    // conversion is the character that must be 'Z'.
    if (text.size() != 20 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second,
                    &end) != 7 ||
        end != 'Z') {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // date.ok() rejects month 13 or 30 February. Second 60 is let through for a leap second and
    // counts as the first second of the next minute.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    // For 2027-01-10T12:00:00Z: 20828 days * 86400 + 12 * 3600 = 1799582400. The 64-bit day count
    // keeps the multiplication from overflowing an int.
    const int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

// Kept credentials go into a request's path and header: anything but the characters the server
// makes them of would change the request, so such credentials are not used.
bool IsUsable(const Credentials& credentials) {
    // The dot is allowed in the token only. The player id fills "{id}" in a request path, where a
    // segment such as ".." has a meaning of its own.
    const auto plain = [](const std::string& text, bool dot) {
        return !text.empty() && text.size() <= 200 && std::all_of(text.begin(), text.end(), [dot](char c) {
            // The cast matters: isalnum is undefined for a negative char, which is what a byte
            // above 127 is where char is signed.
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ||
                   (dot && c == '.');
        });
    };
    return plain(credentials.playerId, false) && plain(credentials.token, true);
}

// Cuts text to 200 bytes and turns control characters into '?', so that a configured address or a
// player's name cannot split a fault line or flood it.
std::string Printable(const std::string& text) {
    std::string shown;
    for (const char character : text.substr(0, 200)) {
        shown += std::iscntrl(static_cast<unsigned char>(character)) != 0 ? '?' : character;
    }
    return shown;
}

// The result serves both as the last path segment of the page request and as the key under which
// Scores finds the kept page again, so changing a word orphans the pages kept under the old one.
const char* WindowOf(games::LeaderboardTimeSpan timeSpan) {
    switch (timeSpan) {
    case games::LeaderboardTimeSpan::Daily:
        return "day";
    case games::LeaderboardTimeSpan::Weekly:
        return "week";
    case games::LeaderboardTimeSpan::AllTime:
        break;
    }
    return "all";
}

// True for signed and unsigned integers alike; a number written as 1.0 is parsed as floating point
// and fails.
bool IsWhole(const json& value) { return value.is_number_integer(); }

// A page's rows and "me" as the API gives them; nullopt for any other shape.
std::optional<LeaderboardScoreData> PageOf(const json& body, const std::string& leaderboardId,
                                           const std::string& playerId, int32_t rowCount) {
    // The order of the tests matters: operator[] on a const json needs the key to exist, so
    // contains comes before it. Discarded JSON from a failed parse is not an object and ends here
    // too.
    if (!body.is_object() || !body.contains("entries") || !body["entries"].is_array()) {
        return std::nullopt;
    }
    LeaderboardScoreData data;
    data.valid = true;
    data.leaderboardId = leaderboardId;
    // Rank -1 and score 0 stand until "me" supplies better, so a player without a rank keeps -1.
    data.playerScore = {playerId, 0, -1};
    for (const json& entry : body["entries"]) {
        // A missing key becomes a null json through value() and then fails its type test, so
        // absent and mistyped fields are treated alike. One bad row rejects the whole page. The
        // is_object test must come first, because value() throws on anything else.
        if (!entry.is_object() || !IsWhole(entry.value("rank", json())) ||
            !entry.value("player_id", json()).is_string() || !entry.value("name", json()).is_string() ||
            !IsWhole(entry.value("score", json()))) {
            return std::nullopt;
        }
        // Rows past rowCount are still checked but not copied. That lets a page kept from a
        // request for 50 rows answer a later one for 10.
        if (static_cast<int32_t>(data.scores.size()) < rowCount) {
            data.scores.push_back({entry["player_id"].get<std::string>(), entry["score"].get<int64_t>(),
                                   static_cast<int32_t>(entry["rank"].get<int64_t>())});
        }
    }
    if (body.contains("me")) {
        const json& me = body["me"];
        if (!me.is_object()) {
            return std::nullopt;
        }
        const json rank = me.value("rank", json());
        const json score = me.value("score", json());
        // A missing or null rank or score is accepted and leaves the default above in place; any
        // other non-integer rejects the page.
        if ((!rank.is_null() && !IsWhole(rank)) || (!score.is_null() && !IsWhole(score))) {
            return std::nullopt;
        }
        if (!rank.is_null()) {
            data.playerScore.rank = static_cast<int32_t>(rank.get<int64_t>());
        }
        if (!score.is_null()) {
            data.playerScore.value = score.get<int64_t>();
        }
    }
    return data;
}

} // namespace

// Everything the worker touches is set up before the thread starts on the last line, as Run may
// use the client, the file and the settings immediately. The check for a null queue throws while
// there is still no thread to join.
OnlineGamesService::OnlineGamesService(const std::filesystem::path& dataDirectory,
                                       std::shared_ptr<engine::MainThreadQueue> mainThread,
                                       OnlineGamesServiceSettings settings)
    : _directory(dataDirectory), _mainThread(std::move(mainThread)), _settings(std::move(settings)),
      _url(Printable(_settings.url)) {
    if (!_mainThread) {
        throw std::invalid_argument("OnlineGamesService needs the engine's main-thread queue");
    }
    if (!_settings.reportFault) {
        _settings.reportFault = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    }
    // A negative size would make no sense in the comparisons with the count of unused runs; zero
    // simply means that no runs are fetched.
    _settings.runPoolSize = std::max(0, _settings.runPoolSize);
    // An address that does not parse leaves _client null. The worker still runs for the local
    // file, Errands does nothing, and Authenticate answers Offline.
    if (const std::optional<LeaderboardAddress> address = ParseLeaderboardUrl(_settings.url)) {
        _client =
            std::make_unique<LeaderboardClient>(*address, _settings.connectTimeout, _settings.readTimeout);
    }
    _file = std::make_unique<OnlineGamesFile>(_directory, _settings.reportFault);
    _thread = std::thread([this] { Run(); });
}

OnlineGamesService::~OnlineGamesService() {
    std::unique_lock lock(_mutex);
    _stopping = true;
    _changed.notify_all();
    // The request in flight is aborted, and again until the worker is out: one may have begun
    // just as the first stop came. The local writes still queued run without the network.
    while (!_workerDone) {
        // Stop is called with the mutex free, because the worker needs that mutex to finish its
        // task and set _workerDone. The wait below limits each round to 20 ms before Stop is
        // called again.
        if (_client) {
            lock.unlock();
            _client->Stop();
            lock.lock();
        }
        _changed.wait_for(lock, std::chrono::milliseconds(20), [this] { return _workerDone; });
    }
    lock.unlock();
    _thread.join();
}

// [SECTION] the worker's loop and its errands

void OnlineGamesService::Run() {
    // Runs before the first task is taken, so tasks find the file opened and any kept credentials
    // loaded, however early they were posted.
    OpenOnWorker();
    std::unique_lock lock(_mutex);
    for (;;) {
        // Tasks come before the test of _stopping, so what is queued at shutdown is still run;
        // errands come last and are not started once _stopping is set.
        if (!_tasks.empty()) {
            std::function<void()> task = std::move(_tasks.front());
            _tasks.pop_front();
            _busy = true;
            lock.unlock();
            try {
                task();
            } catch (...) {
                // One failed task loses its own answer, not the thread.
            }
            // Destroys the task's captures, among them the caller's callback, while the mutex is
            // free and before the task is counted as finished.
            task = nullptr;
            lock.lock();
            ++_finished;
            // The lock stays held from here until the errands below set _busy again, so
            // WaitForIdle cannot slip through between a task and the errands that follow it.
            _busy = false;
            _changed.notify_all();
            continue;
        }
        if (_stopping) {
            break;
        }
        // The maximum means that nothing is due. It stays so until Authenticate has set
        // _signInWanted, so no request is sent on the worker's own account before the game asks to
        // sign in.
        Clock::time_point next = Clock::time_point::max();
        if (_signInWanted) {
            _busy = true;
            lock.unlock();
            try {
                next = Errands();
            } catch (...) {
                // A failed pass is tried again after firstRetry; without a later time here the
                // loop would come straight back to the same failure.
                next = Clock::now() + _settings.firstRetry;
            }
            lock.lock();
            _busy = false;
            _changed.notify_all();
        }
        // Tasks may have been queued while the errands ran unlocked; they go ahead of any waiting.
        if (!_tasks.empty() || _stopping) {
            continue;
        }
        // With nothing due there is no deadline to wait for, and only a new task or the stop wakes
        // the worker. Otherwise the errand's due time wakes it too.
        if (next == Clock::time_point::max()) {
            _changed.wait(lock, [this] { return !_tasks.empty() || _stopping; });
        } else {
            _changed.wait_until(lock, next, [this] { return !_tasks.empty() || _stopping; });
        }
    }
    _workerDone = true;
    _changed.notify_all();
}

void OnlineGamesService::OpenOnWorker() {
    if (!_client) {
        Fault("the online leaderboard's address \"" + _url +
              "\" is not http://HOST[:PORT]; playing on signed out (the leaderboard needs plain HTTP)");
    }
    if (_file->Open()) {
        (void)_file->ForgetRuns(UnixNow(), false);
        // Read after the expired runs were told to be forgotten, and before _mutex is taken, so
        // that the main thread is not held up by the file.
        std::vector<PooledRun> runs = _file->ReadRuns();
        const int64_t outbox = _file->PostCount();
        // Names from kept pages let LoadUsers answer before any page has been fetched. The parse
        // does not throw; a damaged body comes back discarded, and LearnNames ignores it.
        for (const KeptPage& page : _file->ReadPages()) {
            const json body = json::parse(page.body, nullptr, false);
            LearnNames(body);
        }
        const std::lock_guard lock(_mutex);
        _runs = std::move(runs);
        _outboxSize = outbox;
    }
    if (_settings.loadCredentials) {
        if (std::optional<Credentials> kept = _settings.loadCredentials()) {
            // Rejected credentials leave _credentials empty, which is the state in which Errands
            // and Authenticate register a player.
            if (IsUsable(*kept)) {
                _credentials = std::move(kept);
            } else {
                Fault("the kept sign-in for the online leaderboard is not one it gives; registering a new "
                      "player");
            }
        }
    }
    const std::lock_guard lock(_mutex);
    // Until this is set, an _outboxSize of 0 says nothing about the file. WaitForIdle and
    // WaitForOutboxEmpty therefore test it as well.
    _fileRead = true;
    _changed.notify_all();
}

// Does whatever is due and returns when to come back, or the maximum if nothing is left. The order
// is player, token, runs, posts, name: each later step needs the player the first one provides. It
// runs with _mutex free, as the steps take it themselves.
OnlineGamesService::Clock::time_point OnlineGamesService::Errands() {
    if (!_client) {
        return Clock::time_point::max();
    }
    Clock::time_point now = Clock::now();
    if (!_credentials) {
        // Before _registerDue the attempt is skipped and the due time returned, so waking for a
        // task does not shorten the backoff.
        if (now >= _registerDue) {
            (void)Register(nullptr);
        }
        if (!_credentials) {
            return _registerDue;
        }
    }
    Clock::time_point next = Clock::time_point::max();
    // The token check and the pool share _runsDue and _runAttempts: a failed check also holds back
    // the pool, and a successful one lets it fill in the same pass.
    if (!_tokenChecked && now >= _runsDue) {
        (void)CheckToken();
    }
    if (_tokenChecked && now >= _runsDue) {
        (void)FillPool();
    }
    // _postDue is read anew each turn, because a success sets it to now and a failure moves it
    // ahead. A false result ends the pass.
    for (int sent = 0; sent < MaximumPostsAPass && OutboxSize() > 0 && Clock::now() >= _postDue; ++sent) {
        if (!SendFirstPost()) {
            break;
        }
    }
    // Posts left after a full pass are due already, so the worker returns in 1 ms. With 45 waiting
    // and all accepted, the passes send 20, 20 and 5, and queued tasks run in between.
    if (OutboxSize() > 0) {
        next =
            std::min(next, _postDue > Clock::now() ? _postDue : Clock::now() + std::chrono::milliseconds(1));
    }
    if (_pendingName && Clock::now() >= _nameDue) {
        (void)SendName();
    }
    if (_pendingName) {
        next = std::min(next, _nameDue);
    }
    // Last, as a post or a rename may have registered a new player, whose pool is empty.
    bool poolShort = false;
    {
        const std::lock_guard lock(_mutex);
        const int64_t unixNow = UnixNow();
        // Counts as TakeRankedGameSeed does: only runs neither taken nor expired.
        poolShort = std::count_if(_runs.begin(), _runs.end(), [&](const PooledRun& run) {
                        return !run.taken && run.expiresAt > unixNow;
                    }) < _settings.runPoolSize;
    }
    if (!_credentials) {
        next = std::min(next, _registerDue); // a 401 on the way lost the player
    } else if (!_tokenChecked || (poolShort && _file->IsOpen())) {
        next = std::min(next, _runsDue);
    }
    return next;
}

// Doubles firstRetry for each attempt after the first, up to longestRetry. With 2 s and 60 s,
// attempts 1, 2 and 3 give 2, 4 and 8 s, and attempt 6 reaches 64 s, cut to 60. The loop ends at
// the limit, so a large attempt count cannot overflow the delay.
std::chrono::milliseconds OnlineGamesService::Backoff(int64_t attempts, int64_t retryAfter) const {
    std::chrono::milliseconds delay = _settings.firstRetry;
    for (int64_t doubling = 1; doubling < attempts && delay < _settings.longestRetry; ++doubling) {
        delay *= 2;
    }
    delay = std::min(delay, _settings.longestRetry);
    // retryAfter is in seconds and wins when longer, even over longestRetry: 120 from the server
    // gives 120 s where the limit is 60.
    return std::max(delay, std::chrono::milliseconds(retryAfter * 1000));
}

void OnlineGamesService::NetworkFault(const LeaderboardReply& reply) {
    if (_client->Stopped() || reply.detail.empty()) {
        return; // the game is closing (its requests cut short on purpose), or the line was said
    }
    const std::string line = "the online leaderboard at " + _url + " " + reply.detail +
                             "; playing on, and games are kept to be posted later";
    // The same trouble is said once, however many retries meet it. A different line is said at
    // once, and NetworkWorked clears the memory so that the next outage is reported again.
    if (line != _lastNetworkFault) {
        _lastNetworkFault = line;
        Fault(line);
    }
}

void OnlineGamesService::NetworkWorked() { _lastNetworkFault.clear(); }

// Called on the worker, so the handler in the settings must be fit to run off the main thread.
void OnlineGamesService::Fault(const std::string& line) { _settings.reportFault(line); }

// [SECTION] sign-in

bool OnlineGamesService::Register(const char* why) {
    // A name the server refused (too long, say) is not sent again: the player is registered under
    // the default and can rename later.
    const std::string name = _nameRefused
                                 ? DefaultPlayerName
                                 : _pendingName.value_or(_settings.displayName.value_or(DefaultPlayerName));
    // An empty name is replaced by the default too. No token goes along, as this request is what
    // earns one.
    const LeaderboardReply reply = _client->Send(
        "POST", "/v1/players", json{{"name", name.empty() ? DefaultPlayerName : name}}, std::nullopt);
    const bool shaped = reply.Ok() && reply.body.value("player_id", json()).is_string() &&
                        reply.body.value("token", json()).is_string();
    Credentials credentials;
    if (shaped) {
        credentials = {reply.body["player_id"].get<std::string>(), reply.body["token"].get<std::string>()};
    }
    // Credentials with characters IsUsable refuses count as an answer that did not come from the
    // API; using them could alter later requests.
    if (!shaped || !IsUsable(credentials)) {
        if (reply.Ok()) {
            NetworkFault(NotTheApi(reply));
        } else if (reply.Transient()) {
            NetworkFault(reply);
        } else {
            if (!_nameRefused &&
                (reply.errorCode.rfind("name_", 0) == 0 || reply.errorCode == "invalid_utf8")) {
                Fault("the online leaderboard at " + _url + " refused the name \"" + Printable(name) +
                      "\" (" + reply.errorCode + "); registering the player as " + DefaultPlayerName);
                // Set before the call below, so the second attempt goes out under the default name
                // and cannot enter this branch again: the recursion is one level deep.
                _nameRefused = true;
                _pendingName.reset();
                return Register(why);
            }
            // Only the copy's detail is changed, so that NetworkFault can hold back repeats of
            // this line during the retries.
            LeaderboardReply refused = reply;
            refused.detail = "refused to register the player (" + std::to_string(reply.status) + " " +
                             reply.errorCode + "), trying again later";
            NetworkFault(refused);
        }
        // The counter is raised first, so the first failure passes 1 and waits firstRetry.
        _registerDue = Clock::now() + Backoff(++_registerAttempts, reply.retryAfter);
        return false;
    }
    NetworkWorked();
    // Said only once the new player exists; a failed attempt reports its own cause instead.
    if (why) {
        Fault(why);
    }
    _registerAttempts = 0;
    _credentials = credentials;
    // A token just issued needs no CheckToken, and a pending name has travelled with the
    // registration.
    _tokenChecked = true;
    _pendingName.reset();
    if (reply.body.value("name", json()).is_string()) {
        // Keeps the name as the server gives it back, not as it was sent.
        _names[credentials.playerId] = reply.body["name"].get<std::string>();
    }
    if (_settings.saveCredentials && !_settings.saveCredentials(credentials)) {
        Fault("cannot keep the sign-in to the online leaderboard; this player is signed in until the game "
              "closes");
    }
    // Unused runs were issued to the player replaced; the taken ones wait for their posts.
    (void)_file->ForgetRuns(UnixNow(), true);
    {
        // The same cut in memory as in the file. Taken runs must stay, because StoreGameRecord
        // finds a game's run by its seed among them.
        const std::lock_guard lock(_mutex);
        std::erase_if(_runs, [](const PooledRun& run) { return !run.taken; });
    }
    // Delays collected before this registration no longer apply, so runs and posts are due at
    // once. _postDue, _runsDue and the other retry state are touched on the worker only and need
    // no lock.
    _runsDue = Clock::now();
    _postDue = Clock::now();
    SetSignedIn();
    return true;
}

void OnlineGamesService::SetSignedIn() {
    {
        // There are two marks for being signed in: _signedIn under the mutex, read by
        // TakeRankedGameSeed and WaitForRuns, and authenticated in the session, which is set
        // through the main-thread queue and read by IsAuthenticated.
        const std::lock_guard lock(_mutex);
        _signedIn = true;
        _changed.notify_all();
    }
    // The queue may run this after the service is gone. The weak pointer then yields nothing, and
    // no member of the service is touched.
    _mainThread->Post([session = std::weak_ptr(_session)] {
        if (const std::shared_ptr<SessionState> live = session.lock()) {
            live->authenticated = true;
        }
    });
}

// Sends a request as the current player and, on a 401, registers a new player and sends it once
// more. A second 401 is returned as it is. Needs _client and _credentials set on entry; afterwards
// _credentials may hold another player or be empty, so callers must read it again.
LeaderboardReply OnlineGamesService::Authorized(const std::string& method, const std::string& path,
                                                const std::optional<json>& body, bool* sentTwice) {
    // "{id}" in the path stands for the player, who may change on the way.
    const auto pathFor = [&path](const Credentials& credentials) {
        std::string filled = path;
        if (const size_t at = filled.find("{id}"); at != std::string::npos) {
            filled.replace(at, 4, credentials.playerId);
        }
        return filled;
    };
    LeaderboardReply reply = _client->Send(method, pathFor(*_credentials), body, _credentials->token);
    if (reply.kind == LeaderboardReply::Kind::Answered && reply.status == 401) {
        // Cleared before registering, so that a failed registration leaves the state in which
        // Errands tries again at _registerDue.
        _credentials.reset();
        _tokenChecked = false;
        if (!Register(
                "the online leaderboard no longer knows this player's sign-in; registered again as a new "
                "player (the games waiting to be posted are kept)")) {
            LeaderboardReply none;
            none.kind = LeaderboardReply::Kind::Unreachable;
            // Register has said why in its own line; kept for later like any post that found no server.
            return none;
        }
        if (sentTwice) {
            *sentTwice = true;
        }
        // The path is filled again, so "{id}" now names the new player and matches the new token.
        reply = _client->Send(method, pathFor(*_credentials), body, _credentials->token);
    }
    return reply;
}

bool OnlineGamesService::CheckToken() {
    const LeaderboardReply reply = Authorized("GET", "/v1/leaderboards/all?limit=1", std::nullopt);
    // Any lasting answer settles the check, even a refusal, since the 401 that matters has already
    // been dealt with in Authorized.
    if (reply.kind == LeaderboardReply::Kind::Answered && !reply.Transient()) {
        NetworkWorked();
        _tokenChecked = true;
        _runAttempts = 0;
        return true;
    }
    NetworkFault(reply);
    _runsDue = Clock::now() + Backoff(++_runAttempts, reply.retryAfter);
    return false;
}

// [SECTION] the pool of runs

bool OnlineGamesService::FillPool() {
    if (!_file->IsOpen()) {
        return false; // a ranked game could not be kept for its post
    }
    (void)_file->ForgetRuns(UnixNow(), false);
    // At most runPoolSize requests a pass. _credentials is tested each turn because Authorized may
    // have lost the player in the turn before.
    for (int request = 0; request < _settings.runPoolSize && _credentials; ++request) {
        {
            const std::lock_guard lock(_mutex);
            const int64_t now = UnixNow();
            // An expired run is dropped only if no game has taken it; a taken one is still needed
            // to match the record of its game.
            std::erase_if(_runs, [&](const PooledRun& run) { return run.expiresAt <= now && !run.taken; });
            // Counted again each turn. With a pool of 3 and 2 usable runs, the first turn fetches
            // one and the second returns here.
            if (std::count_if(_runs.begin(), _runs.end(), [](const PooledRun& run) { return !run.taken; }) >=
                _settings.runPoolSize) {
                return true;
            }
        }
        const LeaderboardReply reply = Authorized("POST", "/v1/runs", json::object());
        std::optional<int64_t> expires;
        // The seed must be unsigned because it is read as a uint64_t below; a negative number
        // fails the test.
        if (reply.Ok() && reply.body.value("run_id", json()).is_string() &&
            reply.body.value("seed", json()).is_number_unsigned() &&
            reply.body.value("expires_at", json()).is_string()) {
            expires = ParseIsoTime(reply.body["expires_at"].get<std::string>());
        }
        // Also reached when the shape was right but expires_at could not be read, which is treated
        // as an answer not from the API.
        if (!expires) {
            if (reply.Ok()) {
                NetworkFault(NotTheApi(reply));
            } else if (reply.Transient()) {
                NetworkFault(reply);
            } else {
                LeaderboardReply refused = reply;
                refused.detail = "refused a run (" + std::to_string(reply.status) + " " + reply.errorCode +
                                 "), games are played unranked for now";
                NetworkFault(refused);
            }
            _runsDue = Clock::now() + Backoff(++_runAttempts, reply.retryAfter);
            return false;
        }
        const PooledRun run{reply.body["run_id"].get<std::string>(), reply.body["seed"].get<uint64_t>(),
                            *expires, false};
        // Written to the file before it joins the pool, so a seed is not handed out for a run the
        // file does not hold. If the write fails, the run is let go and another is asked for after
        // the backoff.
        if (!_file->AddRun(run)) {
            _runsDue = Clock::now() + Backoff(++_runAttempts, 0);
            return false;
        }
        _runAttempts = 0;
        NetworkWorked();
        // Held to the end of this turn only, and so released before the next request goes out.
        const std::lock_guard lock(_mutex);
        _runs.push_back(run);
        _changed.notify_all();
    }
    return true;
}

// Answers from memory alone, without waiting for the network or the file. Nullopt, when not signed
// in or with no usable run, means the game has no run to be ranked under.
std::optional<uint64_t> OnlineGamesService::TakeRankedGameSeed() {
    const std::lock_guard lock(_mutex);
    if (!_signedIn) {
        return std::nullopt;
    }
    const int64_t now = UnixNow();
    const auto run = std::find_if(_runs.begin(), _runs.end(),
                                  [&](const PooledRun& each) { return !each.taken && each.expiresAt > now; });
    if (run == _runs.end()) {
        return std::nullopt;
    }
    // Marked while the mutex is held, so a second call cannot be given the same run even before
    // the worker has written the mark.
    run->taken = true;
    // Written at once by the worker, so that a restart never hands the seed out again; the
    // errands after the task fetch a replacement.
    _tasks.push_back([this, runId = run->runId] { (void)_file->MarkTaken(runId); });
    // Post would take _mutex again, which is held here, so its count and its wake-up are done by
    // hand. WaitForIdle relies on _posted matching the tasks queued.
    ++_posted;
    _changed.notify_all();
    return run->seed;
}

// True from the moment the seed is taken until the run's post leaves the outbox, as the run is
// erased from _runs only then.
bool OnlineGamesService::RanksGameSeed(uint64_t gameSeed) const {
    const std::lock_guard lock(_mutex);
    return std::any_of(_runs.begin(), _runs.end(),
                       [&](const PooledRun& run) { return run.taken && run.seed == gameSeed; });
}

// Blocks the calling thread until count usable runs are there, and returns false if the timeout
// comes first. It counts expired runs out, as TakeRankedGameSeed does.
bool OnlineGamesService::WaitForRuns(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] {
        const int64_t now = UnixNow();
        return _signedIn && std::count_if(_runs.begin(), _runs.end(), [&](const PooledRun& run) {
                                return !run.taken && run.expiresAt > now;
                            }) >= count;
    });
}

// [SECTION] the outbox

bool OnlineGamesService::SendFirstPost() {
    // Handles one post and returns true if the next may follow in the same pass. False means stop:
    // the outbox is empty, or _postDue has been moved.
    const std::optional<OutboxRow> row = _file->FirstPost();
    if (!row) {
        // The file has no post to give although the count said so; it is counted again there and
        // the memory corrected.
        const int64_t count = _file->PostCount();
        const std::lock_guard lock(_mutex);
        _outboxSize = count;
        return false;
    }
    const auto forget = [&] {
        // The file comes first: only when the row is gone are the run and the count dropped. If
        // removal fails, both stay as they are, matching the file.
        if (!_file->RemovePost(*row)) {
            // Sent again later (the server answers a repeat as the first time), not at once.
            _postDue = Clock::now() + Backoff(row->attempts + 1, 0);
            return false;
        }
        const std::lock_guard lock(_mutex);
        std::erase_if(_runs, [&](const PooledRun& run) { return run.runId == row->runId; });
        _outboxSize = std::max<int64_t>(0, _outboxSize - 1);
        _changed.notify_all();
        return true;
    };
    const json record = json::parse(row->record, nullptr, false);
    // Such a record could never be sent, and as the first row it would hold up every post behind
    // it, so it is counted as dropped and removed.
    if (record.is_discarded() || !record.is_object()) {
        Fault("a kept game's record is not JSON; it stays on this device only");
        {
            const std::lock_guard lock(_mutex);
            ++_stats.postsDropped;
        }
        return forget();
    }
    bool sentTwice = false;
    LeaderboardReply reply =
        Authorized("POST", "/v1/games", json{{"run_id", row->runId}, {"record", record}}, &sentTwice);
    // Only the API's answer to this very post takes it off the outbox: a server that answers
    // 200 with anything else (another program's JSON) has not ranked the game.
    if (reply.Ok() && !(reply.body.value("run_id", json()) == json(row->runId) &&
                        reply.body.value("score", json()).is_number_integer())) {
        reply = NotTheApi(std::move(reply));
    }
    {
        const std::lock_guard lock(_mutex);
        // A post repeated after a new registration was sent twice, so sent can exceed the sum of
        // accepted, retried and dropped.
        _stats.postsSent += sentTwice ? 2 : 1;
        if (reply.Ok()) {
            ++_stats.postsAccepted;
        } else if (reply.Transient()) {
            ++_stats.postsRetried;
        } else {
            ++_stats.postsDropped;
        }
    }
    if (reply.Ok()) {
        NetworkWorked();
        // Must come before forget, which puts _postDue later if the row cannot be removed.
        _postDue = Clock::now();
        return forget();
    }
    if (reply.Transient()) {
        NetworkFault(reply);
        // row->attempts holds the earlier failures, so a first one passes 1. The same delay goes
        // to the file as wall-clock time and to _postDue, which lives only in memory.
        const std::chrono::milliseconds delay = Backoff(row->attempts + 1, reply.retryAfter);
        (void)_file->PostFailed(*row, UnixMillisecondsIn(delay));
        _postDue = Clock::now() + delay;
        return false;
    }
    // A lasting refusal would be repeated for the same record, so the row is taken off and the
    // posts behind it can go.
    Fault("the online leaderboard at " + _url + " refused a game (" + std::to_string(reply.status) + " " +
          reply.errorCode + "); it stays on this device only");
    return forget();
}

// Keeps the record in the file and, if its gameSeed belongs to a taken run, in the outbox as well.
// onStored therefore tells whether the record was stored, not whether it was posted or ranked.
void OnlineGamesService::StoreGameRecord(const std::string& record, std::function<void(bool)> onStored) {
    if (!IsAuthenticated()) {
        AnswerNow(false, std::move(onStored));
        return;
    }
    OnWorker<bool>(
        [this, record] {
            std::optional<std::string> runId;
            const json parsed = json::parse(record, nullptr, false);
            if (parsed.is_object() && parsed.value("gameSeed", json()).is_number_unsigned()) {
                const uint64_t seed = parsed["gameSeed"].get<uint64_t>();
                const std::lock_guard lock(_mutex);
                for (const PooledRun& run : _runs) {
                    // Only a taken run counts: a seed still unused in the pool has not been handed
                    // to a game. Without a match the record is stored with no run and the outbox
                    // count stays as it is.
                    if (run.taken && run.seed == seed) {
                        runId = run.runId;
                        break;
                    }
                }
            }
            if (!_file->StoreGameRecord(record, runId)) {
                return false;
            }
            if (runId) {
                const std::lock_guard lock(_mutex);
                ++_outboxSize;
                _changed.notify_all();
            }
            // A new game cuts short any backoff left from earlier posts, so the errands after this
            // task try the outbox again.
            _postDue = Clock::now();
            return true;
        },
        std::move(onStored));
}

int64_t OnlineGamesService::OutboxSize() const {
    const std::lock_guard lock(_mutex);
    return _outboxSize;
}

// An empty outbox does not mean that every game was ranked, since refused posts leave it too;
// Stats tells them apart.
bool OnlineGamesService::WaitForOutboxEmpty(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [this] { return _fileRead && _outboxSize == 0; });
}

OnlineStats OnlineGamesService::Stats() const {
    const std::lock_guard lock(_mutex);
    return _stats;
}

// [SECTION] pages and names

void OnlineGamesService::LearnNames(const json& page) {
    if (!page.is_object()) {
        return;
    }
    // Unlike PageOf, a bad row is passed over and the rest still learnt. A later page overwrites
    // an older name, which is how renames arrive. _names belongs to the worker and has no lock.
    const auto learn = [this](const json& row) {
        if (row.is_object() && row.value("player_id", json()).is_string() &&
            row.value("name", json()).is_string()) {
            _names[row["player_id"].get<std::string>()] = row["name"].get<std::string>();
        }
    };
    if (page.contains("entries") && page["entries"].is_array()) {
        for (const json& row : page["entries"]) {
            learn(row);
        }
    }
    if (page.contains("me")) {
        learn(page["me"]);
    }
}

// Tries the server, then the page kept for the same window, then returns an empty result.
// leaderboardId only labels the answer; it chooses neither the request nor the kept page.
LeaderboardScoreData OnlineGamesService::Scores(const std::string& leaderboardId, const std::string& window,
                                                int32_t rowCount) {
    // Copied before the request, because Authorized may leave _credentials empty and the kept page
    // still needs a player id.
    const std::string playerId = _credentials ? _credentials->playerId : std::string();
    if (_client && _credentials) {
        const LeaderboardReply reply = Authorized(
            "GET", "/v1/leaderboards/" + window + "?limit=" + std::to_string(rowCount), std::nullopt);
        if (reply.Ok()) {
            // Reads _credentials again: after a 401 the page belongs to the newly registered
            // player.
            if (std::optional<LeaderboardScoreData> page = PageOf(
                    reply.body, leaderboardId, _credentials ? _credentials->playerId : playerId, rowCount)) {
                NetworkWorked();
                // One time for both the answer and the kept copy. The whole body is kept, not the
                // parsed rows, so names can be learnt from it at the next start.
                page->fetchedAt = UnixNow();
                (void)_file->KeepPage({window, page->fetchedAt, reply.body.dump()});
                LearnNames(reply.body);
                return std::move(*page);
            }
            NetworkFault(NotTheApi(reply));
        } else if (reply.Transient()) {
            NetworkFault(reply);
        } else {
            // A refusal, like a failed connection, still falls through to the kept page.
            Fault("the online leaderboard at " + _url + " refused a page (" + std::to_string(reply.status) +
                  " " + reply.errorCode + ")");
        }
    }
    for (const KeptPage& kept : _file->ReadPages()) {
        if (kept.window != window) {
            continue;
        }
        if (std::optional<LeaderboardScoreData> page =
                PageOf(json::parse(kept.body, nullptr, false), leaderboardId, playerId, rowCount)) {
            // Marks the page as not fresh and gives the time it was fetched, so the caller can
            // show its age.
            page->offline = true;
            page->fetchedAt = kept.fetchedAt;
            return std::move(*page);
        }
    }
    LeaderboardScoreData none;
    none.leaderboardId = leaderboardId;
    none.playerScore = {playerId, 0, -1};
    return none;
}

// [SECTION] the calls of the main thread

template <class Result, class Work>
void OnlineGamesService::OnWorker(Work work, std::function<void(Result)> onAnswer) {
    // Runs work on the worker and posts its result to the main-thread queue. The session goes
    // along as a weak pointer, so a waiting answer does not keep it alive. If work throws, Run
    // swallows the exception and onAnswer gets no answer.
    Post([work = std::move(work), queue = _mainThread, session = std::weak_ptr<const void>(_session),
          onAnswer = std::move(onAnswer)]() mutable {
        games::PostAnswer<Result>(*queue, std::move(session), work(), std::move(onAnswer));
    });
}

template <class Result>
void OnlineGamesService::AnswerNow(Result result, std::function<void(Result)> onAnswer) {
    // Takes the same way as a worker's answer, so callers meet one kind of answer whether or not a
    // request was made.
    games::PostAnswer<Result>(*_mainThread, std::weak_ptr<const void>(_session), std::move(result),
                              std::move(onAnswer));
}

void OnlineGamesService::Post(std::function<void()> task) {
    const std::lock_guard lock(_mutex);
    _tasks.push_back(std::move(task));
    ++_posted;
    _changed.notify_all();
}

// Waits for the tasks posted up to now, not for later ones: with _posted at 7 it needs _finished
// to reach 7. The test of _busy adds the errands running after them, and _workerDone ends the wait
// when the thread has left its loop.
void OnlineGamesService::WaitForIdle() {
    std::unique_lock lock(_mutex);
    const uint64_t target = _posted;
    _changed.wait(lock, [&] { return _workerDone || (_fileRead && _finished >= target && !_busy); });
}

// Must come before Authenticate, which answers NotInitialized until this is set. Nothing in the
// configuration is used.
void OnlineGamesService::Initialize(const games::ClientConfiguration&) { _initialized = true; }

// There is one platform here, so activating it only records that the game chose it.
void OnlineGamesService::Activate() { _active = true; }

void OnlineGamesService::SetNotificationPosition(games::NotificationPosition position) {
    _notificationPosition = position;
}

// Follows the session's mark, which is set through the queue, so it can still be false for a
// moment after the worker has signed in.
bool OnlineGamesService::IsAuthenticated() const { return _session->authenticated; }

void OnlineGamesService::Authenticate(bool /*allowPrompt: registration needs no prompt*/,
                                      std::function<void(SignInStatus)> onSignIn) {
    // Sets authenticated before calling onSignIn, so the callback can already use the calls that
    // test IsAuthenticated.
    std::function<void(SignInStatus)> answer = [session = std::weak_ptr(_session),
                                                onSignIn = std::move(onSignIn)](SignInStatus status) {
        if (const std::shared_ptr<SessionState> live = session.lock();
            live && status == SignInStatus::Success) {
            live->authenticated = true;
        }
        if (onSignIn) {
            onSignIn(status);
        }
    };
    if (!_initialized) {
        AnswerNow(SignInStatus::NotInitialized, std::move(answer));
        return;
    }
    if (!_client) {
        AnswerNow(SignInStatus::Offline, std::move(answer));
        return;
    }
    OnWorker<SignInStatus>(
        [this] {
            {
                const std::lock_guard lock(_mutex);
                // Stays set even if this attempt fails. From here on the errands keep trying to
                // register, and SetSignedIn marks the session later without a second call of
                // onSignIn.
                _signInWanted = true;
            }
            // Kept credentials sign the player in without a request, so this works offline too;
            // CheckToken tries the token later in the errands.
            if (_credentials) {
                SetSignedIn();
                return SignInStatus::Success;
            }
            // Respects the backoff: asking again before _registerDue answers Offline without a
            // request.
            if (Clock::now() >= _registerDue && Register(nullptr)) {
                return SignInStatus::Success;
            }
            return _credentials ? SignInStatus::Success : SignInStatus::Offline;
        },
        std::move(answer));
}

// onSet receives true when the server took the name or when it is kept for a later try, and false
// when the name was refused or nobody is signed in.
void OnlineGamesService::SetPlayerName(const std::string& name, std::function<void(bool)> onSet) {
    if (!IsAuthenticated()) {
        AnswerNow(false, std::move(onSet));
        return;
    }
    OnWorker<bool>(
        [this, name] {
            // Replaces a name still waiting and starts its retries afresh, so an old backoff does
            // not delay the new name.
            _pendingName = name;
            _nameAttempts = 0;
            _nameDue = Clock::now();
            return SendName();
        },
        std::move(onSet));
}

bool OnlineGamesService::SendName() {
    if (!_pendingName || !_credentials) {
        return _pendingName.has_value(); // kept until a player is registered (with it)
    }
    // A copy, because Authorized may register a new player on the way, and Register clears
    // _pendingName.
    const std::string name = *_pendingName;
    const LeaderboardReply reply = Authorized("PUT", "/v1/players/{id}/name", json{{"name", name}});
    if (reply.Ok()) {
        if (_credentials && reply.body.value("name", json()).is_string()) {
            _names[_credentials->playerId] = reply.body["name"].get<std::string>();
        }
        NetworkWorked();
        _pendingName.reset();
        return true;
    }
    if (reply.Transient()) {
        NetworkFault(reply);
        _nameDue = Clock::now() + Backoff(++_nameAttempts, reply.retryAfter);
        return true; // kept, and sent once the server can be reached
    }
    Fault("the online leaderboard at " + _url + " refused the name (" + std::to_string(reply.status) + " " +
          reply.errorCode + ")");
    // A refused name is given up; kept, it would be sent and refused again in each later pass.
    _pendingName.reset();
    return false;
}

void OnlineGamesService::ReportScore(int64_t /*score*/, const std::string& /*leaderboardId*/,
                                     std::function<void(bool)> onReported) {
    // The online board ranks a game only when it has replayed its record under one of its runs
    // (StoreGameRecord posts those); a bare score is anyone's claim, so none is sent.
    AnswerNow(false, std::move(onReported));
}

void OnlineGamesService::LoadScores(const std::string& leaderboardId, games::LeaderboardStart start,
                                    int32_t rowCount, games::LeaderboardCollection collection,
                                    games::LeaderboardTimeSpan timeSpan,
                                    std::function<void(LeaderboardScoreData)> onLoaded) {
    // The server has no friends lists and no pages around the player: the public top page only.
    const bool pageExists = start == games::LeaderboardStart::TopScores &&
                            collection == games::LeaderboardCollection::Public && rowCount > 0 &&
                            rowCount <= MaximumRowCount;
    // A request this service has no page for is answered with an empty result here, without
    // troubling the worker.
    if (!IsAuthenticated() || !pageExists) {
        LeaderboardScoreData none;
        none.leaderboardId = leaderboardId;
        AnswerNow(std::move(none), std::move(onLoaded));
        return;
    }
    OnWorker<LeaderboardScoreData>(
        [this, leaderboardId, rowCount, window = std::string(WindowOf(timeSpan))] {
            return Scores(leaderboardId, window, rowCount);
        },
        std::move(onLoaded));
}

// Answers from the names learnt so far, without a request. Unknown ids are left out, so the result
// may be shorter than userIds and must be matched by id, not by position.
void OnlineGamesService::LoadUsers(std::vector<std::string> userIds,
                                   std::function<void(std::vector<UserProfile>)> onLoaded) {
    if (!IsAuthenticated()) {
        AnswerNow(std::vector<UserProfile>{}, std::move(onLoaded));
        return;
    }
    OnWorker<std::vector<UserProfile>>(
        [this, userIds = std::move(userIds)] {
            std::vector<UserProfile> profiles;
            for (const std::string& id : userIds) {
                if (const auto found = _names.find(id); found != _names.end()) {
                    profiles.push_back({id, found->second});
                }
            }
            return profiles;
        },
        std::move(onLoaded));
}

} // namespace sdk::online

// The tests' own games service: it answers from tables the test fills in, a frame later through
// the main-thread queue, as every games service answers. It stands in for an online board (one
// that keeps this week's and today's boards, may answer offline with the last page fetched, and
// issues the seeds of ranked games) where a test needs one; it talks to no server.
#pragma once

#include "sdk/games/GamesService.h"

#include "engine/base/MainThreadQueue.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gametest {

class TableGamesService final : public sdk::games::GamesService {
public:
    explicit TableGamesService(std::shared_ptr<engine::MainThreadQueue> mainThread)
        : _mainThread(std::move(mainThread)) {}

    // [Tables] The page answered for each window; a window left out answers not valid.
    std::map<sdk::games::LeaderboardTimeSpan, sdk::games::LeaderboardScoreData> pages;
    std::vector<sdk::games::UserProfile> profiles;
    // The seeds handed out by TakeRankedGameSeed, first first; none left: nullopt.
    std::deque<uint64_t> rankedSeeds;
    // True: only the seeds handed out are ranked, as an online board ranks only its runs.
    bool ranksOnlyIssuedSeeds = true;

    // [What the game asked]
    std::vector<sdk::games::LeaderboardTimeSpan> loadsAsked;
    std::vector<std::string> namesSet;
    int32_t seedsTaken = 0;

    void Initialize(const sdk::games::ClientConfiguration&) override {}
    void Activate() override {}
    void Authenticate(bool, std::function<void(sdk::games::SignInStatus)> onSignIn) override {
        Later([this, onSignIn = std::move(onSignIn)] {
            _signedIn = true;
            onSignIn(sdk::games::SignInStatus::Success);
        });
    }
    [[nodiscard]] bool IsAuthenticated() const override { return _signedIn; }
    void SetNotificationPosition(sdk::games::NotificationPosition) override {}
    void SetPlayerName(const std::string& name, std::function<void(bool)> onSet) override {
        namesSet.push_back(name);
        Later([onSet = std::move(onSet)] { onSet(true); });
    }
    void ReportScore(int64_t, const std::string&, std::function<void(bool)> onReported) override {
        Later([onReported = std::move(onReported)] { onReported(true); });
    }
    void StoreGameRecord(const std::string&, std::function<void(bool)> onStored) override {
        Later([onStored = std::move(onStored)] { onStored(true); });
    }
    void LoadScores(const std::string& leaderboardId, sdk::games::LeaderboardStart, int32_t,
                    sdk::games::LeaderboardCollection, sdk::games::LeaderboardTimeSpan timeSpan,
                    std::function<void(sdk::games::LeaderboardScoreData)> onLoaded) override {
        loadsAsked.push_back(timeSpan);
        sdk::games::LeaderboardScoreData data;
        if (const auto page = pages.find(timeSpan); page != pages.end()) {
            data = page->second;
        }
        data.leaderboardId = leaderboardId;
        Later([data = std::move(data), onLoaded = std::move(onLoaded)] { onLoaded(data); });
    }
    void LoadUsers(std::vector<std::string> userIds,
                   std::function<void(std::vector<sdk::games::UserProfile>)> onLoaded) override {
        std::vector<sdk::games::UserProfile> found;
        for (const std::string& id : userIds) {
            for (const sdk::games::UserProfile& profile : profiles) {
                if (profile.id == id) {
                    found.push_back(profile);
                    break;
                }
            }
        }
        Later([found = std::move(found), onLoaded = std::move(onLoaded)] { onLoaded(found); });
    }
    [[nodiscard]] std::optional<uint64_t> TakeRankedGameSeed() override {
        ++seedsTaken;
        if (rankedSeeds.empty()) {
            return std::nullopt;
        }
        const uint64_t seed = rankedSeeds.front();
        rankedSeeds.pop_front();
        _issued.insert(seed);
        return seed;
    }
    [[nodiscard]] bool RanksGameSeed(uint64_t gameSeed) const override {
        return !ranksOnlyIssuedSeeds || _issued.contains(gameSeed);
    }
    // A seed counts as issued (one taken in an earlier run, say).
    void Issue(uint64_t gameSeed) { _issued.insert(gameSeed); }

    // A page of rows (id, value, rank) with the player's own entry.
    [[nodiscard]] static sdk::games::LeaderboardScoreData Page(std::vector<sdk::games::LeaderboardScore> rows,
                                                               sdk::games::LeaderboardScore own,
                                                               bool offline = false, int64_t fetchedAt = 0) {
        sdk::games::LeaderboardScoreData data;
        data.valid = true;
        data.scores = std::move(rows);
        data.playerScore = std::move(own);
        data.offline = offline;
        data.fetchedAt = fetchedAt;
        return data;
    }

private:
    // Answers go through the queue, never inside the call; an answer whose service is gone is
    // dropped.
    void Later(std::function<void()> work) {
        _mainThread->Post([alive = std::weak_ptr<int>(_alive), work = std::move(work)] {
            if (!alive.expired()) {
                work();
            }
        });
    }

    std::shared_ptr<engine::MainThreadQueue> _mainThread;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool _signedIn = false;
    std::set<uint64_t> _issued;
};

} // namespace gametest

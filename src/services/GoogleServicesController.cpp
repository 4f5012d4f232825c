// The game's contact with the games service.
#include "services/GoogleServicesController.h"

#include "services/PlayerName.h"

#include "bus/EventManager.h"
#include "persistence/PlayerPrefsManager.h"

#include "engine/base/Handle.h"

#include <utility>

namespace {

// Rows loaded per leaderboard page (the pop-up shows ten).
constexpr int32_t LeaderboardRowCount = 10;

std::shared_ptr<sdk::games::GamesService>& Service() {
    static std::shared_ptr<sdk::games::GamesService> service;
    return service;
}

// A name from the service comes into the game here, whoever wrote it into the service.
UserScore NamedEntry(const sdk::games::LeaderboardScore& score,
                     const std::vector<sdk::games::UserProfile>& profiles) {
    for (const sdk::games::UserProfile& profile : profiles) {
        if (profile.id == score.userId) {
            std::string name = PlayerName::Clean(profile.userName);
            return {profile.id, name.empty() ? GoogleServicesController::MissingProfileName : std::move(name),
                    score.value, score.rank};
        }
    }
    return {score.userId, GoogleServicesController::MissingProfileName, score.value, score.rank};
}

// A name saved by an earlier version of the game, or edited into the saved data, is cleaned once
// a run, here, so that every place showing it can show it as it is.
void CleanSavedName() {
    SavedData& saved = PlayerPrefsManager::Instance().savedData();
    const std::string cleaned = PlayerName::Clean(saved.UserName());
    if (cleaned != saved.UserName()) {
        saved.SetUserName(cleaned.empty() ? SavedData::Default().UserName() : cleaned);
    }
}

} // namespace

void GoogleServicesController::SetGamesService(std::shared_ptr<sdk::games::GamesService> service) {
    Service() = std::move(service);
}

const std::shared_ptr<sdk::games::GamesService>& GoogleServicesController::GetGamesService() {
    return Service();
}

bool GoogleServicesController::CanUseServices() const { return Service() && Service()->IsAuthenticated(); }

void GoogleServicesController::PostPlayerName() {
    if (Service() && Service()->IsAuthenticated()) {
        Service()->SetPlayerName(
            PlayerName::ForLeaderboard(PlayerPrefsManager::Instance().savedData().UserName()), [](bool) {});
    }
}

void GoogleServicesController::PostToLeaderboard(int64_t newScore) {
    if (Service()) {
        Service()->ReportScore(newScore, leaderboardHighScoreID, [](bool) {});
    }
}

void GoogleServicesController::PostGameRecord(const std::string& record) {
    if (Service()) {
        Service()->StoreGameRecord(record, [](bool) {});
    }
}

// Sign-in is tried once a run: the first controller stays for the whole run, and duplicates
// from later scenes go before they start.
void GoogleServicesController::Start() {
    if (!IsRegisteredInstance() || _signInTried) {
        return;
    }
    _signInTried = true;
    CleanSavedName();
    const std::shared_ptr<sdk::games::GamesService>& service = Service();
    if (!service) {
        return;
    }
    service->Initialize(sdk::games::ClientConfiguration::Default());
    service->Activate();
    const engine::Handle<GoogleServicesController> self(this);
    service->Authenticate(true, [self](sdk::games::SignInStatus status) {
        if (GoogleServicesController* controller = self.Get()) {
            controller->OnSignIn(status);
        }
    });
}

void GoogleServicesController::OnSignIn(sdk::games::SignInStatus status) {
    if (status != sdk::games::SignInStatus::Success || !Service()) {
        return;
    }
    Service()->SetNotificationPosition(sdk::games::NotificationPosition::Bottom);
    // The rows carry the name the player chose, also those made by an earlier run or version.
    PostPlayerName();
    EventManager::Subscribe<GameEventType::LoadLeaderboardSucceeded>(
        this, &GoogleServicesController::OnFirstLeaderboardLoad);
    LoadLeaderBoard();
    AskForTimeWindows();
}

void GoogleServicesController::LoadLeaderBoard(sdk::games::LeaderboardTimeSpan timeSpan) {
    const std::shared_ptr<sdk::games::GamesService>& service = Service();
    if (!service) {
        // No service is a load that failed, so whoever waits for the answer is not left waiting.
        EventManager::Publish<GameEventType::LoadLeaderboardFailed>();
        return;
    }
    // The best is the all-time board's: posting it again for a week's page would add nothing.
    if (timeSpan == sdk::games::LeaderboardTimeSpan::AllTime) {
        PostToLeaderboard(PlayerPrefsManager::Instance().savedData().BestScore());
    }
    const engine::Handle<GoogleServicesController> self(this);
    service->LoadScores(leaderboardHighScoreID, sdk::games::LeaderboardStart::TopScores, LeaderboardRowCount,
                        sdk::games::LeaderboardCollection::Public, timeSpan,
                        [self, timeSpan](const sdk::games::LeaderboardScoreData& data) {
                            if (GoogleServicesController* controller = self.Get()) {
                                controller->OnScoresLoaded(data, timeSpan);
                            }
                        });
}

void GoogleServicesController::AskForTimeWindows() {
    const engine::Handle<GoogleServicesController> self(this);
    Service()->LoadScores(
        leaderboardHighScoreID, sdk::games::LeaderboardStart::TopScores, LeaderboardRowCount,
        sdk::games::LeaderboardCollection::Public, sdk::games::LeaderboardTimeSpan::Weekly,
        [self](const sdk::games::LeaderboardScoreData& data) {
            if (GoogleServicesController* controller = self.Get(); controller && data.valid) {
                controller->_offersTimeWindows = true;
            }
        });
}

std::optional<uint64_t> GoogleServicesController::TakeRankedGameSeed() {
    return Service() ? Service()->TakeRankedGameSeed() : std::nullopt;
}

bool GoogleServicesController::IsUnrankedGame(uint64_t gameSeed) {
    return Service() && !Service()->RanksGameSeed(gameSeed);
}

void GoogleServicesController::OnScoresLoaded(const sdk::games::LeaderboardScoreData& data,
                                              sdk::games::LeaderboardTimeSpan timeSpan) {
    if (!data.valid || !Service()) {
        EventManager::Publish<GameEventType::LoadLeaderboardFailed>();
        return;
    }
    if (timeSpan != sdk::games::LeaderboardTimeSpan::AllTime) {
        _offersTimeWindows = true;
    }
    std::vector<std::string> userIds;
    userIds.reserve(data.scores.size());
    for (const sdk::games::LeaderboardScore& score : data.scores) {
        userIds.push_back(score.userId);
    }
    const engine::Handle<GoogleServicesController> self(this);
    Service()->LoadUsers(std::move(userIds),
                         [self, data, timeSpan](const std::vector<sdk::games::UserProfile>& profiles) {
                             if (self) {
                                 EventManager::Publish<GameEventType::LoadLeaderboardSucceeded>(
                                     BuildUserScores(data, profiles, timeSpan));
                             }
                         });
}

UserScoreManager
GoogleServicesController::BuildUserScores(const sdk::games::LeaderboardScoreData& data,
                                          const std::vector<sdk::games::UserProfile>& profiles,
                                          sdk::games::LeaderboardTimeSpan timeSpan) {
    UserScoreManager manager;
    manager.timeSpan = timeSpan;
    manager.offline = data.offline;
    manager.fetchedAt = data.fetchedAt;
    manager.SetLocalUserScore(NamedEntry(data.playerScore, profiles));
    for (const sdk::games::LeaderboardScore& score : data.scores) {
        manager.AddInternetUserScore(NamedEntry(score, profiles));
    }
    return manager;
}

// A best the service holds (from another device, say) comes into the saved data; a lower one,
// such as a value read before this run's post was recorded, never lowers the stored best.
// By value: the bus takes a handler only with the exact argument type its event declares.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void GoogleServicesController::OnFirstLeaderboardLoad(UserScoreManager userScoreManager) {
    // A week's or a day's best and rank are not the player's best and rank.
    if (userScoreManager.timeSpan != sdk::games::LeaderboardTimeSpan::AllTime) {
        return;
    }
    SavedData& savedData = PlayerPrefsManager::Instance().savedData();
    if (userScoreManager.localUserScore.score > savedData.BestScore()) {
        savedData.SetBestScore(userScoreManager.localUserScore.score);
    }
    savedData.SetRank(userScoreManager.localUserScore.rank);
    EventManager::Unsubscribe<GameEventType::LoadLeaderboardSucceeded>(
        this, &GoogleServicesController::OnFirstLeaderboardLoad);
}

// The game's contact with the games service: sign-in once a run, the best score posted, the
// leaderboard loaded and published on the event bus.
#pragma once

#include "common/PersistentSingleton.h"
#include "services/UserScoreManager.h"

#include "sdk/games/GamesService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A run-long single-instance manager. The service is given once by the application
// (SetGamesService, before the first scene); without one the player is always signed out. Its
// first Start of the run cleans the saved name (PlayerName::Clean) and signs in; a sign-in gives
// the service the saved name before the first load.
// Loads end in GameEventType::LoadLeaderboardSucceeded (one UserScoreManager) or
// GameEventType::LoadLeaderboardFailed, published on the current scene's bus.
class GoogleServicesController final : public PersistentSingleton<GoogleServicesController> {
public:
    // The service's identifier of the high-score leaderboard (the publisher's value goes here).
    static inline const std::string leaderboardHighScoreID = "glowtile.leaderboard.high-score";
    // The name a row gets when the service returned no profile for its player.
    static inline const std::string MissingProfileName = "Player";

    static void SetGamesService(std::shared_ptr<sdk::games::GamesService> service);
    [[nodiscard]] static const std::shared_ptr<sdk::games::GamesService>& GetGamesService();

    GoogleServicesController() = default;
    // A copy is a new controller: it signs in (or, as a duplicate, goes) like any new one.
    GoogleServicesController(const GoogleServicesController& other)
        : PersistentSingleton<GoogleServicesController>(other) {}

    // True while the player is signed in to the games service.
    [[nodiscard]] bool CanUseServices() const;
    // Gives the service the saved name (PlayerName::ForLeaderboard) for the player's rows, when
    // signed in; the result is ignored.
    void PostPlayerName();
    // Reports the score to the high-score leaderboard; the result is ignored.
    void PostToLeaderboard(int64_t newScore);
    // Hands a finished game's record (its JSON) to the games service to keep; the result is
    // ignored, and without a service it goes nowhere.
    static void PostGameRecord(const std::string& record);
    // Posts the stored best score, then loads the top 10 public all-time rows with profiles.
    void LoadLeaderBoard();

    // The result of a load: the own entry and every row named from the first profile with the
    // same identifier, the name cleaned (PlayerName::Clean); a player without a profile, or
    // whose name has nothing left to show, keeps their identifier and is named "Player".
    [[nodiscard]] static UserScoreManager
    BuildUserScores(const sdk::games::LeaderboardScoreData& data,
                    const std::vector<sdk::games::UserProfile>& profiles);

protected:
    void Start() override;

private:
    void OnSignIn(sdk::games::SignInStatus status);
    void OnScoresLoaded(const sdk::games::LeaderboardScoreData& data);
    // Subscribed for the first load after sign-in only.
    void OnFirstLeaderboardLoad(UserScoreManager userScoreManager);

    bool _signInTried = false;
};

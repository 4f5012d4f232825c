// The game's contact with the games service: sign-in once a run, the best score posted, the
// leaderboard loaded and published on the event bus.
#pragma once

#include "common/PersistentSingleton.h"
#include "services/UserScoreManager.h"

#include "sdk/games/GamesService.h"

#include <cstdint>
#include <memory>
#include <optional>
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
    // Loads the top 10 public rows of the window with profiles; an all-time load first posts
    // the stored best score. The event's UserScoreManager names the window it answers.
    void LoadLeaderBoard(sdk::games::LeaderboardTimeSpan timeSpan = sdk::games::LeaderboardTimeSpan::AllTime);
    // True once the service answered a load of this week's or today's board as valid in this
    // run: it keeps more than the all-time board. The controller asks for this week's page once
    // after sign-in to find out; the local board keeps no dates and never answers one.
    [[nodiscard]] bool OffersTimeWindows() const { return _offersTimeWindows; }

    // The seed the next new game is to be played on so that the board ranks it, or nullopt
    // (no service, or none at hand): GamesService::TakeRankedGameSeed.
    [[nodiscard]] static std::optional<uint64_t> TakeRankedGameSeed();
    // True when the service will not rank a game started from this seed (GamesService::
    // RanksGameSeed); without a service there is no board to leave it off.
    [[nodiscard]] static bool IsUnrankedGame(uint64_t gameSeed);

    // The result of a load: the own entry and every row named from the first profile with the
    // same identifier, the name cleaned (PlayerName::Clean); a player without a profile, or
    // whose name has nothing left to show, keeps their identifier and is named "Player".
    // The manager carries the window asked for and the answer's offline state and time.
    [[nodiscard]] static UserScoreManager
    BuildUserScores(const sdk::games::LeaderboardScoreData& data,
                    const std::vector<sdk::games::UserProfile>& profiles,
                    sdk::games::LeaderboardTimeSpan timeSpan = sdk::games::LeaderboardTimeSpan::AllTime);

protected:
    void Start() override;

private:
    void OnSignIn(sdk::games::SignInStatus status);
    void OnScoresLoaded(const sdk::games::LeaderboardScoreData& data,
                        sdk::games::LeaderboardTimeSpan timeSpan);
    // Subscribed for the first all-time load after sign-in only.
    void OnFirstLeaderboardLoad(UserScoreManager userScoreManager);
    // Asks for this week's page, only to learn whether the service keeps one.
    void AskForTimeWindows();

    bool _signInTried = false;
    bool _offersTimeWindows = false;
};

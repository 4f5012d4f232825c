// The result of one leaderboard load: the player's own entry and the loaded rows.
#pragma once

#include "services/UserScore.h"

#include "sdk/games/GamesTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class UserScoreManager {
public:
    UserScore localUserScore;
    std::vector<UserScore> internetUserScores; // in the order the service returned them, top first
    // The board's window these rows are of.
    sdk::games::LeaderboardTimeSpan timeSpan = sdk::games::LeaderboardTimeSpan::AllTime;
    // The board could not be reached: these are the rows of its last page fetched, at fetchedAt
    // (seconds since 1970, UTC; 0 when unknown).
    bool offline = false;
    int64_t fetchedAt = 0;

    UserScoreManager() = default;
    UserScoreManager(UserScore localUserScore, std::vector<UserScore> internetUserScores);

    void SetLocalUserScore(UserScore userScore);
    void AddInternetUserScore(UserScore userScore);
    // A description for diagnostics: the own entry, then every row, one a line.
    [[nodiscard]] std::string GetData() const;
};

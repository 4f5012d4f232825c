// The result of one leaderboard load: the player's own entry and the loaded rows.
#pragma once

#include "services/UserScore.h"

#include <string>
#include <vector>

class UserScoreManager {
public:
    UserScore localUserScore;
    std::vector<UserScore> internetUserScores; // in the order the service returned them, top first

    UserScoreManager() = default;
    UserScoreManager(UserScore localUserScore, std::vector<UserScore> internetUserScores);

    void SetLocalUserScore(UserScore userScore);
    void AddInternetUserScore(UserScore userScore);
    // A description for diagnostics: the own entry, then every row, one a line.
    [[nodiscard]] std::string GetData() const;
};

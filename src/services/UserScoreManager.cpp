// The result of one leaderboard load.
#include "services/UserScoreManager.h"

#include <utility>

// Holds the outcome of one leaderboard load, filled either at once by the constructor or step by
// step through the two setters, and turns it into text on request. Entries are taken by value and
// moved into place.
UserScoreManager::UserScoreManager(UserScore localUserScore, std::vector<UserScore> internetUserScores)
    : localUserScore(std::move(localUserScore)), internetUserScores(std::move(internetUserScores)) {}

void UserScoreManager::SetLocalUserScore(UserScore userScore) { localUserScore = std::move(userScore); }

// Appends without sorting or looking for duplicates, so the order of the calls is the order of the
// rows.
void UserScoreManager::AddInternetUserScore(UserScore userScore) {
    internetUserScores.push_back(std::move(userScore));
}

std::string UserScoreManager::GetData() const {
    std::string data;
    data += "\n Local User: - Name: " + localUserScore.name + " - ID: " + localUserScore.id +
            " - Score: " + std::to_string(localUserScore.score) +
            " - Rank: " + std::to_string(localUserScore.rank) + "\n";
    // With no rows the text holds the own entry alone.
    for (const UserScore& row : internetUserScores) {
        data += "Internet User: - Name: " + row.name + " - ID: " + row.id +
                " - Score: " + std::to_string(row.score) + " - Rank: " + std::to_string(row.rank) + "\n";
    }
    return data;
}

// One leaderboard row: the service's player identifier, display name, score and rank.
#pragma once

#include <cstdint>
#include <string>

// A value record, copied wherever it goes.
struct UserScore {
    std::string id;
    std::string name;
    int64_t score = 0;
    int32_t rank = 0;

    // The empty entry of a new UserScoreManager.
    UserScore() = default;
    UserScore(std::string id, std::string name, int64_t score, int32_t rank)
        : id(std::move(id)), name(std::move(name)), score(score), rank(rank) {}

    bool operator==(const UserScore&) const = default;
};

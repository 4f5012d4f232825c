// The values the games service speaks in: sign-in outcomes, leaderboard queries and answers, profiles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sdk::games {

// What a sign-in attempt ended with; only Success leaves the player signed in.
enum class SignInStatus {
    Success,
    Offline,        // the service cannot be reached (the local one: its offline setting)
    NotInitialized, // Authenticate came before Initialize
    InternalError,  // the service's own storage failed
};

// Where the service shows its own pop-up notices (sign-in greeting, achievements).
enum class NotificationPosition { Top, Bottom };

// Which page of a leaderboard to load.
enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardCollection { Public, Social };
enum class LeaderboardTimeSpan { Daily, Weekly, AllTime };

// The client's options at initialisation; the default configuration asks for nothing extra.
struct ClientConfiguration {
    bool requestEmail = false;
    bool requestServerAuthCode = false;

    [[nodiscard]] static ClientConfiguration Default() { return {}; }
};

// One leaderboard entry: the player, the value and the position (1 for the best; players with
// equal values share a position). rank is -1 for a player with no entry.
struct LeaderboardScore {
    std::string userId;
    int64_t value = 0;
    int32_t rank = -1;

    bool operator==(const LeaderboardScore&) const = default;
};

// The answer to one score load. Only a valid answer carries rows; playerScore is the signed-in
// player's own entry whether or not it is among the rows.
struct LeaderboardScoreData {
    bool valid = false;
    std::string leaderboardId;
    std::vector<LeaderboardScore> scores; // highest value first
    LeaderboardScore playerScore;
    // An online board that could not be reached answers with the last page it fetched, as it
    // was then: offline is set and fetchedAt tells when (seconds since 1970, UTC). A fresh
    // answer has fetchedAt of now, a local board's 0.
    bool offline = false;
    int64_t fetchedAt = 0;
};

// A player as the service shows them to others.
struct UserProfile {
    std::string id;
    std::string userName;

    bool operator==(const UserProfile&) const = default;
};

} // namespace sdk::games

// The games service as the game sees it: sign-in, score posting, leaderboard pages, profiles.
#pragma once

#include "sdk/games/GamesTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk::games {

// Called on the main thread, and no call waits for the service's storage or network. Every
// answer arrives later, on the main thread, through the engine's main-thread queue (never inside
// the call that asked), a frame or more after the request; an answer whose service is gone is
// dropped.
class GamesService {
public:
    virtual ~GamesService() = default;

    // Sets the client up; the first call counts, later ones change nothing.
    virtual void Initialize(const ClientConfiguration& configuration) = 0;
    // Makes this service the platform the game's social calls go to.
    virtual void Activate() = 0;
    // Signs the player in; the status arrives later. allowPrompt lets the service ask the
    // player when it needs to.
    virtual void Authenticate(bool allowPrompt, std::function<void(SignInStatus)> onSignIn) = 0;
    // True once a sign-in has been answered with Success.
    [[nodiscard]] virtual bool IsAuthenticated() const = 0;
    virtual void SetNotificationPosition(NotificationPosition position) = 0;

    // The name the signed-in player is shown under on the leaderboards, to every player.
    // onSet receives whether it was stored (false when signed out).
    virtual void SetPlayerName(const std::string& name, std::function<void(bool)> onSet) = 0;

    // Reports a score of the signed-in player; the leaderboard keeps each player's best.
    // onReported receives whether the report was recorded (false when signed out).
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool)> onReported) = 0;
    // Keeps the record of a finished game (its JSON text) with the time it finished; onStored
    // receives whether it was stored (false when signed out).
    virtual void StoreGameRecord(const std::string& record, std::function<void(bool)> onStored) = 0;
    // One page of a leaderboard with the signed-in player's own entry. An answer that is not
    // valid (signed out, a page the service cannot give, storage failure) has no rows.
    virtual void LoadScores(const std::string& leaderboardId, LeaderboardStart start, int32_t rowCount,
                            LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                            std::function<void(LeaderboardScoreData)> onLoaded) = 0;
    // The profiles of the given players, in the order asked; unknown players are left out, and
    // a signed-out player gets none.
    virtual void LoadUsers(std::vector<std::string> userIds,
                           std::function<void(std::vector<UserProfile>)> onLoaded) = 0;

    // An online board ranks only games started on a seed it issued (one of its runs). The seed
    // for the next game, taken so that no other game gets it, or nullopt when the service has
    // none at hand: that game is then kept on this device only. A local board ranks every
    // game and issues none. Main thread; answers at once, never waiting on a network.
    [[nodiscard]] virtual std::optional<uint64_t> TakeRankedGameSeed() { return std::nullopt; }
    // Whether a game started from this seed is ranked when it ends (for a resumed game too).
    [[nodiscard]] virtual bool RanksGameSeed(uint64_t /*gameSeed*/) const { return true; }
};

} // namespace sdk::games

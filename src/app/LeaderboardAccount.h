// The player's account on an online leaderboard server, kept in the settings store beside the
// saved data (never in the saved-data entry, whose format does not change).
#pragma once

#include "engine/storage/SettingsStore.h"

#include <optional>
#include <string>

namespace app {

struct LeaderboardAccount {
    std::string playerId;
    std::string token;

    bool operator==(const LeaderboardAccount&) const = default;
};

// One account under one key: the server's address, the player id and the token, enciphered as
// the saved data is (its passphrase setting), so the token is never in the file as it is. An
// account belongs to the server it was made on: asked for another server, there is none, and
// keeping an account for a new server replaces the old one. Nothing here prints the token.
class LeaderboardAccounts {
public:
    static constexpr const char* Key = "GlowTileCascade.leaderboardAccount";

    // The account kept for the server at url; none when there is none for it, or what is kept
    // cannot be read (a damaged value is left for the next Keep to replace). Throws what the
    // store throws.
    [[nodiscard]] static std::optional<LeaderboardAccount> Find(const engine::SettingsStore& store,
                                                                const std::string& url);
    // False, and nothing written, for a value that is empty or holds a line break. Throws what
    // the store throws.
    static bool Keep(engine::SettingsStore& store, const std::string& url, const LeaderboardAccount& account);
};

} // namespace app

// The player's finished games on this device, for the statistics: totals over every game and the
// scores of the last ones, kept in the settings store beside the saved data, signed in or not.
#pragma once

#include "engine/storage/SettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One finished game, as the game scene hands it over at its end.
struct FinishedGame {
    int64_t score = 0;
    int32_t longestChain = 0;
    int32_t rowsCleared = 0;
    int32_t rainbowClears = 0;
    double secondsPlayed = 0.0;
};

// Stored as one entry of lines "name value", so a game's end is one committed write that a kill
// never tears; an entry that does not read back (damaged, or of a later version) starts the
// history again rather than stop the game.
class GameHistory {
public:
    static constexpr const char* Key = "gameHistory";
    // Where an entry that does not read back is kept when a new history replaces it.
    static constexpr const char* UnreadableKey = "gameHistory.unreadable";
    // Scores the plot shows, newest last.
    static constexpr size_t RecentCount = 50;

    int64_t gamesPlayed = 0;
    int64_t bestScore = 0;
    int64_t totalScore = 0;
    int32_t longestChain = 0;
    int64_t rowsCleared = 0;
    int64_t rainbowClears = 0;
    double secondsPlayed = 0.0;
    std::vector<int64_t> recentScores;

    [[nodiscard]] double MeanScore() const {
        return gamesPlayed > 0 ? static_cast<double>(totalScore) / static_cast<double>(gamesPlayed) : 0.0;
    }

    void Add(const FinishedGame& game);

    [[nodiscard]] std::string ToText() const;
    // Nothing when the text is no history of this version.
    [[nodiscard]] static std::optional<GameHistory> FromText(std::string_view text);

    // The stored history, or an empty one when none (or none readable) is stored.
    [[nodiscard]] static GameHistory Load(engine::SettingsStore& store);
    // Adds the game to the stored history in one write; false when the store refused it (the
    // game goes on).
    static bool Record(engine::SettingsStore& store, const FinishedGame& game);

    bool operator==(const GameHistory&) const = default;
};

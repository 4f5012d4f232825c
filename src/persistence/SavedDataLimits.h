// The values a stored record may hold, and mending one read from the store into them.
#pragma once

#include "persistence/SavedData.h"

#include <cstdint>
#include <string>
#include <vector>

// A record read from the store is checked against these before the game sees it: a damaged or
// edited entry must not give negative scores, a level that never rises, a best score no game
// can make (posted to the leaderboard), or a name that the rename field could never have typed.
class SavedDataLimits {
public:
    SavedDataLimits() = delete;

    static constexpr int32_t LowestLevel = 1;
    // The last level whose experience need, 200 x 1.5^(level - 1) in single precision, fits its
    // 32-bit type: 1,474,311,040 at level 40. At 41 it would be 2,211,466,496 and is held at the
    // top of the range, so from there on the level table has ended and every level is alike.
    static constexpr int32_t HighestLevel = 40;

    static constexpr int64_t LowestBestScore = 0;
    // The most one wave can make: four rows or more (300 points) x (1 + HighestLevel), as the
    // sixth wave of a turn (waves count up to 6): 73,800.
    static constexpr int64_t BestWavePoints = 300 * (1 + HighestLevel) * 6;
    // Every wave takes at least 0.35 s of play (its step waits 0.15 s for the explosions, then
    // 0.08 s and 0.12 s for the fall), so fewer than three come in a second: a game of 24 hours
    // without a pause, every wave the best there is, stays under 19,128,960,000. No game comes
    // near it, and the 64-bit score is nowhere near overflowing there.
    static constexpr int64_t HighestBestScore = BestWavePoints * 3 * 60 * 60 * 24;

    // -1 is "no rank known yet"; the leaderboard counts ranks from 1.
    static constexpr int32_t LowestRank = -1;

    // The longest name the rename field lets the player type, in characters (code points).
    static constexpr int32_t UserNameCharacters = 12;

    // Brings every member into range: a number to the nearest end, a name without its control
    // characters and bytes that start no UTF-8 character, then cut to UserNameCharacters at a
    // character boundary. Returns what was mended, one phrase each (the name itself is never
    // quoted), or nothing when the record was in range. Each mended member is assigned through
    // its setter, so call it before the record has save actions.
    [[nodiscard]] static std::vector<std::string> Mend(SavedData& record);
};

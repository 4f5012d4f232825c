// What a game did over its turns, for the player's statistics: its longest chain, the rows it
// cleared and the rainbows that went off.
#pragma once

#include "rules/TurnResult.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rules {

struct GameTally {
    // Steps of the longest chain a single move set off.
    int32_t longestChain = 0;
    // Full rows cleared, in every step of every chain (those after a continuation too).
    int32_t rowsCleared = 0;
    // Chain steps in which a rainbow block went off.
    int32_t rainbowClears = 0;

    // Counts what one move or continuation set off.
    void Add(const std::vector<ChainStep>& chain) {
        longestChain = std::max(longestChain, static_cast<int32_t>(chain.size()));
        for (const ChainStep& step : chain) {
            rowsCleared += step.clearRows;
            rainbowClears += step.preSolver.hasRainbowCombo ? 1 : 0;
        }
    }

    bool operator==(const GameTally&) const = default;
};

} // namespace rules

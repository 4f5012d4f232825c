// What the house ads say instead of advertising the game: tips on playing it and the player's
// own records.
#pragma once

#include <string>
#include <vector>

class HouseAdTips {
public:
    HouseAdTips() = delete;

    // The controls and the rules in a few words each, then the player's best score and level
    // from the saved data as they are now (the best only once there is one).
    [[nodiscard]] static std::vector<std::string> Tips();
};

// The player's name as it comes into the game: typed in the rename field, read from the saved
// data, or handed back by the games service. Cleaned once there, so every place it is shown
// or sent can take it as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class PlayerName {
public:
    // What the leaderboard calls a player who has chosen no name.
    static constexpr const char* Unchosen = "Player";

    // The longest name, in characters (code points): the rename field's limit.
    [[nodiscard]] static std::size_t MaximumCharacters();
    // Without control characters (a line break would split a row, a tab shift it) or bytes that
    // start no valid UTF-8 character, without spaces at either end, and cut to
    // MaximumCharacters. Empty when nothing of it is left to show.
    [[nodiscard]] static std::string Clean(std::string_view name);
    // The name the leaderboard rows carry for the player's saved name: cleaned, and Unchosen for
    // none or for the saved default, which addresses the player ("You") and names nobody to others.
    [[nodiscard]] static std::string ForLeaderboard(std::string_view savedName);
};

// The game's events, with the arguments each one carries.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Handlers take their arguments by value, in the order given.
enum class GameEventType {
    LoadLeaderboardSucceeded = 0, // UserScoreManager userScoreManager
    LoadLeaderboardFailed = 1,    // none
    ShowBoardHint = 2,            // int blockCoordinateX, int blockColumnsCount, int draggingSquaresCount
    HideBoardHint = 3,            // none
    ShowBlockSuggestion = 4,      // Block block (the advisor's copy, DraggingSquaresCount set)
    HideBlockSuggestion = 5,      // none
    ShowWarningLayer = 6,         // none
    HideWarningLayer = 7,         // none
    AskContinueToPlay = 8,        // none
    WatchedAds = 9,               // none
    GameFail = 10,                // none
    GameOver = 11,                // none
    ClearRows = 12,               // int clearRows, int combosCount (1 to 6)
};

struct GameEventInfo {
    GameEventType type;
    std::string_view name;
    std::size_t argumentCount;
};

inline constexpr std::array<GameEventInfo, 13> GameEventTypes{{
    {GameEventType::LoadLeaderboardSucceeded, "LoadLeaderboardSucceeded", 1},
    {GameEventType::LoadLeaderboardFailed, "LoadLeaderboardFailed", 0},
    {GameEventType::ShowBoardHint, "ShowBoardHint", 3},
    {GameEventType::HideBoardHint, "HideBoardHint", 0},
    {GameEventType::ShowBlockSuggestion, "ShowBlockSuggestion", 1},
    {GameEventType::HideBlockSuggestion, "HideBlockSuggestion", 0},
    {GameEventType::ShowWarningLayer, "ShowWarningLayer", 0},
    {GameEventType::HideWarningLayer, "HideWarningLayer", 0},
    {GameEventType::AskContinueToPlay, "AskContinueToPlay", 0},
    {GameEventType::WatchedAds, "WatchedAds", 0},
    {GameEventType::GameFail, "GameFail", 0},
    {GameEventType::GameOver, "GameOver", 0},
    {GameEventType::ClearRows, "ClearRows", 2},
}};

[[nodiscard]] constexpr std::string_view GameEventTypeName(GameEventType type) {
    for (const GameEventInfo& info : GameEventTypes) {
        if (info.type == type) {
            return info.name;
        }
    }
    return "?";
}

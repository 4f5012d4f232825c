// The game's events, with the arguments each one carries (declared in code: GameEventArgs).
#pragma once

#include "bus/Callback.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

class Block;
class UserScoreManager; // the services' score manager; only its publisher and handlers need it whole

// Handlers take their arguments by value, in the order given; GameEventArgs below is the rule.
enum class GameEventType {
    LoadLeaderboardSucceeded = 0, // UserScoreManager userScoreManager
    LoadLeaderboardFailed = 1,    // none
    ShowBoardHint = 2,            // int blockCoordinateX, int blockColumnsCount, int draggingSquaresCount
    HideBoardHint = 3,            // none
    ShowBlockSuggestion = 4,      // BlockPtr block (the advisor's copy, DraggingSquaresCount set)
    HideBlockSuggestion = 5,      // none
    ShowWarningLayer = 6,         // none
    HideWarningLayer = 7,         // none
    AskContinueToPlay = 8,        // none
    WatchedAds = 9,               // none
    GameFail = 10,                // none
    GameOver = 11,                // none
    ClearRows = 12,               // int clearRows, int combosCount (1 to 6)
};

// The argument types of one event, and the handler type that takes them.
template <class... Args>
struct EventArguments {
    using Handler = Callback<Args...>;
    static constexpr std::size_t count = sizeof...(Args);
};

// GameEventArgs<E>::Handler is the one handler type event E reaches; the typed front of the
// bus (EventManager::Subscribe, Unsubscribe, Publish) compiles only with exactly these types.
template <GameEventType E>
struct GameEventArgs; // every event has its specialisation below

template <>
struct GameEventArgs<GameEventType::LoadLeaderboardSucceeded> : EventArguments<UserScoreManager> {};
template <>
struct GameEventArgs<GameEventType::LoadLeaderboardFailed> : EventArguments<> {};
// blockCoordinateX, blockColumnsCount, draggingSquaresCount
template <>
struct GameEventArgs<GameEventType::ShowBoardHint> : EventArguments<int32_t, int32_t, int32_t> {};
template <>
struct GameEventArgs<GameEventType::HideBoardHint> : EventArguments<> {};
// Blocks are shared and never copied, so the event carries the advisor's block by pointer.
template <>
struct GameEventArgs<GameEventType::ShowBlockSuggestion> : EventArguments<std::shared_ptr<Block>> {};
template <>
struct GameEventArgs<GameEventType::HideBlockSuggestion> : EventArguments<> {};
template <>
struct GameEventArgs<GameEventType::ShowWarningLayer> : EventArguments<> {};
template <>
struct GameEventArgs<GameEventType::HideWarningLayer> : EventArguments<> {};
template <>
struct GameEventArgs<GameEventType::AskContinueToPlay> : EventArguments<> {};
template <>
struct GameEventArgs<GameEventType::WatchedAds> : EventArguments<> {};
template <>
struct GameEventArgs<GameEventType::GameFail> : EventArguments<> {};
template <>
struct GameEventArgs<GameEventType::GameOver> : EventArguments<> {};
// clearRows, combosCount (1 to 6)
template <>
struct GameEventArgs<GameEventType::ClearRows> : EventArguments<int32_t, int32_t> {};

template <GameEventType E>
using GameEventCallback = typename GameEventArgs<E>::Handler;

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

namespace detail {
// Events are numbered 0 .. 12 without gaps; one without a GameEventArgs does not compile here.
template <std::size_t... Values>
constexpr std::size_t GameEventArgumentCount(GameEventType type, std::index_sequence<Values...>) {
    std::size_t count = 0;
    ((type == static_cast<GameEventType>(Values)
          ? static_cast<void>(count = GameEventArgs<static_cast<GameEventType>(Values)>::count)
          : static_cast<void>(0)),
     ...);
    return count;
}
} // namespace detail

// How many arguments an event carries, from its declared types.
[[nodiscard]] constexpr std::size_t GameEventArgumentCount(GameEventType type) {
    return detail::GameEventArgumentCount(type, std::make_index_sequence<GameEventTypes.size()>{});
}

// The table of names and counts agrees with the declared types.
static_assert([] {
    for (const GameEventInfo& info : GameEventTypes) {
        if (GameEventArgumentCount(info.type) != info.argumentCount) {
            return false;
        }
    }
    return true;
}());

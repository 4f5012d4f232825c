// The leaderboard's windows (all time, the ISO week, the day, in UTC), their Redis keys, and the
// one number a sorted set orders a player by: the score with the tie-break folded in.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

enum class WindowKind { All, Week, Day };

struct Window {
    WindowKind kind = WindowKind::All;
    // "all", "week", "day": the path segment and the key of window_ranks.
    std::string name;
    // "all", "2026-W53", "2027-01-03".
    std::string label;
    // The sorted set; each window's keys carry a hash tag of their own ({all}, {week:2026-W53},
    // {day:2027-01-03}), so the windows spread over a cluster's masters, and the set's
    // tie counters and names sit in its slot.
    std::string key;
    std::string tiesKey;
    std::string namesKey;
    // When the window's keys go (seconds since 1970, UTC): the end of the week or day plus
    // an hour for the clocks of several servers; none for all time.
    std::optional<int64_t> expiresAt;
};

// The three windows a post at `now` counts in, in the order all, week, day.
[[nodiscard]] std::array<Window, 3> WindowsAt(std::chrono::system_clock::time_point now);
[[nodiscard]] Window WindowAt(WindowKind kind, std::chrono::system_clock::time_point now);
// "all", "week" or "day"; nothing for any other text.
[[nodiscard]] std::optional<WindowKind> WindowKindNamed(std::string_view name);

// The ISO 8601 week of a UTC day: "2026-W53" for 2027-01-03, a Sunday.
[[nodiscard]] std::string IsoWeekLabel(std::chrono::sys_days day);
// "2027-01-03T14:00:00Z".
[[nodiscard]] std::string IsoTime(int64_t unixSeconds);

// The sorted value: score x 2^18 + (2^18 - arrival), arrival being 1 for the first player to
// reach this score in the window, 2 for the next and so on (held at 2^18 from there: the rest
// of such a crowd fall back on Redis's own order of equal values). Scores are below 2^35
// (SavedDataLimits::HighestBestScore, 19,128,960,000), so the value stays below 2^53, where a
// double holds every whole number exactly: the order is exact and the score comes back whole.
inline constexpr int32_t TieBits = 18;
inline constexpr int64_t TieSpan = int64_t{1} << TieBits;
inline constexpr int64_t HighestScore = (int64_t{1} << 35) - 1;
[[nodiscard]] constexpr int64_t SortValue(int64_t score, int64_t arrival) {
    const int64_t held = arrival < 1 ? 1 : (arrival > TieSpan ? TieSpan : arrival);
    return score * TieSpan + (TieSpan - held);
}
[[nodiscard]] constexpr int64_t ScoreOfSortValue(int64_t value) { return value >> TieBits; }

} // namespace server

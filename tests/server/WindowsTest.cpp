// The windows of a moment: their labels, keys and ends, the ISO week at a year's turn, and the
// sorted value that folds the arrival order into the score.
#include "server/Windows.h"

#include "persistence/SavedDataLimits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono;

sys_seconds At(int y, unsigned m, unsigned d, int hour = 12) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hour};
}

TEST(Windows, IsoWeeksAtTheTurnOfTheYear) {
    struct Case {
        sys_days day;
        const char* week;
    };
    const Case cases[] = {
        {sys_days{year{2027} / January / 3}, "2026-W53"}, // a Sunday: the week of Thursday 31 December
        {sys_days{year{2027} / January / 4}, "2027-W01"}, // the Monday after
        {sys_days{year{2024} / December / 30}, "2025-W01"}, {sys_days{year{2021} / January / 1}, "2020-W53"},
        {sys_days{year{2027} / June / 16}, "2027-W24"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(server::IsoWeekLabel(c.day), c.week) << "expected " << c.week;
    }
}

TEST(Windows, KeysCarryTheirOwnHashTagAndExpireAnHourAfterTheirEnd) {
    const std::array<server::Window, 3> windows = server::WindowsAt(At(2027, 1, 3, 23));
    EXPECT_EQ(windows[0].key, "gt:lb:{all}");
    EXPECT_EQ(windows[0].namesKey, "gt:lb:{all}:names");
    EXPECT_FALSE(windows[0].expiresAt.has_value());
    EXPECT_EQ(windows[1].key, "gt:lb:{week:2026-W53}");
    EXPECT_EQ(windows[1].tiesKey, "gt:lb:{week:2026-W53}:ties");
    EXPECT_EQ(windows[2].key, "gt:lb:{day:2027-01-03}");
    const auto unix = [](sys_seconds t) { return t.time_since_epoch().count(); };
    EXPECT_EQ(windows[1].expiresAt, unix(At(2027, 1, 4, 1)));
    EXPECT_EQ(windows[2].expiresAt, unix(At(2027, 1, 4, 1)));
    EXPECT_EQ(server::IsoTime(unix(At(2027, 1, 10, 14)) + 61), "2027-01-10T14:01:01Z");
    EXPECT_EQ(server::WindowKindNamed("week"), server::WindowKind::Week);
    EXPECT_FALSE(server::WindowKindNamed("month").has_value());
}

TEST(Windows, SortValueOrdersByScoreThenArrivalAndStaysExactInADouble) {
    using server::SortValue;
    // The highest score a game can make fits, and every fold of it is a whole double.
    static_assert(SavedDataLimits::HighestBestScore <= server::HighestScore);
    const int64_t top = SortValue(server::HighestScore, 1);
    EXPECT_LT(top, int64_t{1} << 53);
    EXPECT_EQ(static_cast<int64_t>(static_cast<double>(top)), top);
    EXPECT_EQ(static_cast<int64_t>(static_cast<double>(top - 1)), top - 1);
    EXPECT_EQ(server::ScoreOfSortValue(top), server::HighestScore);
    EXPECT_EQ(server::ScoreOfSortValue(SortValue(675, 1)), 675);
    EXPECT_EQ(server::ScoreOfSortValue(SortValue(675, server::TieSpan)), 675);
    // Higher score first; at one score the earlier arrival; a crowd past 2^18 shares the last place.
    EXPECT_GT(SortValue(676, server::TieSpan), SortValue(675, 1));
    EXPECT_GT(SortValue(675, 1), SortValue(675, 2));
    EXPECT_EQ(SortValue(675, server::TieSpan + 5), SortValue(675, server::TieSpan));
    EXPECT_EQ(SortValue(0, server::TieSpan), 0);
}

} // namespace

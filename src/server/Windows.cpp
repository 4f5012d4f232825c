// The windows of a moment, their keys, and the ISO week.
#include "server/Windows.h"

#include <cstdio>

namespace server {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr int64_t ClockGrace = 3600; // s: a window's keys outlive its end by an hour

std::string DayLabel(sys_days day) {
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

int64_t UnixSeconds(sys_days day) {
    return std::chrono::duration_cast<std::chrono::seconds>(day.time_since_epoch()).count();
}

// The suffixes follow the closing brace, so Redis Cluster hashes all three keys by the text in the
// braces alone and puts them in one slot, which a script over several keys needs.
Window Keyed(WindowKind kind, std::string name, std::string label, std::optional<int64_t> expiresAt) {
    Window window;
    window.kind = kind;
    window.name = std::move(name);
    window.label = std::move(label);
    const std::string tag =
        window.kind == WindowKind::All ? "{all}" : "{" + window.name + ":" + window.label + "}";
    window.key = "gt:lb:" + tag;
    window.tiesKey = window.key + ":ties";
    window.namesKey = window.key + ":names";
    window.expiresAt = expiresAt;
    return window;
}

} // namespace

std::string IsoWeekLabel(sys_days day) {
    const unsigned weekday = std::chrono::weekday{day}.iso_encoding(); // Monday 1 .. Sunday 7
    // A week belongs to the year of its Thursday.
    const sys_days thursday = day + days{4 - static_cast<int>(weekday)};
    const std::chrono::year year = std::chrono::year_month_day{thursday}.year();
    const sys_days firstOfYear = sys_days{year / std::chrono::January / 1};
    // For Sunday 2027-01-03 the weekday is 7, so the Thursday is three days earlier, 2026-12-31.
    // That is 364 days after 2026-01-01, and 364 / 7 + 1 gives week 53 of 2026.
    const auto week = (thursday - firstOfYear).count() / 7 + 1;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-W%02d", static_cast<int>(year), static_cast<int>(week));
    return text;
}

std::string IsoTime(int64_t unixSeconds) {
    // Integer division rounds toward zero, so times before 1970 are shifted to round down: -1
    // gives day -1 and second 86399, shown as 1969-12-31T23:59:59Z. Without the shift the second
    // would be negative.
    const sys_days day{days{unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400}};
    const int64_t second = unixSeconds - UnixSeconds(day);
    char text[32];
    std::snprintf(text, sizeof text, "%sT%02d:%02d:%02dZ", DayLabel(day).c_str(),
                  static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                  static_cast<int>(second % 60));
    return text;
}

Window WindowAt(WindowKind kind, std::chrono::system_clock::time_point now) {
    const sys_days day = std::chrono::floor<days>(now);
    switch (kind) {
    // Leaves the switch for the last return, the one window without an expiry.
    case WindowKind::All:
        break;
    case WindowKind::Week: {
        const unsigned weekday = std::chrono::weekday{day}.iso_encoding();
        // Strictly after `day`: a Monday (1) adds seven days, a Sunday (7) adds one. For
        // 2027-01-03 the week and the day both end at midnight on 2027-01-04, and their keys
        // expire at 01:00 UTC.
        const sys_days nextMonday = day + days{8 - static_cast<int>(weekday)};
        return Keyed(kind, "week", IsoWeekLabel(day), UnixSeconds(nextMonday) + ClockGrace);
    }
    case WindowKind::Day:
        return Keyed(kind, "day", DayLabel(day), UnixSeconds(day + days{1}) + ClockGrace);
    }
    return Keyed(WindowKind::All, "all", "all", std::nullopt);
}

std::array<Window, 3> WindowsAt(std::chrono::system_clock::time_point now) {
    // One `now` serves all three, so a post at midnight cannot land in one day's week and another
    // day's window. Store::PostScores returns its ranks in this order.
    return {WindowAt(WindowKind::All, now), WindowAt(WindowKind::Week, now), WindowAt(WindowKind::Day, now)};
}

std::optional<WindowKind> WindowKindNamed(std::string_view name) {
    if (name == "all") {
        return WindowKind::All;
    }
    if (name == "week") {
        return WindowKind::Week;
    }
    if (name == "day") {
        return WindowKind::Day;
    }
    return std::nullopt;
}

} // namespace server

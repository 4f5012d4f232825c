// The statistics' history: its text form and its one entry in the settings store.
#include "persistence/GameHistory.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// FromText accepts an entry only if its first line equals this text. Changing it makes entries
// already stored unreadable, and Record then moves them to UnreadableKey.
constexpr std::string_view Header = "glowtile-history 1";
// Far past any real game, so a damaged entry cannot make the sums overflow.
constexpr int64_t MaximumCount = int64_t{1} << 48;

// The whole text must be the number: "12x" stops before the end, while an empty text, a leading
// space or a plus sign is an error to std::from_chars.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

bool ParseCount(std::string_view text, int64_t& value) {
    return ParseNumber(text, value) && value >= 0 && value <= MaximumCount;
}

} // namespace

// Each score or count is limited before it is added, so a negative one counts as 0. A stored total
// and a score are each at most 2^48, so their sum fits easily in 64 bits before std::min limits it
// again.
void GameHistory::Add(const FinishedGame& game) {
    const int64_t score = std::clamp<int64_t>(game.score, 0, MaximumCount);
    ++gamesPlayed;
    bestScore = std::max(bestScore, score);
    totalScore = std::min(totalScore + score, MaximumCount);
    longestChain = std::max(longestChain, game.longestChain);
    rowsCleared = std::min(rowsCleared + std::max(game.rowsCleared, 0), MaximumCount);
    rainbowClears = std::min(rainbowClears + std::max(game.rainbowClears, 0), MaximumCount);
    // A NaN or infinity would stay in the sum for good, and ToText could not round it to a whole
    // number.
    if (std::isfinite(game.secondsPlayed) && game.secondsPlayed > 0.0) {
        secondsPlayed += game.secondsPlayed;
    }
    recentScores.push_back(score);
    // Scores are appended at the back, so the oldest are at the front: with 51 entries the first
    // one goes.
    if (recentScores.size() > RecentCount) {
        recentScores.erase(recentScores.begin(),
                           recentScores.begin() +
                               static_cast<std::ptrdiff_t>(recentScores.size() - RecentCount));
    }
}

// The names and their order must match Names in FromText. Time is rounded to milliseconds, so
// 12.3456 s is stored as 12346 and reads back as 12.346. An empty score list leaves the bare word
// "recent".
std::string GameHistory::ToText() const {
    std::ostringstream out;
    out << Header << '\n'
        << "games " << gamesPlayed << '\n'
        << "best " << bestScore << '\n'
        << "total " << totalScore << '\n'
        << "longestChain " << longestChain << '\n'
        << "rows " << rowsCleared << '\n'
        << "rainbows " << rainbowClears << '\n'
        << "milliseconds " << static_cast<int64_t>(std::llround(secondsPlayed * 1000.0)) << '\n'
        << "recent";
    for (const int64_t score : recentScores) {
        out << ' ' << score;
    }
    out << '\n';
    return out.str();
}

// Strict by design of its checks: one missing, extra or reordered line, or one bad number, refuses
// the whole text, so no half-filled history is returned.
std::optional<GameHistory> GameHistory::FromText(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // The newline that ends the text leaves nothing behind it, so it adds no empty line to the
        // count tested below.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    constexpr std::string_view Names[] = {"games", "best",     "total",        "longestChain",
                                          "rows",  "rainbows", "milliseconds", "recent"};
    if (lines.size() != 1 + std::size(Names) || lines[0] != Header) {
        return std::nullopt;
    }
    GameHistory history;
    std::vector<int64_t> values;
    for (size_t i = 0; i < std::size(Names); ++i) {
        const std::string_view line = lines[i + 1];
        if (line.substr(0, Names[i].size()) != Names[i]) {
            return std::nullopt;
        }
        std::string_view rest = line.substr(Names[i].size());
        std::vector<int64_t> numbers;
        while (!rest.empty()) {
            // Each number must follow one space. This also refuses a longer name that merely
            // begins with the expected one, such as "gamesX 5", whose rest starts with "X". Two
            // spaces in a row give an empty number, which ParseCount refuses.
            if (rest.front() != ' ') {
                return std::nullopt;
            }
            rest.remove_prefix(1);
            const size_t end = std::min(rest.find(' '), rest.size());
            int64_t number = 0;
            if (!ParseCount(rest.substr(0, end), number)) {
                return std::nullopt;
            }
            numbers.push_back(number);
            rest.remove_prefix(end);
        }
        const bool isList = i + 1 == std::size(Names);
        if (isList) {
            if (numbers.size() > RecentCount) {
                return std::nullopt;
            }
            history.recentScores = std::move(numbers);
        } else if (numbers.size() != 1) {
            return std::nullopt;
        } else {
            values.push_back(numbers[0]);
        }
    }
    // Index 3 is longestChain, the one count held in 32 bits, so it is checked before the
    // narrowing cast. The indices follow the order of Names.
    if (values[3] > INT32_MAX) {
        return std::nullopt;
    }
    history.gamesPlayed = values[0];
    history.bestScore = values[1];
    history.totalScore = values[2];
    history.longestChain = static_cast<int32_t>(values[3]);
    history.rowsCleared = values[4];
    history.rainbowClears = values[5];
    history.secondsPlayed = static_cast<double>(values[6]) / 1000.0;
    // Add counts one game for each score it appends, so more scores than games cannot come from a
    // real history.
    if (history.recentScores.size() > static_cast<size_t>(history.gamesPlayed)) {
        return std::nullopt;
    }
    return history;
}

// Only reads: an unreadable entry gives an empty history here and stays in place until Record
// deals with it.
GameHistory GameHistory::Load(engine::SettingsStore& store) {
    if (!store.HasKey(Key)) {
        return {};
    }
    return FromText(store.GetString(Key)).value_or(GameHistory{});
}

bool GameHistory::Record(engine::SettingsStore& store, const FinishedGame& game) {
    try {
        GameHistory history;
        if (store.HasKey(Key)) {
            const std::string stored = store.GetString(Key);
            if (std::optional<GameHistory> read = FromText(stored)) {
                history = std::move(*read);
            } else {
                // Kept aside, never thrown away: the history starts again beside it.
                store.SetString(UnreadableKey, stored);
            }
        }
        history.Add(game);
        store.SetString(Key, history.ToText());
        return true;
    } catch (const engine::SettingsStoreError&) {
        // Statistics are no reason to stop a game: the next game's end tries again.
        return false;
    }
}

// The statistics' history: what a finished game adds, its text read back as written, entries
// that do not read back (started again, the old text kept aside), and only the last 50 scores.
#include "persistence/GameHistory.h"

#include "engine/storage/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks a history of finished games first as a plain value, then as text, then through a settings
// store. Add takes one game's score, chain, rows, rainbow clears and seconds. Score, rows, rainbow
// clears and seconds are summed, while the best score and longest chain keep their maximum. The
// text tests compare whole histories, and the store test goes through Load and Record alone, so it
// relies on the same text form.
TEST(GameHistory, AddsEachGameToTheTotalsAndKeepsTheLast50Scores) {
    GameHistory history;
    // With no games played the mean is 0.0, so the division by the game count must not be reached.
    EXPECT_EQ(history.MeanScore(), 0.0);
    history.Add({120, 2, 5, 1, 90.5});
    history.Add({60, 4, 3, 0, 30.0});
    EXPECT_EQ(history.gamesPlayed, 2);
    EXPECT_EQ(history.bestScore, 120);
    EXPECT_EQ(history.totalScore, 180);
    EXPECT_DOUBLE_EQ(history.MeanScore(), 90.0);
    EXPECT_EQ(history.longestChain, 4);
    EXPECT_EQ(history.rowsCleared, 8);
    EXPECT_EQ(history.rainbowClears, 1);
    EXPECT_DOUBLE_EQ(history.secondsPlayed, 120.5);
    EXPECT_EQ(history.recentScores, (std::vector<int64_t>{120, 60}));
    // Sixty more games make 62, so the twelve oldest scores drop out: 120, 60 and 1 to 10. That
    // leaves 11 at the front, while gamesPlayed still counts the dropped games.
    for (int64_t score = 1; score <= 60; ++score) {
        history.Add({score, 0, 0, 0, 1.0});
    }
    ASSERT_EQ(history.recentScores.size(), GameHistory::RecentCount);
    EXPECT_EQ(history.recentScores.front(), 11);
    EXPECT_EQ(history.recentScores.back(), 60);
    EXPECT_EQ(history.gamesPlayed, 62);
}

TEST(GameHistory, ItsTextReadsBackAsItWasWritten) {
    GameHistory history;
    // An optional equals a plain value only when it holds one, so this also proves that the text
    // of an empty history is accepted.
    EXPECT_EQ(GameHistory::FromText(history.ToText()), history);
    history.Add({3443, 5, 40, 3, 612.25});
    history.Add({0, 0, 0, 0, 1.5});
    const std::optional<GameHistory> read = GameHistory::FromText(history.ToText());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, history);
}

TEST(GameHistory, TextThatIsNoHistoryIsRefused) {
    GameHistory one;
    one.Add({10, 1, 1, 0, 5.0});
    const std::string good = one.ToText();
    // Edits a copy of the good text. The searched piece must occur in it: otherwise find gives
    // npos and replace throws, so a changed format cannot leave a case silently unedited.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another version", replaced("history 1", "history 2")},
        {"a line missing", replaced("rows 1\n", "")},
        {"a negative count", replaced("games 1", "games -1")},
        {"a count past any game", replaced("games 1", "games 999999999999999999")},
        {"letters", replaced("best 10", "best ten")},
        {"two numbers", replaced("best 10", "best 10 11")},
        {"lines swapped", replaced("best 10\ntotal 10", "total 10\nbest 10")},
        {"more scores than games", replaced("recent 10", "recent 10 11")},
        {"a double space", replaced("recent 10", "recent  10")},
    };
    for (const auto& each : cases) {
        EXPECT_FALSE(GameHistory::FromText(each.text).has_value()) << each.what;
    }
}

TEST(GameHistory, TheStoreKeepsItAndAnEntryThatDoesNotReadBackIsKeptAside) {
    engine::MemorySettingsStore store;
    EXPECT_EQ(GameHistory::Load(store), GameHistory{});
    ASSERT_TRUE(GameHistory::Record(store, {50, 1, 2, 0, 10.0}));
    ASSERT_TRUE(GameHistory::Record(store, {70, 2, 3, 1, 20.0}));
    const GameHistory stored = GameHistory::Load(store);
    EXPECT_EQ(stored.gamesPlayed, 2);
    EXPECT_EQ(stored.recentScores, (std::vector<int64_t>{50, 70}));

    store.SetString(GameHistory::Key, "not a history");
    EXPECT_EQ(GameHistory::Load(store), GameHistory{});
    // The unreadable text counts as no games, so recording starts from an empty history and gives
    // 1, not 3.
    ASSERT_TRUE(GameHistory::Record(store, {30, 1, 1, 0, 5.0}));
    EXPECT_EQ(GameHistory::Load(store).gamesPlayed, 1);
    EXPECT_EQ(store.GetString(GameHistory::UnreadableKey), "not a history");
}

// A game's record played again by the rules alone: the same score for every game of a long run,
// and no match for a record changed in any one place.
#include "rules/GameRecord.h"

#include "support/BrowserBuild.h"
#include "support/WholeGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// As in a run: each game starts at the level and with the generator's counters the last one
// left, from a game seed of its own; every tenth game is continued once after a video.
TEST(GameRecord, AThousandGamesReplayToTheirScores) {
    constexpr int32_t Games = 1000;
    rules::GameSetup setup{1, {}};
    uint64_t seed = 0x5EED'0000'0000'0001ULL;
    int32_t continued = 0;
    int64_t longest = 0;
    for (int32_t game = 1; game <= Games; ++game) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const wholegame::Outcome played = wholegame::PlayByTheRules(seed, game % 10 == 0 ? 1 : 0, setup);
        ASSERT_EQ(played.record.finalScore, played.score) << "game " << game;
        ASSERT_EQ(played.record.continuedAtTurns, played.continuedAtTurns) << "game " << game;
        continued += static_cast<int32_t>(played.continuedAtTurns.size());
        longest = std::max(longest, static_cast<int64_t>(played.record.moves.size()));
        const rules::ReplayResult replayed = rules::Replay(played.record);
        ASSERT_TRUE(replayed.Matches()) << "game " << game << ": " << replayed.why;
        ASSERT_EQ(replayed.score, played.score) << "game " << game;
        setup = {played.level, played.generatorAtEnd};
    }
    // The run goes through continuations, long games and level-ups, not 1,000 short ones.
    EXPECT_GT(continued, 50);
    EXPECT_GT(longest, 60);
    EXPECT_GT(setup.level, 5);
}

rules::GameRecord RecordOfSeed55() {
    const wholegame::Outcome played = wholegame::PlayByTheRules(wholegame::Seed, 1);
    EXPECT_EQ(played.score, wholegame::Expected[1].score);
    return played.record;
}

TEST(GameRecord, AChangeInAnyOnePlaceIsNoMatch) {
    const rules::GameRecord original = RecordOfSeed55();
    ASSERT_TRUE(rules::Replay(original).Matches());
    struct Case {
        std::string name;
        std::function<void(rules::GameRecord&)> change;
        rules::ReplayResult::Outcome outcome;
    };
    const Case cases[] = {
        {"another block", [](rules::GameRecord& r) { r.moves[0].x = r.moves[0].x == 0 ? 7 : 0; },
         rules::ReplayResult::Outcome::IllegalMove},
        {"one column more", [](rules::GameRecord& r) { r.moves[0].columns += 8; },
         rules::ReplayResult::Outcome::IllegalMove},
        {"a move less", [](rules::GameRecord& r) { r.moves.erase(r.moves.begin() + 3); },
         rules::ReplayResult::Outcome::IllegalMove},
        {"another seed", [](rules::GameRecord& r) { r.gameSeed += 1; },
         rules::ReplayResult::Outcome::IllegalMove},
        {"another score", [](rules::GameRecord& r) { r.finalScore += 10; },
         rules::ReplayResult::Outcome::ScoreDiffers},
        {"no continuation", [](rules::GameRecord& r) { r.continuedAtTurns.clear(); },
         rules::ReplayResult::Outcome::IllegalMove},
        {"other rules", [](rules::GameRecord& r) { r.rulesVersion += 1; },
         rules::ReplayResult::Outcome::Unplayable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rules::GameRecord changed = original;
        c.change(changed);
        const rules::ReplayResult replayed = rules::Replay(changed);
        EXPECT_EQ(replayed.outcome, c.outcome) << replayed.why;
        EXPECT_FALSE(replayed.why.empty());
    }
}

} // namespace

// The leaderboard server replays on several threads at once: each thread deals from its own
// streams and counters, so games replayed side by side reach the scores they reach alone, and
// a thread's replays leave the main thread's deal where it was.
TEST(GameRecord, ReplaysOnSeveralThreadsAtOnceReachTheirOwnScores) {
    GLOWTILE_SKIP_WITHOUT_THREADS();
    std::vector<wholegame::Outcome> games;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        games.push_back(wholegame::PlayByTheRules(seed * 7919));
    }
    engine::Random::SeedGame(55);
    const int32_t mainDraw = engine::Random::Deal().Range(0, 1000000);
    engine::Random::SeedGame(55);
    std::vector<int32_t> matched(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < matched.size(); ++t) {
        threads.emplace_back([&games, &matched, t] {
            for (int32_t round = 0; round < 3; ++round) {
                for (size_t g = 0; g < games.size(); ++g) {
                    const wholegame::Outcome& game = games[(g + t) % games.size()];
                    const rules::ReplayResult replayed = rules::Replay(game.record);
                    matched[t] += replayed.Matches() && replayed.score == game.score ? 1 : 0;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const int32_t count : matched) {
        EXPECT_EQ(count, 3 * static_cast<int32_t>(games.size()));
    }
    EXPECT_EQ(engine::Random::Deal().Range(0, 1000000), mainDraw);
}

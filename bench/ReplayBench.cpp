// Games replayed from their records by the rules alone, on one core: the records of a run of
// self-played games (the advisor's moves, the level and the generator carried from game to game),
// replayed one after another.
#include "rules/GameRecord.h"

#include "../tests/support/WholeGame.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

const std::vector<rules::GameRecord>& Records() {
    static const std::vector<rules::GameRecord> records = [] {
        std::vector<rules::GameRecord> all;
        rules::GameSetup setup{1, {}};
        uint64_t seed = 0x5EED'0000'0000'0001ULL;
        for (int32_t game = 1; game <= 200; ++game) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            const wholegame::Outcome played = wholegame::PlayByTheRules(seed, game % 10 == 0 ? 1 : 0, setup);
            all.push_back(played.record);
            setup = {played.level, played.generatorAtEnd};
        }
        return all;
    }();
    return records;
}

void BM_ReplayGames(benchmark::State& state) {
    const std::vector<rules::GameRecord>& records = Records();
    size_t next = 0;
    int64_t moves = 0;
    for (auto _ : state) {
        const rules::GameRecord& record = records[next];
        next = (next + 1) % records.size();
        const rules::ReplayResult replayed = rules::Replay(record);
        if (!replayed.Matches()) {
            state.SkipWithError("a record did not replay to its score");
            break;
        }
        moves += static_cast<int64_t>(record.moves.size());
        benchmark::DoNotOptimize(replayed.score);
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
// Repetitions as the command line asks (--benchmark_repetitions=7 for a median of seven).
BENCHMARK(BM_ReplayGames)->Unit(benchmark::kMicrosecond)->ReportAggregatesOnly(true);

} // namespace

// The move advisor's literal search over positions from self-play: the mean call, and the slowest position.
#include "flow/AIInput.h"

#include "../tests/flow/SelfPlay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace {

// Positions a turn starts from, with at most 40 blocks on the board (the spawner never makes
// more than 4 waiting ones); the same set on every run.
const std::vector<SelfPlayPosition>& Positions() {
    static const std::vector<SelfPlayPosition> positions = [] {
        std::vector<SelfPlayPosition> all = SelfPlayPositions(7u, 3000);
        std::erase_if(all, [](const SelfPlayPosition& position) {
            return position.gameBoard.GetBlocks().size() > 40 ||
                   position.spawningBoard.GetBlocks().size() > 4;
        });
        return all;
    }();
    return positions;
}

struct Worst {
    double microseconds = 0.0;
    size_t blocks = 0;
};

// Each position timed on its own: the best of a few rounds of a few calls, so that a round in
// which the machine was busy elsewhere does not count as the position's cost; the slowest
// position's time per call.
Worst WorstPosition(AIInput& advisor) {
    constexpr int Rounds = 3;
    constexpr int Calls = 3;
    Worst worst;
    for (const SelfPlayPosition& position : Positions()) {
        double best = std::numeric_limits<double>::infinity();
        for (int round = 0; round < Rounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (int call = 0; call < Calls; ++call) {
                benchmark::DoNotOptimize(advisor.GetDraggedBlock(position.gameBoard, position.spawningBoard));
            }
            const std::chrono::duration<double, std::micro> elapsed =
                std::chrono::steady_clock::now() - start;
            best = std::min(best, elapsed.count() / Calls);
        }
        if (best > worst.microseconds) {
            worst = {best, position.gameBoard.GetBlocks().size()};
        }
    }
    return worst;
}

void AdvisorGetDraggedBlock(benchmark::State& state) {
    const std::vector<SelfPlayPosition>& positions = Positions();
    AIInput advisor;
    size_t next = 0;
    size_t blocks = 0;
    for (auto _ : state) {
        const SelfPlayPosition& position = positions[next];
        benchmark::DoNotOptimize(advisor.GetDraggedBlock(position.gameBoard, position.spawningBoard));
        blocks += position.gameBoard.GetBlocks().size();
        next = (next + 1) % positions.size();
    }
    static const Worst worst = WorstPosition(advisor);
    state.counters["worst_us"] = worst.microseconds;
    state.counters["worst_blocks"] = static_cast<double>(worst.blocks);
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["mean_blocks"] = static_cast<double>(blocks) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(AdvisorGetDraggedBlock)->Unit(benchmark::kMicrosecond);

// The move advisor's two searches, literal and fast, over the same self-play positions in one run:
// the mean call, and the slowest position.
#include "flow/AIInput.h"

#include "../tests/support/SelfPlay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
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

// Each position timed on its own, call by call; a position's time is the median of its calls
// (so one interruption of the machine does not make a position the slowest), and the slowest
// position's time is the result.
Worst WorstPosition(AIInput& advisor) {
    constexpr size_t Calls = 5;
    Worst worst;
    for (const SelfPlayPosition& position : Positions()) {
        std::array<double, Calls> times{};
        for (double& time : times) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(advisor.GetDraggedBlock(position.gameBoard, position.spawningBoard));
            time =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        std::nth_element(times.begin(), times.begin() + Calls / 2, times.end());
        if (times[Calls / 2] > worst.microseconds) {
            worst = {times[Calls / 2], position.gameBoard.GetBlocks().size()};
        }
    }
    return worst;
}

void AdvisorGetDraggedBlock(benchmark::State& state, AIInput::Search search) {
    const std::vector<SelfPlayPosition>& positions = Positions();
    AIInput advisor(search);
    size_t next = 0;
    size_t blocks = 0;
    for (auto _ : state) {
        const SelfPlayPosition& position = positions[next];
        benchmark::DoNotOptimize(advisor.GetDraggedBlock(position.gameBoard, position.spawningBoard));
        blocks += position.gameBoard.GetBlocks().size();
        next = (next + 1) % positions.size();
    }
    const Worst worst = WorstPosition(advisor);
    state.counters["worst_us"] = worst.microseconds;
    state.counters["worst_blocks"] = static_cast<double>(worst.blocks);
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["mean_blocks"] = static_cast<double>(blocks) / static_cast<double>(state.iterations());
}

} // namespace

// Whole passes over the positions, so both means weigh every position alike; the fast search
// makes more passes to run about as long.
BENCHMARK_CAPTURE(AdvisorGetDraggedBlock, Literal, AIInput::Search::Literal)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(static_cast<benchmark::IterationCount>(Positions().size()));
BENCHMARK_CAPTURE(AdvisorGetDraggedBlock, Fast, AIInput::Search::Fast)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(static_cast<benchmark::IterationCount>(Positions().size()) * 20);

// The move advisor's two searches, literal and fast, over the same self-play positions in one run:
// the mean call, and the slowest position; and the fast search beside its floor, each candidate
// move of a position landed once with every block of the position, and the ratio of the two.
#include "board/BlockShapes.h"
#include "flow/AIInput.h"

#include "../tests/support/SelfPlay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <tuple>
#include <utility>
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

// A block as the floor lands it: its column and, per column of its shape, its lowest and highest
// cell.
struct FloorBlock {
    std::array<int32_t, 3> lowest{};
    std::array<int32_t, 3> highest{};
    uint8_t width = 0;
    uint8_t x = 0;
};

// A position as the floor sees it: its blocks, game board and waiting ones, by bottom row, and
// every move the advisor tries, as the index of the block and its new column.
struct FloorPosition {
    std::vector<FloorBlock> blocks;
    std::vector<std::pair<uint8_t, uint8_t>> moves;
};

std::vector<FloorPosition> FloorPositions() {
    std::vector<FloorPosition> all;
    for (const SelfPlayPosition& position : Positions()) {
        // Row, whether the player may move it, the block.
        std::vector<std::tuple<int32_t, bool, BlockPtr>> byRow;
        for (const Board* board : {&position.gameBoard, &position.spawningBoard}) {
            for (const BlockPtr& block : board->GetBlocks()) {
                byRow.emplace_back(block->worldCoordinate.y, board == &position.gameBoard, block);
            }
        }
        std::stable_sort(byRow.begin(), byRow.end(),
                         [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
        FloorPosition floor;
        for (const auto& [row, movable, block] : byRow) {
            const BlockShape& shape = GetBlockShape(block->blockColorAndType.blockType);
            FloorBlock placed;
            placed.width = static_cast<uint8_t>(shape.columnsCount);
            placed.x = static_cast<uint8_t>(block->worldCoordinate.x);
            placed.lowest.fill(1);
            for (size_t i = 0; i < shape.cellCount; ++i) {
                const auto column = static_cast<size_t>(shape.cells[i].x);
                placed.lowest[column] = std::min(placed.lowest[column], shape.cells[i].y);
                placed.highest[column] = std::max(placed.highest[column], shape.cells[i].y);
            }
            const auto index = static_cast<uint8_t>(floor.blocks.size());
            floor.blocks.push_back(placed);
            if (!movable) {
                continue;
            }
            for (const SquareCoordinate& to : block->HorizontalDraggableCoordinates()) {
                floor.moves.emplace_back(index, static_cast<uint8_t>(to.x));
            }
        }
        all.push_back(std::move(floor));
    }
    return all;
}

template <typename Pass>
double MedianPassMicroseconds(Pass pass) {
    constexpr size_t Passes = 7;
    std::array<double, Passes> times{};
    for (double& time : times) {
        const auto start = std::chrono::steady_clock::now();
        pass();
        time = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    std::nth_element(times.begin(), times.begin() + Passes / 2, times.end());
    return times[Passes / 2];
}

// The fast search and its floor in one run, pass for pass over the same positions, each a median
// of whole passes; per call, and the ratio.
void AdvisorAgainstFloor(benchmark::State& state) {
    const std::vector<SelfPlayPosition>& positions = Positions();
    const std::vector<FloorPosition> floors = FloorPositions();
    AIInput advisor(AIInput::Search::Fast);
    const auto searchPass = [&] {
        for (const SelfPlayPosition& position : positions) {
            benchmark::DoNotOptimize(advisor.GetDraggedBlock(position.gameBoard, position.spawningBoard));
        }
    };
    // Per candidate move, one landing of the whole position with the block in its new column, on
    // column heights: no chain, no ranking, nothing made. (Heights kept in one word, a byte a
    // column, measured slower here than this array.)
    const auto floorPass = [&] {
        for (const FloorPosition& floor : floors) {
            int32_t rests = 0;
            for (const auto& [moved, column] : floor.moves) {
                std::array<int32_t, BoardDefinition::Width> heights{};
                for (size_t i = 0; i < floor.blocks.size(); ++i) {
                    const FloorBlock& block = floor.blocks[i];
                    const size_t x = i == moved ? column : block.x;
                    int32_t rest = 0;
                    for (size_t c = 0; c < block.width; ++c) {
                        rest = std::max(rest, heights[x + c] - block.lowest[c]);
                    }
                    for (size_t c = 0; c < block.width; ++c) {
                        heights[x + c] = rest + block.highest[c] + 1;
                    }
                    rests += rest;
                }
            }
            benchmark::DoNotOptimize(rests);
        }
    };
    double search = 0.0;
    double floor = 0.0;
    for (auto _ : state) {
        search = MedianPassMicroseconds(searchPass);
        floor = MedianPassMicroseconds(floorPass);
    }
    const auto count = static_cast<double>(positions.size());
    state.counters["search_us"] = search / count;
    state.counters["floor_us"] = floor / count;
    state.counters["ratio"] = search / floor;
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
BENCHMARK(AdvisorAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

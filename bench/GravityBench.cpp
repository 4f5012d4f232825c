// Gravity on a random board of about 40 blocks: the cost the move advisor pays once per candidate move.
#include "board/BlockFactory.h"
#include "board/BlockSolver.h"
#include "board/BoardUtils.h"
#include "board/types/BoardDefinition.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Blocks scattered over the whole grid without overlap, the same set on every run.
std::vector<BlockPtr> RandomBlocks(size_t wanted) {
    std::mt19937 generator(7u);
    std::vector<BlockPtr> blocks;
    Grid occupied;
    for (int attempt = 0; attempt < 2000 && blocks.size() < wanted; ++attempt) {
        const auto type = static_cast<BlockType>(generator() % 9u);
        const SquareCoordinate at(static_cast<int32_t>(generator() % 14u),
                                  static_cast<int32_t>(generator() % 8u));
        BlockPtr block = BlockFactory::GetBlock(Block::GetID(), BlockColorAndType(0, type, {}), at, at);
        if (!BoardUtils::CanPlaceBlock(*block, at, occupied, BoardDefinition::Height)) {
            continue;
        }
        for (const SquareCoordinate& cell : block->WorldCoordinates()) {
            occupied.Occupy(cell);
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

void MoveBlocksDown(benchmark::State& state) {
    const std::vector<BlockPtr> blocks = RandomBlocks(static_cast<size_t>(state.range(0)));
    const BlockSolver solver;
    for (auto _ : state) {
        std::vector<BlockPtr> input = blocks;
        const Board result = solver.MoveBlocksDown(input);
        benchmark::DoNotOptimize(result.GetSquareStatuses());
    }
    state.counters["blocks"] = static_cast<double>(blocks.size());
}

} // namespace

BENCHMARK(MoveBlocksDown)->Arg(10)->Arg(40);

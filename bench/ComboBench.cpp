// Cost of one combo step (rainbow pass and row pass) on a board with two full rows.
#include "board/BlockFactory.h"
#include "board/BlockSolver.h"
#include "board/BoardUtils.h"
#include "generation/BlockTypeConcrete.h"

#include <benchmark/benchmark.h>

namespace {

BlockPtr MakeBlock(BlockType type, int32_t color, SquareCoordinate position) {
    return BlockFactory::GetBlock(
        Block::GetID(), BlockColorAndType(color, type, BlockTypeConcrete::GetSpecificBlockType(color, type)),
        position, position);
}

// Rows 0 and 1 full, cut blocks across rows 1 and 2, a rainbow in row 0 and a stack above.
std::vector<BlockPtr> TwoFullRows(bool withRainbow) {
    std::vector<BlockPtr> blocks{
        MakeBlock(BlockType::Four_Square, 0, {0, 0}),
        MakeBlock(BlockType::Two_Square_Horizontal, 1, {0, 2}),
        MakeBlock(BlockType::One_Square, withRainbow ? 5 : 2, {0, 4}),
        MakeBlock(BlockType::Three_Square_Horizontal, 3, {0, 5}),
        MakeBlock(BlockType::Two_Square_Horizontal, 4, {1, 2}),
        MakeBlock(BlockType::Three_Square_L_1, 1, {1, 4}),
        MakeBlock(BlockType::Two_Square_Vertical, 2, {1, 6}),
        MakeBlock(BlockType::Two_Square_Vertical, 3, {1, 7}),
        MakeBlock(BlockType::Three_Square_Horizontal, 0, {3, 0}),
        MakeBlock(BlockType::Four_Square, 2, {4, 3}),
    };
    return blocks;
}

void ComboStep(benchmark::State& state) {
    const bool withRainbow = state.range(0) != 0;
    const std::vector<BlockPtr> blocks = TwoFullRows(withRainbow);
    const BlockSolver solver;
    if (BoardUtils::GetClearRows(Board(blocks).GetSquareStatuses()) != 2) {
        state.SkipWithError("the board must hold two full rows");
        return;
    }
    for (auto _ : state) {
        Board board(blocks); // the rainbow pass consumes its board
        const ComboPreSolver pre = solver.PreSolveCombos(board);
        const ComboSolver solved = solver.SolveCombos(pre);
        benchmark::DoNotOptimize(solved.returnedBoard.GetBlocks().data());
    }
}

} // namespace

BENCHMARK(ComboStep)->Arg(0)->Arg(1)->ArgName("rainbow");

// The advisor's two searches, literal and fast, find the same candidates on many positions.
#include "flow/AIInput.h"

#include "board/BlockFactory.h"
#include "board/BlockShapes.h"
#include "board/BoardUtils.h"
#include "board/FastMoveEvaluator.h"
#include "generation/BlockTypeConcrete.h"

#include "support/BoardText.h"
#include "support/SelfPlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Candidate = std::tuple<int32_t, int32_t, int32_t, int32_t>; // block ID, offset, rows, exploded

std::vector<Candidate> Describe(const std::vector<AIComboChecker>& candidates) {
    std::vector<Candidate> described;
    described.reserve(candidates.size());
    for (const AIComboChecker& candidate : candidates) {
        described.emplace_back(candidate.draggedBlock->ID, candidate.draggingSquaresCount,
                               candidate.clearRows, candidate.explodedBlocksCount);
    }
    return described;
}

// What the positions exercised, so a generator that stops making the hard cases is noticed.
struct Coverage {
    size_t positions = 0;
    size_t moves = 0;
    size_t candidates = 0;
    size_t chains = 0;         // candidates whose chain has more than one step
    size_t rainbowSpreads = 0; // candidates that explode more blocks than their rows hold
    size_t withWaiting = 0;    // positions with waiting blocks
};

void ExpectSameCandidates(const Board& gameBoard, const Board& spawningBoard, Coverage& coverage) {
    const AIInput literal(AIInput::Search::Literal);
    const AIInput fast(AIInput::Search::Fast);
    const std::vector<Candidate> expected = Describe(literal.EvaluateMoves(gameBoard, spawningBoard));
    const std::vector<Candidate> found = Describe(fast.EvaluateMoves(gameBoard, spawningBoard));
    ASSERT_EQ(found, expected) << BoardToText(gameBoard) << "waiting:\n" << BoardToText(spawningBoard);
    ++coverage.positions;
    coverage.withWaiting += spawningBoard.GetBlocks().empty() ? 0 : 1;
    for (const BlockPtr& block : gameBoard.GetBlocks()) {
        coverage.moves += block->HorizontalDraggableCoordinates().size();
    }
    for (const auto& [id, offset, rows, exploded] : expected) {
        ++coverage.candidates;
        coverage.chains += rows > 1 ? 1 : 0;
        // Eight squares a row and one square a block at most: more blocks than squares cleared
        // means blocks went that were in no full row.
        coverage.rainbowSpreads += exploded > rows * BoardDefinition::Width ? 1 : 0;
    }
}

BlockPtr MakeBlock(BlockType type, int32_t color, SquareCoordinate at) {
    return BlockFactory::GetBlock(
        Block::GetID(), {color, type, BlockTypeConcrete::GetSpecificBlockType(color, type)}, at, at);
}

// Whether a block of this shape fits at the square on the grid, below the row limit.
bool Fits(BlockType type, SquareCoordinate at, const Grid& grid, int32_t rowLimit) {
    const BlockShape& shape = GetBlockShape(type);
    for (size_t i = 0; i < shape.cellCount; ++i) {
        const SquareCoordinate cell = at + shape.cells[i];
        if (cell.y >= rowLimit || cell.x >= BoardDefinition::Width || grid.IsOccupied(cell)) {
            return false;
        }
    }
    return true;
}

void Occupy(BlockType type, SquareCoordinate at, Grid& grid) {
    const BlockShape& shape = GetBlockShape(type);
    for (size_t i = 0; i < shape.cellCount; ++i) {
        grid.Occupy(at + shape.cells[i]);
    }
}

// A position rich in what is hard to get right: rows packed nearly full with every shape (so
// moves cut two-row blocks and start chains), many rainbow blocks, waiting blocks above; now
// and then a game board that is not at rest (only its drag ranges worked out), so gravity has
// real falling to do besides the moved block.
std::pair<Board, Board> GeneratedPosition(std::mt19937& random) {
    const auto draw = [&random](int32_t below) {
        return static_cast<int32_t>(random() % static_cast<uint32_t>(below));
    };
    const int32_t rainbowPercent = 10 + draw(40);
    const int32_t gapPercent = 6 + draw(20);
    const int32_t packedRows = 1 + draw(5);
    Grid grid;
    std::vector<BlockPtr> blocks;
    for (int32_t row = 0; row < packedRows; ++row) {
        for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
            const SquareCoordinate at(row, column);
            if (draw(100) < gapPercent) {
                continue;
            }
            const auto type = static_cast<BlockType>(draw(9));
            // Only the corner-less shape may start on an occupied square: its corner is empty.
            if ((type != BlockType::Three_Square_L_3 && grid.IsOccupied(at)) ||
                !Fits(type, at, grid, BoardDefinition::ThresholdRow)) {
                continue;
            }
            const int32_t color = draw(100) < rainbowPercent ? Rainbow : draw(5);
            Occupy(type, at, grid);
            blocks.push_back(MakeBlock(type, color, at));
        }
    }
    const BlockSolver solver;
    Board gameBoard;
    if (draw(10) == 0) {
        gameBoard = Board(std::move(blocks));
        for (const BlockPtr& block : gameBoard.GetBlocks()) {
            block->Landed(gameBoard);
        }
    } else {
        gameBoard = solver.MoveBlocksDown(blocks);
        // A turn starts after the chain, so most boards have no full row; a few keep theirs.
        while (gameBoard.HasAComboInGame() && draw(8) != 0) {
            const ComboPreSolver pre = solver.PreSolveCombos(gameBoard);
            const ComboSolver solved = solver.SolveCombos(pre);
            std::vector<BlockPtr> rest = BoardUtils::GetBlocks({&solved.returnedBoard});
            gameBoard = solver.MoveBlocksDown(rest);
        }
    }

    // Waiting blocks on rows 12 and 13, or on row 13 alone while the game board reaches row 12.
    Grid waitingGrid;
    for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
        for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
            if (gameBoard.GetSquareStatuses().IsOccupied({row, column})) {
                waitingGrid.Occupy({row, column});
            }
        }
    }
    const int32_t lowestRow =
        gameBoard.IsAtThreshold() ? BoardDefinition::TopRow : BoardDefinition::ThresholdRow;
    std::vector<BlockPtr> waiting;
    const int32_t wanted = draw(5);
    for (int32_t attempt = 0; attempt < 20 && static_cast<int32_t>(waiting.size()) < wanted; ++attempt) {
        const auto type = static_cast<BlockType>(draw(9));
        const SquareCoordinate at(lowestRow + draw(BoardDefinition::Height - lowestRow), draw(8));
        if (!Fits(type, at, waitingGrid, BoardDefinition::Height) || waitingGrid.IsOccupied(at)) {
            continue;
        }
        Occupy(type, at, waitingGrid);
        waiting.push_back(MakeBlock(type, draw(100) < rainbowPercent ? Rainbow : draw(5), at));
    }
    return {gameBoard, Board(std::move(waiting))};
}

// Every move of every block of the picture, both ways.
void ExpectSameOutcomes(const Board& gameBoard, const Board& spawningBoard, const std::string& name) {
    const AIInput literal(AIInput::Search::Literal);
    FastMoveEvaluator fast;
    ASSERT_TRUE(fast.Load(gameBoard, spawningBoard)) << name;
    int32_t clearingMoves = 0;
    for (size_t index = 0; index < gameBoard.GetBlocks().size(); ++index) {
        const BlockPtr& block = gameBoard.GetBlocks()[index];
        for (const SquareCoordinate& to : block->HorizontalDraggableCoordinates()) {
            const int32_t offset = to.x - block->worldCoordinate.x;
            const AIInput::ChainResult expected =
                literal.EvaluateMove(gameBoard, spawningBoard, block, offset);
            const std::optional<FastMoveEvaluator::Outcome> found = fast.Evaluate(index, offset);
            ASSERT_TRUE(found.has_value()) << name;
            EXPECT_EQ(found->clearRows, expected.clearRows)
                << name << ": block " << index << " by " << offset;
            EXPECT_EQ(found->explodedBlocksCount, expected.explodedBlocksCount)
                << name << ": block " << index << " by " << offset;
            clearingMoves += expected.clearRows != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(clearingMoves, 0) << name << ": the case must clear rows to tell anything";
}

// Gravity's one tie that changes where blocks land: a block standing under another's overhang
// on the same bottom row must come to rest first. The waiting square completes row 1 (or 0)
// only if the block under the overhang stays where it is.
TEST(AIInputSearches, ABlockUnderAnOverhangOfItsOwnRowRestsFirst) {
    struct Case {
        std::string name;
        std::string picture;
        int32_t waitingColumn;
    };
    const std::vector<Case> cases = {
        {"under the overhang of a Three_Square_L_2", R"(
            E.......
            AA......
            ABCCCDD.
            FFFGGGHH
        )",
         7},
        {"in the corner of a Three_Square_L_3", R"(
            E.......
            AA......
            BACCCDD.
            FFFGGGHH
        )",
         7},
        {"on row 0", R"(
            E.......
            AA......
            ABCCCDD.
        )",
         7},
    };
    for (const Case& c : cases) {
        const Board board = BoardFromText(c.picture);
        for (const BlockPtr& block : board.GetBlocks()) {
            block->Landed(board);
        }
        std::string top(8, '.');
        top[static_cast<size_t>(c.waitingColumn)] = 'W';
        std::string waiting = top + "\n";
        for (int32_t row = 0; row < BoardDefinition::TopRow; ++row) {
            waiting += "........\n";
        }
        ExpectSameOutcomes(board, BoardFromText(waiting), c.name);
    }
}

// A position the fast evaluator does not take is played literally, so the answers still agree.
TEST(AIInputSearches, APositionTheEvaluatorDoesNotTakeIsPlayedLiterally) {
    const Board board = BoardFromText(R"(
        .D.....E
        AAA.BBBC
    )");
    for (const BlockPtr& block : board.GetBlocks()) {
        block->Landed(board);
    }
    // A waiting block that shares D's ID.
    const BlockPtr d = board.GetBlocks()[3];
    const Board waiting({BlockFactory::GetBlock(d->ID, d->blockColorAndType, {13, 4}, {13, 4})});
    ASSERT_FALSE(FastMoveEvaluator().Load(board, waiting));
    const std::vector<Candidate> literal =
        Describe(AIInput(AIInput::Search::Literal).EvaluateMoves(board, waiting));
    EXPECT_FALSE(literal.empty());
    EXPECT_EQ(Describe(AIInput(AIInput::Search::Fast).EvaluateMoves(board, waiting)), literal);
}

TEST(AIInputSearches, TheFastSearchIsTheDefault) {
    EXPECT_EQ(AIInput().GetSearch(), AIInput::Search::Fast);
    AIInput advisor;
    advisor.SetSearch(AIInput::Search::Literal);
    EXPECT_EQ(advisor.GetSearch(), AIInput::Search::Literal);
}

void ExpectSelfPlayCoverage(const Coverage& coverage) {
    EXPECT_GT(coverage.candidates, coverage.positions / 4);
    EXPECT_GT(coverage.chains, 0u);
    EXPECT_GT(coverage.withWaiting, coverage.positions / 2);
}

// Positions of whole games, up to the biggest boards.
TEST(AIInputSearches, SameCandidatesOnSelfPlayPositionsOfWholeGames) {
    Coverage coverage;
    for (const SelfPlayPosition& position : SelfPlayPositions(11u, 200)) {
        ExpectSameCandidates(position.gameBoard, position.spawningBoard, coverage);
        ASSERT_FALSE(HasFatalFailure());
    }
    ExpectSelfPlayCoverage(coverage);
}

// Games of a few turns: many openings, whose small boards keep the literal search affordable.
TEST(AIInputSearches, SameCandidatesOnSelfPlayPositionsOfShortGames) {
    Coverage coverage;
    for (const SelfPlayPosition& position : SelfPlayPositions(12u, 500, 6)) {
        ExpectSameCandidates(position.gameBoard, position.spawningBoard, coverage);
        ASSERT_FALSE(HasFatalFailure());
    }
    ExpectSelfPlayCoverage(coverage);
}

// Shards of 1900 positions each, so the runner can spread them over its cores.
class AIInputSearchesGenerated : public testing::TestWithParam<uint32_t> {};

TEST_P(AIInputSearchesGenerated, SameCandidatesOnPositionsRichInRainbowsCutsAndWaitingBlocks) {
    std::mt19937 random(20260611u + GetParam());
    Coverage coverage;
    for (int32_t i = 0; i < 1900; ++i) {
        const auto [gameBoard, spawningBoard] = GeneratedPosition(random);
        ExpectSameCandidates(gameBoard, spawningBoard, coverage);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_GT(coverage.candidates, coverage.positions / 3);
    EXPECT_GT(coverage.chains, coverage.positions / 50);
    EXPECT_GT(coverage.rainbowSpreads, coverage.positions / 50);
    EXPECT_GT(coverage.withWaiting, coverage.positions / 2);
}

INSTANTIATE_TEST_SUITE_P(Shards, AIInputSearchesGenerated, testing::Values(0u, 1u, 2u, 3u, 4u));

// The pick itself: with one generator state both searches advise the same block and offset.
TEST(AIInputSearches, SameAdviceForTheSameGeneratorState) {
    const std::vector<SelfPlayPosition> positions = SelfPlayPositions(31u, 100);
    size_t advised = 0;
    for (const SelfPlayPosition& position : positions) {
        std::vector<std::pair<int32_t, int32_t>> advice;
        for (const AIInput::Search search : {AIInput::Search::Literal, AIInput::Search::Fast}) {
            engine::GeneratorSource source(99u);
            engine::Random::ScopedSource scope(engine::Random::Advisor(), source);
            AIInput advisor(search);
            const BlockPtr block = advisor.GetDraggedBlock(position.gameBoard, position.spawningBoard);
            advice.emplace_back(block ? block->ID : -1, block ? block->DraggingSquaresCount() : 0);
        }
        ASSERT_EQ(advice[0], advice[1]) << BoardToText(position.gameBoard);
        advised += advice[0].first >= 0 ? 1 : 0;
    }
    EXPECT_GT(advised, positions.size() / 4);
}

} // namespace

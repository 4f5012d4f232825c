// The move advisor: what its search finds, how it ranks, and a check against an independent enumeration.
#include "flow/AIInput.h"

#include "board/BoardUtils.h"
#include "random/Random.h"

#include "support/BoardText.h"
#include "support/SelfPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Pictures carry no drag ranges; a board at rest gets them as it would after a fall.
Board AtRest(std::string_view picture, const std::map<char, int32_t>& legend = {}) {
    Board board = BoardFromText(picture, legend);
    for (const BlockPtr& block : board.GetBlocks()) {
        block->Landed(board);
    }
    return board;
}

// A board whose only block is a one-square on row 13 at the column.
Board WaitingOneSquare(int32_t column) {
    std::string top(8, '.');
    top[static_cast<size_t>(column)] = 'A';
    std::string picture = top + "\n";
    for (int row = 0; row < 13; ++row) {
        picture += "........\n";
    }
    return BoardFromText(picture);
}

using Candidate = std::tuple<int32_t, int32_t, int32_t, int32_t>; // block ID, offset, rows, exploded

std::vector<Candidate> Describe(const std::vector<AIComboChecker>& candidates) {
    std::vector<Candidate> described;
    for (const AIComboChecker& candidate : candidates) {
        described.emplace_back(candidate.draggedBlock->ID, candidate.draggingSquaresCount,
                               candidate.clearRows, candidate.explodedBlocksCount);
    }
    return described;
}

// The same question answered without the advisor's code: every offset of every block whose path
// along its row is free of the other blocks, played out with an explicit destination.
std::vector<Candidate> BruteForce(const Board& gameBoard, const Board& spawningBoard) {
    const BlockSolver solver;
    std::vector<Candidate> found;
    for (const BlockPtr& block : gameBoard.GetBlocks()) {
        bool others[BoardDefinition::Height][BoardDefinition::Width] = {};
        for (const BlockPtr& other : gameBoard.GetBlocks()) {
            if (other->ID == block->ID) {
                continue;
            }
            for (const SquareCoordinate& cell : other->WorldCoordinates()) {
                others[cell.y][cell.x] = true;
            }
        }
        const auto fits = [&](int32_t dx) {
            for (const SquareCoordinate& cell : block->WorldCoordinates()) {
                const int32_t x = cell.x + dx;
                if (x < 0 || x >= BoardDefinition::Width || others[cell.y][x]) {
                    return false;
                }
            }
            return true;
        };
        for (const int32_t direction : {-1, 1}) {
            for (int32_t offset = direction; offset >= -7 && offset <= 7 && fits(offset);
                 offset += direction) {
                const Board moved =
                    solver.MoveABlock(gameBoard, block, block->worldCoordinate + SquareCoordinate(0, offset));
                std::vector<BlockPtr> falling = moved.GetBlocks();
                falling.insert(falling.end(), spawningBoard.GetBlocks().begin(),
                               spawningBoard.GetBlocks().end());
                Board landed = solver.MoveBlocksDown(falling);
                int32_t rows = 0;
                int32_t exploded = 0;
                for (;;) {
                    int32_t full = 0;
                    for (int32_t y = 0; y < BoardDefinition::Height; ++y) {
                        full += landed.GetSquareStatuses().IsRowFull(y) ? 1 : 0;
                    }
                    if (full == 0) {
                        break;
                    }
                    rows += full;
                    const ComboPreSolver pre = solver.PreSolveCombos(landed);
                    const ComboSolver solved = solver.SolveCombos(pre);
                    exploded += static_cast<int32_t>(solved.explodedBlocks.size());
                    std::vector<BlockPtr> rest = solved.returnedBoard.GetBlocks();
                    landed = solver.MoveBlocksDown(rest);
                }
                if (rows > 0) {
                    found.emplace_back(block->ID, offset, rows, exploded);
                }
            }
        }
    }
    return found;
}

} // namespace

TEST(AIInput, IsTheAdvisor) { EXPECT_TRUE(AIInput().IsAIInput()); }

TEST(AIInput, NoMoveOnAnEmptyBoardOrWhenNothingClears) {
    AIInput advisor;
    EXPECT_EQ(advisor.GetDraggedBlock(Board(), Board()), nullptr);
    const Board board = AtRest(R"(
        D.......
        AAA..BBB
    )");
    EXPECT_TRUE(advisor.EvaluateMoves(board, Board()).empty()) << BoardToText(board);
    EXPECT_EQ(advisor.GetDraggedBlock(board, Board()), nullptr);
}

TEST(AIInput, TheWaitingBlocksFallInWithTheMove) {
    // D to column 3 leaves column 4 open; only the waiting one-square above column 4 fills it.
    const Board board = AtRest(R"(
        .D......
        AAA..BBB
    )");
    const Board waiting = WaitingOneSquare(4);
    const BlockPtr d = board.GetBlocks().at(2);
    ASSERT_EQ(d->worldCoordinate, SquareCoordinate(1, 1));
    EXPECT_TRUE(AIInput().EvaluateMoves(board, Board()).empty());
    const AIInput advisor;
    // A, B, D and the waiting block go.
    EXPECT_EQ(Describe(advisor.EvaluateMoves(board, waiting)), (std::vector<Candidate>{{d->ID, 2, 1, 4}}));
}

TEST(AIInput, CountsEveryRowAndBlockOfTheChain) {
    // V into column 3 fills rows 0 and 1 at once; C one to the right lets V drop into row 1 and
    // completes it, cutting V, whose top square stays.
    const Board board = AtRest(R"(
        V.......
        V.......
        CCC.DDDE
        FFF.GGGH
    )");
    const auto& blocks = board.GetBlocks();
    const BlockPtr c = blocks[0];
    const BlockPtr v = blocks.back();
    const AIInput advisor;
    const AIInput::ChainResult both = advisor.EvaluateMove(board, Board(), v, 3);
    EXPECT_EQ(both.clearRows, 2);
    EXPECT_EQ(both.explodedBlocksCount, 7);
    const AIInput::ChainResult one = advisor.EvaluateMove(board, Board(), c, 1);
    EXPECT_EQ(one.clearRows, 1);
    EXPECT_EQ(one.explodedBlocksCount, 4); // C, D, E and the cut V

    AIInput chooser;
    const BlockPtr advice = chooser.GetDraggedBlock(board, Board());
    ASSERT_NE(advice, nullptr);
    EXPECT_EQ(advice->ID, v->ID);
    EXPECT_EQ(advice->DraggingSquaresCount(), 3);
}

TEST(AIInput, TheAdviceIsACopy) {
    const Board board = AtRest(R"(
        V.......
        V.......
        CCC.DDDE
        FFF.GGGH
    )");
    const BlockPtr live = board.GetBlocks().back();
    AIInput advisor;
    const BlockPtr advice = advisor.GetDraggedBlock(board, Board());
    ASSERT_NE(advice, nullptr);
    EXPECT_NE(advice.get(), live.get());
    EXPECT_EQ(advice->ID, live->ID);
    EXPECT_EQ(advice->worldCoordinate, live->worldCoordinate);
    EXPECT_EQ(advice->blockColorAndType, live->blockColorAndType);
    advice->SetDraggingSquaresCount(-5);
    EXPECT_NE(live->DraggingSquaresCount(), -5);
}

TEST(AIInput, ABlockThatCannotMoveOffersNothing) {
    // A is boxed in by B; D is the only block whose move clears row 0.
    const Board board = AtRest(R"(
        D.......
        ABBB.CCC
    )");
    const BlockPtr a = board.GetBlocks().at(0);
    ASSERT_TRUE(a->HorizontalDraggableCoordinates().empty());
    const AIInput advisor;
    for (const AIComboChecker& candidate : advisor.EvaluateMoves(board, Board())) {
        EXPECT_NE(candidate.draggedBlock->ID, a->ID);
    }
    EXPECT_EQ(Describe(advisor.EvaluateMoves(board, Board())),
              (std::vector<Candidate>{{board.GetBlocks().at(3)->ID, 4, 1, 4}}));
}

TEST(AIInput, RanksByRowsThenExplodedBlocksThenTheLowestBlock) {
    const Board board = AtRest(R"(
        E.......
        D.......
        C.......
        B.......
        A.......
    )");
    const auto& b = board.GetBlocks(); // A on row 0 ... E on row 4
    struct Case {
        std::string name;
        std::vector<AIComboChecker> candidates;
        std::vector<int32_t> expectedOffsets; // of the survivors, in search order
    };
    const std::vector<Case> cases = {
        {"more rows beat more blocks", {{b[0], 1, 1, 9}, {b[0], 2, 2, 3}}, {2}},
        // One move clears two rows in one step, another one row and then one more: a tie on
        // rows that the exploded blocks break.
        {"a tie on rows goes to more blocks", {{b[1], 1, 2, 7}, {b[1], 2, 2, 8}}, {2}},
        {"equal moves of blocks on rows 0 and 3: row 0", {{b[3], 1, 1, 4}, {b[0], 2, 1, 4}}, {2}},
        {"ties that survive are all kept", {{b[0], 1, 1, 4}, {b[2], 3, 1, 4}, {b[0], -1, 1, 4}}, {1, -1}},
        {"no candidates", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> offsets;
        for (const AIComboChecker& kept : AIInput::BestCandidates(c.candidates)) {
            offsets.push_back(kept.draggingSquaresCount);
        }
        EXPECT_EQ(offsets, c.expectedOffsets) << c.name;
    }
}

TEST(AIInput, PicksAmongTheTiesWithOneDraw) {
    // D two to the right and E four to the left both close row 0, both from row 1.
    const Board board = AtRest(R"(
        .D.....E
        AAA.BBBC
    )");
    const BlockPtr d = board.GetBlocks().at(3);
    const BlockPtr e = board.GetBlocks().at(4);
    const AIInput advisor;
    ASSERT_EQ(Describe(AIInput::BestCandidates(advisor.EvaluateMoves(board, Board()))),
              (std::vector<Candidate>{{d->ID, 2, 1, 4}, {e->ID, -4, 1, 4}}));

    for (const auto& [drawn, expected, offset] : {std::tuple{0, d, 2}, std::tuple{1, e, -4}}) {
        engine::ScriptedSource source({drawn});
        engine::Random::ScopedSource scope(engine::Random::Advisor(), source);
        AIInput chooser;
        const BlockPtr advice = chooser.GetDraggedBlock(board, Board());
        ASSERT_NE(advice, nullptr);
        EXPECT_EQ(advice->ID, expected->ID);
        EXPECT_EQ(advice->DraggingSquaresCount(), offset);
        EXPECT_EQ(source.IntDraws(), (std::vector<engine::ScriptedSource::IntDraw>{{0, 2, drawn}}));
    }
}

TEST(AIInput, FindsExactlyWhatAnIndependentEnumerationFinds) {
    const std::vector<SelfPlayPosition> positions = SelfPlayPositions(20261224u, 400);
    const AIInput advisor;
    size_t withCandidates = 0;
    size_t withChains = 0;
    for (const SelfPlayPosition& position : positions) {
        const std::vector<Candidate> expected = BruteForce(position.gameBoard, position.spawningBoard);
        const std::vector<AIComboChecker> found =
            advisor.EvaluateMoves(position.gameBoard, position.spawningBoard);
        ASSERT_EQ(Describe(found), expected) << BoardToText(position.gameBoard) << "waiting:\n"
                                             << BoardToText(position.spawningBoard);
        withCandidates += expected.empty() ? 0 : 1;
        for (const Candidate& candidate : expected) {
            if (std::get<2>(candidate) > 1) {
                ++withChains;
                break;
            }
        }
    }
    // The positions must exercise the search, not only its empty answer.
    EXPECT_GT(withCandidates, positions.size() / 10);
    EXPECT_GT(withChains, 0u);
}

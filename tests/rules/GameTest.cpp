// The rules of a game without the engine: a table of turns (board in, move, rows and points of
// every chain step, level-ups, warning and full board, board out), the deals, the board that
// empties, the continuation after a video and the order the blocks that stay fall in.
//
// [SECTION] helpers
// [SECTION] turns
// [SECTION] deals
// [SECTION] the continuation
#include "rules/Game.h"

#include "board/BoardUtils.h"
#include "generation/BlockTypeConcrete.h"
#include "random/Random.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using rules::ChainStep;
using rules::ContinueResult;
using rules::Game;
using rules::GameSetup;
using rules::MoveResult;

// [SECTION] helpers
namespace {

// The occupied squares of a board, '#' each, 14 rows top row first: boards of the same squares
// read alike whatever their blocks' order.
std::string Squares(const Board& board) {
    std::string text;
    for (int32_t row = BoardDefinition::Height - 1; row >= 0; --row) {
        for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
            text += board.GetSquareStatuses().IsOccupied(SquareCoordinate(row, column)) ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

std::string Squares(const std::string& picture) { return Squares(BoardFromText(picture)); }

// A board whose only block is a one-square on row 13 at the column.
std::string WaitingOneSquare(int32_t column) {
    std::string picture(8, '.');
    picture[static_cast<size_t>(column)] = 'W';
    for (int row = 0; row < 13; ++row) {
        picture += "\n........";
    }
    return picture;
}

// The game board's block whose own square is `at`.
BlockPtr BlockAt(const Game& game, SquareCoordinate at) {
    for (const BlockPtr& block : game.State().gameBoard.GetBlocks()) {
        if (block->worldCoordinate == at) {
            return block;
        }
    }
    ADD_FAILURE() << "no block at (" << at.y << ", " << at.x << ")\n" << BoardToText(game.State().gameBoard);
    return nullptr;
}

std::vector<int32_t> IdsOf(const std::vector<BlockPtr>& blocks) {
    std::vector<int32_t> ids;
    for (const BlockPtr& block : blocks) {
        ids.push_back(block->ID);
    }
    return ids;
}

// X one to the left lands in the gap of row 0 and clears it; D falls into row 0 after.
constexpr const char* OneRow = R"(
    D......X
    AAABBB.C
)";

// Row 7 closes with X; each clear lets one of the one-squares on row 8 drop two rows into the
// gap of the row below, which closes that row in turn, down to row 1: row 0 alone is left.
constexpr const char* SevenSteps = R"(
    abcdef.X
    AAABBB.C
    DDDEE.FF
    GG.HHHII
    JJKK.LLL
    M.NNNOOO
    PPP.QQQR
    .SSSTTUU
    VV.WWWYY
)";

// V one to the right drops into column 7 and the waiting W lands on it: four rows at once.
constexpr const char* FourRows = R"(
    ......V.
    ......V.
    AABBCCG.
    AABBCCG.
    DDEEFFH.
    DDEEFFH.
)";
constexpr const char* WaitingVertical = R"(
    .......W
    .......W
    ........
    ........
    ........
    ........
    ........
    ........
    ........
    ........
    ........
    ........
    ........
    ........
)";

// Column 0 stands up to row 9; a one-square waiting above it lands on row 10.
constexpr const char* UpToRowNine = R"(
    E.......
    E.......
    D.......
    D.......
    C.......
    C.......
    B.......
    B.......
    A.......
    A......Y
)";

// Column 0 stands up to row 11, and X closes row 0: the clear lowers it to row 10.
constexpr const char* UpToRowEleven = R"(
    K.......
    K.......
    J.......
    J.......
    I.......
    I.......
    H.......
    H.......
    G.......
    G.......
    F......X
    FBBBCC.D
)";

// Column 0 stands up to row 12; a one-square waiting above it lands on row 13.
constexpr const char* UpToRowTwelve = R"(
    G.......
    F.......
    F.......
    E.......
    E.......
    D.......
    D.......
    C.......
    C.......
    B.......
    B.......
    A.......
    A......Y
)";

} // namespace

// [SECTION] turns
TEST(Game, ATurnIsItsFallItsChainStepByStepAndHowItEnds) {
    struct Case {
        std::string name;
        std::string first;
        std::map<char, int32_t> legend;
        std::string waiting;
        int32_t level = 1;
        SquareCoordinate moved;
        int32_t columns = 0;
        // Per chain step.
        std::vector<int32_t> rows;
        std::vector<bool> rainbows;
        std::vector<int64_t> points;
        std::vector<bool> levelUps;
        bool warning = false;
        bool gameOver = false;
        int32_t levelAfter = 1;
        std::string after; // the game board at the end of the turn
    };
    const std::vector<Case> cases = {
        {"one row", OneRow, {}, "", 1, {1, 7}, -1, {1}, {false}, {20}, {false}, false, false, 1, "D......."},
        {"a rainbow in the row takes its neighbours",
         OneRow,
         {{'A', Rainbow}},
         "",
         1,
         {1, 7},
         -1,
         {1},
         {true},
         {20},
         {false},
         false,
         false,
         1,
         "........"},
        {"a higher level scores more",
         OneRow,
         {},
         "",
         5,
         {1, 7},
         -1,
         {1},
         {false},
         {60},
         {false},
         false,
         false,
         5,
         "D......."},
        // Each step scores (10 + 10 x level) x its number, six at most; the fourth and the sixth
        // level up, and the next steps score at the new level.
        {"seven steps",
         SevenSteps,
         {},
         "",
         1,
         {8, 7},
         -1,
         {1, 1, 1, 1, 1, 1, 1},
         {false, false, false, false, false, false, false},
         {20, 40, 60, 80, 150, 180, 240},
         {false, false, false, true, false, true, false},
         false,
         false,
         3,
         "VV.WWWYY"},
        // 600 in one wave: one level-up, however far the leftover goes.
        {"four rows at once",
         FourRows,
         {},
         WaitingVertical,
         1,
         {4, 6},
         1,
         {4},
         {false},
         {600},
         {true},
         false,
         false,
         2,
         "........"},
        {"no clear, row 10 reached",
         UpToRowNine,
         {},
         WaitingOneSquare(0),
         1,
         {0, 7},
         -1,
         {},
         {},
         {},
         {},
         true,
         false,
         1,
         R"(
            W.......
            E.......
            E.......
            D.......
            D.......
            C.......
            C.......
            B.......
            B.......
            A.......
            A.....Y.
        )"},
        {"a clear never warns, even with row 10 still taken",
         UpToRowEleven,
         {},
         "",
         1,
         {1, 7},
         -1,
         {1},
         {false},
         {20},
         {false},
         false,
         false,
         1,
         R"(
            K.......
            K.......
            J.......
            J.......
            I.......
            I.......
            H.......
            H.......
            G.......
            G.......
            F.......
        )"},
        {"no clear, row 13 reached",
         UpToRowTwelve,
         {},
         WaitingOneSquare(0),
         1,
         {0, 7},
         -1,
         {},
         {},
         {},
         {},
         true,
         true,
         1,
         R"(
            W.......
            G.......
            F.......
            F.......
            E.......
            E.......
            D.......
            D.......
            C.......
            C.......
            B.......
            B.......
            A.......
            A.....Y.
        )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(GameSetup{c.level, {}});
        (void)game.Open(BoardFromText(c.first, c.legend),
                        c.waiting.empty() ? Board() : BoardFromText(c.waiting));
        const BlockPtr moved = BlockAt(game, c.moved);
        ASSERT_NE(moved, nullptr);
        ASSERT_TRUE(game.IsLegalMove(*moved, c.columns));
        const MoveResult result = game.Move(*moved, c.columns);

        std::vector<int32_t> rows;
        std::vector<bool> rainbows;
        std::vector<int64_t> points;
        std::vector<bool> levelUps;
        int64_t total = 0;
        for (const ChainStep& step : result.chain) {
            rows.push_back(step.clearRows);
            rainbows.push_back(step.preSolver.hasRainbowCombo);
            points.push_back(step.points);
            levelUps.push_back(step.levelUp);
            EXPECT_EQ(step.exp, step.points) << "a wave's experience is its points";
            EXPECT_EQ(step.combosCount, std::min(step.step, 6));
            total += step.points;
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(rainbows, c.rainbows);
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(levelUps, c.levelUps);
        EXPECT_EQ(result.warning, c.warning);
        EXPECT_EQ(result.gameOver, c.gameOver);
        EXPECT_EQ(game.IsWaitingForContinuation(), c.gameOver);
        EXPECT_EQ(game.State().score, total);
        EXPECT_EQ(game.State().level, c.levelAfter);
        EXPECT_EQ(game.State().combosCount, static_cast<int32_t>(c.rows.size()));
        EXPECT_EQ(game.State().turn, 1);
        EXPECT_EQ(Squares(game.State().gameBoard), Squares(c.after)) << BoardToText(game.State().gameBoard);
        // The board the last step leaves is the game's board; the fall comes after the move.
        if (!result.chain.empty()) {
            EXPECT_EQ(IdsOf(result.chain.back().fallenBoard.GetBlocks()),
                      IdsOf(game.State().gameBoard.GetBlocks()));
            EXPECT_TRUE(result.fallenBoard.HasAComboInGame());
        } else {
            EXPECT_EQ(IdsOf(result.fallenBoard.GetBlocks()), IdsOf(game.State().gameBoard.GetBlocks()));
        }
        EXPECT_EQ(result.movedBoard.GetBlocks().back()->ID, moved->ID) << "the moved block comes last";
        EXPECT_EQ(result.movedBoard.GetBlocks().back()->worldCoordinate,
                  c.moved + SquareCoordinate(0, c.columns));
    }
}

TEST(Game, TheLevelAndExperienceCarryFromOneMoveToTheNext) {
    Game game(GameSetup{1, {}});
    (void)game.Open(BoardFromText(SevenSteps), Board());
    (void)game.Move(*BlockAt(game, {8, 7}), -1);
    // 200 at the fourth step, then 150 + 180 reach the 300 of level 2 and leave 30 of level 3's 450.
    EXPECT_EQ(game.State().level, 3);
    EXPECT_EQ(game.State().levelProgress.LevelExp(), 30 + 240);
    EXPECT_EQ(game.State().levelProgress.NeededLevelExp(), 450);
    EXPECT_EQ(game.State().score, 770);
}

TEST(Game, OnlyThePlacesOfTheDragRangeAreLegalMoves) {
    Game game;
    (void)game.Open(BoardFromText(OneRow), Board());
    const BlockPtr x = BlockAt(game, {1, 7});
    const BlockPtr d = BlockAt(game, {1, 0});
    ASSERT_NE(x, nullptr);
    ASSERT_NE(d, nullptr);
    // X slides left along row 1 up to D's right; D slides right up to X's left.
    for (int32_t columns = -6; columns <= -1; ++columns) {
        EXPECT_TRUE(game.IsLegalMove(*x, columns)) << columns;
        EXPECT_TRUE(game.IsLegalMove(*d, -columns)) << columns;
    }
    EXPECT_FALSE(game.IsLegalMove(*x, -7)) << "D's square";
    EXPECT_FALSE(game.IsLegalMove(*x, 1)) << "off the board";
    EXPECT_FALSE(game.IsLegalMove(*x, 0)) << "no move";
    EXPECT_FALSE(game.IsLegalMove(*BlockAt(game, {0, 0}), 1)) << "B is in the way";
    const Board elsewhere = BoardFromText(OneRow);
    EXPECT_FALSE(game.IsLegalMove(*elsewhere.GetBlocks().front(), 1)) << "a block of another board";
}

// [SECTION] deals
TEST(Game, OpeningDealsTheFirstBlocksAtRestThenTheWaitingBlocks) {
    engine::GeneratorSource source(2024u);
    const engine::Random::ScopedSource scope(engine::Random::Deal(), source);
    Game game(GameSetup{1, {}});
    const Board first = game.Open();

    ASSERT_GE(first.GetBlocks().size(), 2u);
    ASSERT_LE(first.GetBlocks().size(), 3u);
    for (const BlockPtr& block : first.GetBlocks()) {
        EXPECT_LE(block->worldCoordinate.y, 1) << "the first blocks are dealt on rows 0 and 1";
    }
    EXPECT_EQ(game.State().gameBoard.GetBlocks().size(), first.GetBlocks().size());
    std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&first});
    EXPECT_EQ(BoardToText(game.State().gameBoard), BoardToText(BlockSolver().MoveBlocksDown(falling)));
    const std::vector<BlockPtr>& waiting = game.State().spawningBoard.GetBlocks();
    ASSERT_GE(waiting.size(), 2u);
    for (const BlockPtr& block : waiting) {
        EXPECT_GE(block->worldCoordinate.y, 12) << "waiting blocks stand on rows 12 and 13";
    }
    // Two sets: two colour draws and two shape draws.
    EXPECT_EQ(game.State().generator, (BlockTypeConcrete::Counters{2, 2}));
    std::vector<int32_t> arrival = IdsOf(first.GetBlocks());
    for (const int32_t id : IdsOf(waiting)) {
        arrival.push_back(id);
    }
    EXPECT_EQ(game.State().arrivalOrder, arrival);
}

TEST(Game, TheGameStateNotTheGeneratorsLeftoversDecidesTheDeal) {
    // A game set up at the final stage, one set before a rainbow.
    const GameSetup setup{1, {53, 3}};
    const auto open = [&setup](BlockTypeConcrete::Counters leftOver) {
        BlockTypeConcrete::SetCounters(leftOver);
        engine::GeneratorSource source(99u);
        const engine::Random::ScopedSource scope(engine::Random::Deal(), source);
        Game game(setup);
        const Board first = game.Open();
        return std::make_pair(BoardToText(first) + BoardToText(game.State().spawningBoard),
                              game.State().generator);
    };
    const auto [dealt, counters] = open({0, 0});
    EXPECT_EQ(open({12, 1}), std::make_pair(dealt, counters));
    EXPECT_EQ(counters, (BlockTypeConcrete::Counters{55, 0})) << "the second set had the rainbow";
    EXPECT_EQ(BlockTypeConcrete::GetCounters(), counters) << "the generator goes on from the game's counters";
    BlockTypeConcrete::Reset();
}

TEST(Game, AnEmptiedBoardTakesTheWaitingBlocksByThemselves) {
    engine::GeneratorSource source(7u);
    const engine::Random::ScopedSource scope(engine::Random::Deal(), source);
    Game game;
    (void)game.Open(BoardFromText(FourRows), BoardFromText(WaitingVertical));
    (void)game.Move(*BlockAt(game, {4, 6}), 1);
    ASSERT_TRUE(game.HasEmptyBoard());
    const Board waiting = game.DealWaitingBlocks();
    ASSERT_FALSE(waiting.GetBlocks().empty());

    const Board& dropped = game.DropWaitingBlocks();
    EXPECT_FALSE(game.HasEmptyBoard());
    std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&waiting});
    EXPECT_EQ(BoardToText(dropped), BoardToText(BlockSolver().MoveBlocksDown(falling)));
    EXPECT_EQ(IdsOf(game.State().spawningBoard.GetBlocks()), IdsOf(waiting.GetBlocks()))
        << "the waiting blocks stay there until the next deal";
    EXPECT_EQ(game.State().turn, 1) << "no move was made";
    BlockTypeConcrete::Reset();
}

// [SECTION] the continuation
TEST(Game, AContinuationDeletesTheBottomRowsAndItsClearsScoreNothing) {
    // Z one to the right changes nothing but lets the waiting one-square land on row 13. After
    // the video every block with its bottom row under row 7 goes; K, H, I and e then fall into
    // row 0 together and fill it.
    Game game;
    (void)game.Open(BoardFromText(R"(
        .......g
        .......f
        .......f
        .......e
        Z..HHIIe
        KKK.LMNd
        AAA.LMNd
        BBB.OOOc
        CCC.PPPc
        DDD.QQQb
        EEE.RRRb
        FFF.SSSa
        GGG.TTTa
    )"),
                    BoardFromText(WaitingOneSquare(7)));
    const MoveResult move = game.Move(*BlockAt(game, {8, 0}), 1);
    ASSERT_TRUE(move.gameOver);
    ASSERT_TRUE(game.IsWaitingForContinuation());
    const BlockPtr z = BlockAt(game, {8, 1});

    const ContinueResult continued = game.Continue();
    EXPECT_FALSE(game.IsWaitingForContinuation());
    EXPECT_EQ(game.State().continuedAtTurn, 1);
    EXPECT_EQ(continued.deletedBlocks.size(), 20u) << "A to G, L to T, a to d";
    for (const BlockPtr& block : continued.deletedBlocks) {
        EXPECT_LT(block->worldCoordinate.y, 7);
    }
    ASSERT_EQ(continued.chain.size(), 1u);
    EXPECT_EQ(continued.chain.front().clearRows, 1);
    EXPECT_EQ(continued.chain.front().points, 0);
    EXPECT_FALSE(continued.chain.front().levelUp);
    EXPECT_EQ(game.State().score, 0);
    EXPECT_EQ(game.State().combosCount, 1);
    // Z and e's top square on row 0, f on rows 1 and 2, g, and the one-square that filled the board.
    EXPECT_EQ(Squares(game.State().gameBoard), Squares(R"(
        .......W
        .......g
        .......f
        .......f
        .Z.....e
    )")) << BoardToText(game.State().gameBoard);
    EXPECT_EQ(BlockAt(game, {0, 1})->ID, z->ID);
    EXPECT_FALSE(game.State().gameBoard.HasAComboInGame());
    for (const BlockPtr& block : game.State().gameBoard.GetBlocks()) {
        EXPECT_NE(std::find(game.State().arrivalOrder.begin(), game.State().arrivalOrder.end(), block->ID),
                  game.State().arrivalOrder.end());
    }
    EXPECT_EQ(game.State().arrivalOrder.size(), game.State().gameBoard.GetBlocks().size());
}

TEST(Game, TheBlocksThatStayFallInTheOrderTheyCameIntoPlay) {
    // A one to the left still stands on row 8 and goes to the end of the board's list, behind B;
    // the waiting one-square fills column 0. After the video A, B and E stand on nothing at row
    // 8: the first of them to fall is the first that came into play, A, then B.
    Game game;
    (void)game.Open(BoardFromText(R"(
        C.......
        D.......
        D.......
        E.......
        E.A.B...
        FGH.I...
        FGH.I...
        JKL.M...
        JKL.M...
        NOP.Q...
        NOP.Q...
        RST.U...
        RST.U...
    )"),
                    BoardFromText(WaitingOneSquare(0)));
    const BlockPtr a = BlockAt(game, {8, 2});
    const BlockPtr b = BlockAt(game, {8, 4});
    ASSERT_TRUE(game.IsLegalMove(*a, -1));
    ASSERT_TRUE(game.Move(*a, -1).gameOver);
    const std::vector<int32_t> before = IdsOf(game.State().gameBoard.GetBlocks());
    ASSERT_LT(std::find(before.begin(), before.end(), b->ID), std::find(before.begin(), before.end(), a->ID))
        << "the board lists B before A";

    const ContinueResult continued = game.Continue();
    ASSERT_GE(continued.fallenBoard.GetBlocks().size(), 2u);
    EXPECT_EQ(continued.fallenBoard.GetBlocks()[0]->ID, a->ID);
    EXPECT_EQ(continued.fallenBoard.GetBlocks()[1]->ID, b->ID);
    EXPECT_TRUE(continued.chain.empty());
    EXPECT_EQ(Squares(continued.fallenBoard), Squares(R"(
        W.......
        C.......
        D.......
        D.......
        E.......
        EA..B...
    )"));
}

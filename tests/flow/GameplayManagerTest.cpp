// Whole turns of the turn loop in the minimal game scene, headless at 60 frames per second: the
// events it publishes, when it publishes them, and the sounds it plays.
//
// [SECTION] helpers
// [SECTION] a move and its combo chain
// [SECTION] a full board
// [SECTION] the wait for a move: suggestion and pause
// [SECTION] between turns: an emptied board, the continuation
// [SECTION] a whole game
// [SECTION] the warning
#include "audio/SoundManager.h"
#include "bus/EventManager.h"
#include "scenes/GameScene.h"

#include "board/types/BlockDefinition.h"
#include "random/Random.h"

#include "support/BoardText.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using gametest::BoardOnly;
using gametest::Frames;
using gametest::GameRun;
using gametest::Opening;

// [SECTION] helpers
namespace {

// A board whose only block is a one-square on row 13 at the column.
Board WaitingOneSquare(int32_t column) {
    std::string picture(8, '.');
    picture[static_cast<size_t>(column)] = 'A';
    picture += "\n";
    for (int row = 0; row < 13; ++row) {
        picture += "........\n";
    }
    return BoardFromText(picture);
}

// A copy of the first event of the type (the recorder's list grows while the game goes on);
// throws, failing the test, when there is none.
RecordedEvent First(const EventRecorder& recorder, GameEventType type) {
    const std::vector<RecordedEvent>& events = recorder.GetEvents();
    const auto found = std::find_if(events.begin(), events.end(),
                                    [&](const RecordedEvent& event) { return event.gameEvent == type; });
    if (found == events.end()) {
        throw std::logic_error("no " + std::string(GameEventTypeName(type)) + " in\n" + recorder.Describe());
    }
    return *found;
}

std::vector<std::string> ClipsStarted(GameRun& game) { return game.headless.GetAudio().StartedClips(); }

std::string NameOf(const SoundManager::Clip& clip) { return clip ? clip->name : "(none)"; }

// The frames from an accepted move to its first ClearRows: the frame after the move, the fall
// with its sound, then one combo step (solve, explosions, fall, sound).
int64_t MoveToFirstClearRows() {
    return 1 + Frames(BlockDefinition::MovingSpeedWaitBeforePlayingSound) +
           Frames(BlockDefinition::MovingSpeedWaitAfterPlayingSound) +
           Frames(BoardDefinition::BlocksExplodingWaitingTime) +
           Frames(BlockDefinition::MovingSpeedWaitBeforePlayingSound) +
           Frames(BlockDefinition::MovingSpeedWaitAfterPlayingSound);
}

// X one to the left lands in the gap of row 0 and clears it; D falls into row 0 after.
Opening OneRow(const std::map<char, int32_t>& legend = {}) {
    return {BoardFromText(R"(
        D......X
        AAABBB.C
    )",
                          legend),
            Board()};
}

} // namespace

// [SECTION] a move and its combo chain
TEST(GameplayManager, ADragThatClearsOneRow) {
    GameRun game(BoardOnly{OneRow()});
    const BlockPtr x = game.BlockAt({1, 7});
    game.recorder.Clear();
    game.DragView(x, -1);

    const RecordedEvent hide = First(game.recorder, GameEventType::HideWarningLayer);
    game.headless.StepUntil([&] { return game.recorder.Count(GameEventType::ClearRows) > 0; }, 600);
    const RecordedEvent clear = First(game.recorder, GameEventType::ClearRows);
    EXPECT_EQ(clear.Argument<int32_t>(0), 1);
    EXPECT_EQ(clear.Argument<int32_t>(1), 1);
    EXPECT_EQ(clear.frame - hide.frame, MoveToFirstClearRows()) << game.recorder.Describe();
    EXPECT_EQ(game.recorder.Count(GameEventType::ShowWarningLayer), 0u);

    // The next waiting blocks come 0.8 s after the chain's last ClearRows, not earlier.
    ASSERT_TRUE(game.Gameplay()->SpawningBoard().GetBlocks().empty());
    const int64_t clearFrame = engine::Time::frameCount();
    ASSERT_TRUE(
        game.headless.StepUntil([&] { return !game.Gameplay()->SpawningBoard().GetBlocks().empty(); }, 600));
    EXPECT_EQ(engine::Time::frameCount() - clearFrame, Frames(BoardDefinition::WaitForNextComboDelayTime));

    const SoundManager& sound = SoundManager::Instance();
    EXPECT_EQ(ClipsStarted(game),
              (std::vector<std::string>{NameOf(sound.moveABlockSFXClip), NameOf(sound.blocksFallSFXClip),
                                        NameOf(sound.blocksCombosSFXClips.at(0))}));
}

TEST(GameplayManager, ARainbowStepFlashesForItsWaitAndPlaysItsOwnClip) {
    GameRun game(BoardOnly{OneRow({{'A', Rainbow}})});
    game.recorder.Clear();
    game.DragView(game.BlockAt({1, 7}), -1);
    const RecordedEvent hide = First(game.recorder, GameEventType::HideWarningLayer);
    game.headless.StepUntil([&] { return game.recorder.Count(GameEventType::ClearRows) > 0; }, 600);
    const RecordedEvent clear = First(game.recorder, GameEventType::ClearRows);
    EXPECT_EQ(clear.Argument<int32_t>(1), 1);
    EXPECT_EQ(clear.frame - hide.frame,
              MoveToFirstClearRows() + Frames(BoardDefinition::BlocksFlashingWaitingTime));
    const SoundManager& sound = SoundManager::Instance();
    EXPECT_EQ(ClipsStarted(game),
              (std::vector<std::string>{NameOf(sound.moveABlockSFXClip), NameOf(sound.blocksFallSFXClip),
                                        NameOf(sound.blockHasRainbowComboSFXClip)}));
}

TEST(GameplayManager, ASevenStepChainCountsUpToSixAndStaysThere) {
    // Row 7 closes with X; each clear lets one of the one-squares on row 8 drop two rows into
    // the gap of the row below, which closes that row in turn, down to row 1.
    GameRun game(BoardOnly{Opening{BoardFromText(R"(
        abcdef.X
        AAABBB.C
        DDDEE.FF
        GG.HHHII
        JJKK.LLL
        M.NNNOOO
        PPP.QQQR
        .SSSTTUU
        VV.WWWYY
    )"),
                                   Board()}});
    game.recorder.Clear();
    game.DragView(game.BlockAt({8, 7}), -1);
    game.headless.StepUntil([&] { return game.recorder.Count(GameEventType::ClearRows) >= 7; }, 2000);
    game.headless.StepSeconds(2.0);

    const std::vector<RecordedEvent> clears = game.recorder.Of(GameEventType::ClearRows);
    std::vector<int32_t> rows;
    std::vector<int32_t> combos;
    for (const RecordedEvent& clear : clears) {
        rows.push_back(clear.Argument<int32_t>(0));
        combos.push_back(clear.Argument<int32_t>(1));
    }
    EXPECT_EQ(rows, std::vector<int32_t>(7, 1)) << game.recorder.Describe();
    EXPECT_EQ(combos, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 6}));
    // 0.8 s between steps, each step's own waits after it.
    for (size_t step = 1; step < clears.size(); ++step) {
        EXPECT_EQ(clears[step].frame - clears[step - 1].frame,
                  Frames(BoardDefinition::WaitForNextComboDelayTime) +
                      Frames(BoardDefinition::BlocksExplodingWaitingTime) +
                      Frames(BlockDefinition::MovingSpeedWaitBeforePlayingSound) +
                      Frames(BlockDefinition::MovingSpeedWaitAfterPlayingSound));
    }

    // The chain's clips go on step by step and stay on the last one.
    const SoundManager& sound = SoundManager::Instance();
    std::vector<std::string> expected = {NameOf(sound.moveABlockSFXClip), NameOf(sound.blocksFallSFXClip)};
    for (size_t step = 0; step < 7; ++step) {
        expected.push_back(
            NameOf(sound.blocksCombosSFXClips.at(std::min(step, sound.blocksCombosSFXClips.size() - 1))));
    }
    EXPECT_EQ(ClipsStarted(game), expected);
}

// [SECTION] a full board
TEST(GameplayManager, AFullBoardAsksToContinueHalfASecondLater) {
    // Column 0 stands up to row 12; the waiting one-square above it lands on row 13.
    GameRun game(BoardOnly{Opening{BoardFromText(R"(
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
    )"),
                                   WaitingOneSquare(0)}});
    game.recorder.Clear();
    game.DragView(game.BlockAt({0, 7}), -1);
    ASSERT_TRUE(game.headless.StepUntil(
        [&] { return game.recorder.Count(GameEventType::AskContinueToPlay) > 0; }, 600));
    game.headless.StepSeconds(2.0);

    const std::vector<RecordedEvent> hides = game.recorder.Of(GameEventType::HideWarningLayer);
    ASSERT_EQ(hides.size(), 2u) << game.recorder.Describe(); // the move, then the full board
    const RecordedEvent warning = First(game.recorder, GameEventType::ShowWarningLayer);
    const RecordedEvent ask = First(game.recorder, GameEventType::AskContinueToPlay);
    EXPECT_EQ(warning.frame, hides[1].frame);
    EXPECT_EQ(ask.frame - hides[1].frame, Frames(BoardDefinition::WaitForAskingContinueGameTime));
    EXPECT_EQ(hides[1].frame - hides[0].frame,
              1 + Frames(BlockDefinition::MovingSpeedWaitBeforePlayingSound) +
                  Frames(BlockDefinition::MovingSpeedWaitAfterPlayingSound));
    EXPECT_EQ(game.recorder.Count(GameEventType::AskContinueToPlay), 1u);
    EXPECT_EQ(game.recorder.Count(GameEventType::ClearRows), 0u);
    EXPECT_FALSE(game.Gameplay()->IsGameFlowRunning());
    EXPECT_TRUE(game.Gameplay()->SpawningBoard().GetBlocks().size() == 1u); // nothing new came in
}

// [SECTION] the wait for a move: suggestion and pause
TEST(GameplayManager, TheSuggestionComesAfterFiveIdleSecondsAndNeverWhileABlockIsHeld) {
    GameRun game(BoardOnly{OneRow()});
    ASSERT_NE(game.Gameplay()->DraggedAIBlock(), nullptr);
    const BlockPtr advised = game.Gameplay()->DraggedAIBlock();
    const double waitingSince = engine::Time::time();
    ASSERT_TRUE(game.headless.StepUntil(
        [&] { return game.recorder.Count(GameEventType::ShowBlockSuggestion) > 0; }, 400));
    const RecordedEvent shown = First(game.recorder, GameEventType::ShowBlockSuggestion);
    EXPECT_NEAR(shown.time - waitingSince, BoardDefinition::SuggestionTime, 1.5 / 60.0);
    EXPECT_EQ(shown.Argument<BlockPtr>(0)->ID, advised->ID);
    BlockGUI& slidingView = game.ViewOf(game.BlockAt(advised->worldCoordinate));
    EXPECT_TRUE(slidingView.HintArrowGraphic()->ActiveSelf());

    // A touch hides it; the sliding stops in the next frame.
    const BlockPtr d = game.BlockAt({1, 0});
    game.headless.PressAtWorld(game.PositionOf(d));
    game.headless.StepFrame();
    EXPECT_FALSE(slidingView.HintArrowGraphic()->ActiveSelf());

    // Held for 7 s: never shown again.
    game.recorder.Clear();
    game.headless.StepSeconds(7.0);
    EXPECT_EQ(game.recorder.Count(GameEventType::ShowBlockSuggestion), 0u);
    EXPECT_GE(game.recorder.Count(GameEventType::HideBlockSuggestion), 7u * 60u);

    // Let go where it was: no move, and the clock counts 5 s from there.
    game.headless.ReleaseAtWorld(game.PositionOf(d));
    const double releasedAt = engine::Time::time();
    ASSERT_TRUE(game.headless.StepUntil(
        [&] { return game.recorder.Count(GameEventType::ShowBlockSuggestion) > 0; }, 400));
    EXPECT_NEAR(First(game.recorder, GameEventType::ShowBlockSuggestion).time - releasedAt,
                BoardDefinition::SuggestionTime, 1.5 / 60.0);
    EXPECT_EQ(game.recorder.Count(GameEventType::HideWarningLayer), 0u);
}

TEST(GameplayManager, PausingStopsOnlyTheReadingOfInput) {
    GameRun game(BoardOnly{OneRow()});
    game.recorder.Clear();
    game.DragView(game.BlockAt({1, 7}), -1);
    GameScene::Current()->SetGameState(GameState::Paused);

    // The move resolves and the next blocks come in, paused or not.
    ASSERT_TRUE(
        game.headless.StepUntil([&] { return !game.Gameplay()->SpawningBoard().GetBlocks().empty(); }, 600));
    EXPECT_EQ(game.recorder.Count(GameEventType::ClearRows), 1u);
    game.headless.StepSeconds(0.5);
    ASSERT_TRUE(game.Gameplay()->IsWaitingForMove());

    // D fell into row 0; a drag while paused is not seen.
    const BlockPtr d = game.BlockAt({0, 0});
    game.DragView(d, 2);
    game.headless.StepSeconds(0.5);
    EXPECT_EQ(game.recorder.Count(GameEventType::HideWarningLayer), 1u);
    EXPECT_EQ(game.BlockAt({0, 0})->ID, d->ID);

    GameScene::Current()->SetGameState(GameState::Playing);
    game.DragView(game.BlockAt({0, 0}), 2);
    EXPECT_EQ(game.recorder.Count(GameEventType::HideWarningLayer), 2u) << game.recorder.Describe();
}

// [SECTION] between turns: an emptied board, the continuation
TEST(GameplayManager, AChainThatEmptiesTheBoardDropsTheNextBlocksByThemselves) {
    GameRun game(BoardOnly{Opening{BoardFromText(R"(
        .......X
        AAABBB.C
    )"),
                                   Board()}});
    game.DragView(game.BlockAt({1, 7}), -1);
    ASSERT_TRUE(
        game.headless.StepUntil([&] { return !game.Gameplay()->SpawningBoard().GetBlocks().empty(); }, 600));
    ASSERT_TRUE(game.Gameplay()->GameBoard().IsEmpty());
    const std::vector<BlockPtr> waiting = game.Gameplay()->SpawningBoard().GetBlocks();
    const int64_t broughtIn = engine::Time::frameCount();
    ASSERT_TRUE(game.headless.StepUntil([&] { return !game.Gameplay()->GameBoard().IsEmpty(); }, 600));
    EXPECT_EQ(engine::Time::frameCount() - broughtIn, Frames(BoardDefinition::AutoDropTopBlocksDelayTime));
    // The dropped blocks are the ones that waited; new ones wait above them for the next move.
    for (const BlockPtr& block : waiting) {
        EXPECT_NE(std::find(game.Gameplay()->GameBoard().GetBlocks().begin(),
                            game.Gameplay()->GameBoard().GetBlocks().end(), block),
                  game.Gameplay()->GameBoard().GetBlocks().end());
    }
    ASSERT_TRUE(game.headless.StepUntil([&] { return game.Gameplay()->IsWaitingForMove(); }, 120));
    EXPECT_FALSE(game.Gameplay()->SpawningBoard().GetBlocks().empty());
    EXPECT_NE(game.Gameplay()->SpawningBoard().GetBlocks().front(), waiting.front());
}

TEST(GameplayManager, AWatchedVideoClearsTheBottomRowsAndTheirCombosScoreNothing) {
    // Z one to the right changes nothing but lets the waiting one-square land on row 13. After
    // the video every block with its bottom row under row 7 goes; K, H, I and e then fall
    // into row 0 together and fill it.
    GameRun game(BoardOnly{Opening{BoardFromText(R"(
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
                                   WaitingOneSquare(7)}});
    game.DragView(game.BlockAt({8, 0}), 1);
    ASSERT_TRUE(game.headless.StepUntil(
        [&] { return game.recorder.Count(GameEventType::AskContinueToPlay) > 0; }, 600));
    const BlockPtr z = game.BlockAt({8, 1});
    game.headless.StepSeconds(1.0);
    game.headless.GetAudio().Clear();

    EventManager::Invoke(GameEventType::WatchedAds);
    ASSERT_TRUE(game.headless.StepUntil([&] { return game.Gameplay()->IsWaitingForMove(); }, 600));
    EXPECT_EQ(game.recorder.Count(GameEventType::ClearRows), 0u) << game.recorder.Describe();
    const SoundManager& sound = SoundManager::Instance();
    const std::vector<std::string> clips = ClipsStarted(game);
    EXPECT_NE(std::find(clips.begin(), clips.end(), NameOf(sound.blocksCombosSFXClips.at(0))), clips.end());
    // What is left after the combo: Z and e's top square on row 0, f on rows 1 and 2, g, the
    // one-square that filled the board, and new waiting blocks above.
    EXPECT_EQ(game.BlockAt({0, 1})->ID, z->ID);
    EXPECT_EQ(game.Gameplay()->GameBoard().GetBlocks().size(), 5u)
        << BoardToText(game.Gameplay()->GameBoard());
    EXPECT_FALSE(game.Gameplay()->GameBoard().HasAComboInGame());
    EXPECT_FALSE(game.Gameplay()->SpawningBoard().GetBlocks().empty());

    // The offer is used up: another notice changes nothing.
    const std::vector<BlockPtr> before = game.Gameplay()->GameBoard().GetBlocks();
    EventManager::Invoke(GameEventType::WatchedAds);
    game.headless.StepSeconds(2.0);
    EXPECT_EQ(game.Gameplay()->GameBoard().GetBlocks(), before);
    EXPECT_TRUE(game.Gameplay()->IsWaitingForMove());
}

TEST(GameplayManager, TheBlocksThatStayAfterAVideoFallInTheOrderTheyCameIntoPlay) {
    // A one to the left still stands on row 8 and goes to the end of the board's list, behind B;
    // the waiting one-square fills column 0. After the video A, B and E stand on nothing at row
    // 8: the first of them to fall is the first that came into play, A, then B.
    GameRun game(BoardOnly{Opening{BoardFromText(R"(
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
                                   WaitingOneSquare(0)}});
    const BlockPtr a = game.BlockAt({8, 2});
    const BlockPtr b = game.BlockAt({8, 4});
    game.DragView(a, -1);
    ASSERT_TRUE(game.headless.StepUntil(
        [&] { return game.recorder.Count(GameEventType::AskContinueToPlay) > 0; }, 600));
    const std::vector<BlockPtr>& full = game.Gameplay()->GameBoard().GetBlocks();
    ASSERT_LT(std::find(full.begin(), full.end(), b), std::find(full.begin(), full.end(), a))
        << "the board lists B before A";

    EventManager::Invoke(GameEventType::WatchedAds);
    ASSERT_TRUE(game.headless.StepUntil([&] { return game.Gameplay()->IsWaitingForMove(); }, 600));
    const std::vector<BlockPtr>& fallen = game.Gameplay()->GameBoard().GetBlocks();
    ASSERT_EQ(fallen.size(), 6u) << BoardToText(game.Gameplay()->GameBoard());
    EXPECT_EQ(fallen[0]->ID, a->ID);
    EXPECT_EQ(fallen[1]->ID, b->ID);
    EXPECT_EQ(fallen[0]->worldCoordinate, SquareCoordinate(0, 1));
    EXPECT_EQ(fallen[1]->worldCoordinate, SquareCoordinate(0, 4));
}

TEST(GameplayManager, AVideoNoticeDuringPlayIsIgnored) {
    GameRun game(BoardOnly{OneRow()});
    const std::vector<BlockPtr> before = game.Gameplay()->GameBoard().GetBlocks();
    EventManager::Invoke(GameEventType::WatchedAds);
    game.headless.StepSeconds(2.0);
    EXPECT_EQ(game.Gameplay()->GameBoard().GetBlocks(), before);
    EXPECT_TRUE(game.Gameplay()->IsWaitingForMove());
    game.DragView(game.BlockAt({1, 7}), -1);
    EXPECT_TRUE(
        game.headless.StepUntil([&] { return game.recorder.Count(GameEventType::ClearRows) == 1; }, 600));
}

// [SECTION] a whole game
TEST(GameplayManager, AGameOfScriptedDragsPlaysUntilTheBoardIsFullTwice) {
    // A run of its own: the game seed, and so the deal and the advisor's picks, are those of this
    // run's seed whatever ran before.
    engine::Random::InitState(20261224u);
    std::mt19937 choices(5u);
    GameRun game(BoardOnly{});
    int moves = 0;
    const auto asked = [&] { return game.recorder.Count(GameEventType::AskContinueToPlay); };
    // The first full board is continued as after a watched video; the second ends the game.
    for (int attempt = 0; attempt < 3000 && asked() < 2; ++attempt) {
        const size_t askedBefore = asked();
        ASSERT_TRUE(game.headless.StepUntil(
            [&] { return game.Gameplay()->IsWaitingForMove() || asked() > askedBefore; }, 60 * 20))
            << "the turn loop neither waits for a move nor ends\n"
            << BoardToText(game.Gameplay()->GameBoard());
        if (asked() > askedBefore) {
            if (asked() == 1) {
                EventManager::Publish<GameEventType::WatchedAds>();
            }
            continue;
        }
        // Half the time the advisor's move, else any legal one, so that the board fills up.
        BlockPtr block;
        int32_t columns = 0;
        if (const BlockPtr& advice = game.Gameplay()->DraggedAIBlock(); advice && choices() % 2 == 0) {
            block = game.BlockAt(advice->worldCoordinate);
            columns = advice->DraggingSquaresCount();
        } else {
            const std::vector<std::pair<BlockPtr, int32_t>> legal = LegalMoves(game.Gameplay()->GameBoard());
            ASSERT_FALSE(legal.empty()) << "no move left on a board that is not full\n"
                                        << BoardToText(game.Gameplay()->GameBoard());
            std::tie(block, columns) = legal[choices() % legal.size()];
        }
        const size_t before = game.recorder.Count(GameEventType::HideWarningLayer);
        game.DragView(block, columns);
        // A press on a square another block's box also covers may pick that block instead;
        // what matters here is that play goes on.
        moves += game.recorder.Count(GameEventType::HideWarningLayer) > before ? 1 : 0;
    }
    ASSERT_EQ(asked(), 2u) << BoardToText(game.Gameplay()->GameBoard());
    EXPECT_TRUE(game.Gameplay()->GameBoard().IsFull());
    EXPECT_FALSE(game.Gameplay()->IsGameFlowRunning());
    EXPECT_GT(moves, 20);
    EXPECT_GT(game.recorder.Count(GameEventType::ClearRows), 0u);
    std::printf("a scripted game: %d moves, %zu combo steps, %lld frames\n", moves,
                game.recorder.Count(GameEventType::ClearRows),
                static_cast<long long>(engine::Time::frameCount()));
}

// [SECTION] the warning
TEST(GameplayManager, TheWarningComesOnlyAfterAMoveWithoutClearsThatLeavesRowTenTaken) {
    struct Case {
        std::string name;
        Opening opening;
        SquareCoordinate moved;
        int32_t columns;
        size_t warnings;
        size_t clears;
    };
    // Column 0 stands up to row 9; the waiting one-square above it lands on row 10.
    const Board upToRowNine = BoardFromText(R"(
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
    )");
    // Column 0 stands up to row 11, and X closes row 0: the clear lowers it to row 10.
    const Board upToRowEleven = BoardFromText(R"(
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
    )");
    const std::vector<Case> cases = {
        {"no clear, row 10 reached", {upToRowNine, WaitingOneSquare(0)}, {0, 7}, -1, 1, 0},
        {"a clear with row 10 still taken", {upToRowEleven, Board()}, {1, 7}, -1, 0, 1},
    };
    for (const Case& c : cases) {
        GameRun game(BoardOnly{c.opening});
        game.recorder.Clear();
        game.DragView(game.BlockAt(c.moved), c.columns);
        game.headless.StepSeconds(3.0);
        ASSERT_TRUE(game.Gameplay()->IsWaitingForMove()) << c.name << "\n" << game.recorder.Describe();
        EXPECT_TRUE(game.Gameplay()->GameBoard().IsAtWarningState()) << c.name;
        EXPECT_EQ(game.recorder.Count(GameEventType::ShowWarningLayer), c.warnings) << c.name;
        EXPECT_EQ(game.recorder.Count(GameEventType::ClearRows), c.clears) << c.name;
        EXPECT_EQ(game.recorder.Count(GameEventType::AskContinueToPlay), 0u) << c.name;
        EXPECT_EQ(game.recorder.Count(GameEventType::HideWarningLayer), 1u) << c.name; // the move's only
    }
}

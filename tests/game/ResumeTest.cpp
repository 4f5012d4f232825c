// The game in play kept between runs: a run that ends in the middle of a move goes on, in the
// next run, from the start of that move with the same boards, score, deal and advice; the home
// screen offers Continue beside Play while a game is kept; Play and the end of a game drop it; a
// kept game that cannot be read is one line and a new game.
#include "support/GameFixture.h"

#include "scenes/GameInPlay.h"
#include "scoring/ScoreManager.h"

#include "engine/storage/MemorySettingsStore.h"
#include "records/RecordFile.h"
#include "rules/Advisor.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

#include <sstream>

using gametest::GameRun;

namespace {

// What a player sees of a turn, and what the turn goes on from.
struct TurnView {
    std::string board;
    std::string waiting;
    int64_t score = 0;
    int32_t level = 1;
    rules::GameRecord record;
    // The advisor's move of the turn: the block's corner and its columns; none without one.
    std::optional<std::pair<SquareCoordinate, int32_t>> advice;

    bool operator==(const TurnView&) const = default;
};

TurnView Now() {
    const GameplayManager& gameplay = *GameRun::Gameplay();
    TurnView view{BoardToText(gameplay.GameBoard()),
                  BoardToText(gameplay.SpawningBoard()),
                  gameplay.Rules().State().score,
                  gameplay.Rules().State().level,
                  gameplay.Record(),
                  {}};
    if (const BlockPtr& advised = gameplay.DraggedAIBlock()) {
        view.advice.emplace(advised->worldCoordinate, advised->DraggingSquaresCount());
    }
    return view;
}

// The best clearing move when there is one (chosen without a draw), else a piling one.
bool PlayClearingMove(GameRun& run) {
    const GameplayManager& gameplay = *GameRun::Gameplay();
    const std::vector<rules::AdvisedMove> best =
        rules::Advisor::Best(rules::Advisor::Candidates(gameplay.GameBoard(), gameplay.SpawningBoard()));
    if (best.empty()) {
        return run.PlayPilingMove();
    }
    run.Drag(best.front().block, best.front().columns);
    return true;
}

// What the store holds once the last turn kept is written (off the main thread).
bool IsKept() {
    EXPECT_TRUE(GameInPlay::FinishWrites());
    return engine::Settings::Store().HasKey(GameInPlay::Key);
}
std::string KeptText() {
    EXPECT_TRUE(GameInPlay::FinishWrites());
    return engine::Settings::Store().GetString(GameInPlay::Key);
}

class Resume : public testing::Test {
protected:
    // A new game from the home screen's Play, played `moves` moves, waiting for the next.
    static void PlayFromHome(GameRun& run, int32_t moves) {
        run.Tap("Canvas", "PlayButton");
        run.FinishTransition();
        for (int32_t move = 0; move < moves; ++move) {
            ASSERT_TRUE(run.WaitForMove());
            ASSERT_TRUE(PlayClearingMove(run));
        }
        ASSERT_TRUE(run.WaitForMove());
    }
    // Into the kept game through Continue, until its turn waits for the move.
    static void ContinueFromHome(GameRun& run) {
        ASSERT_NE(GameRun::Find("Canvas", "ContinueButton"), nullptr);
        run.Tap("Canvas", "ContinueButton");
        run.FinishTransition();
        ASSERT_TRUE(run.WaitForMove());
    }

    const TemporaryDirectory folder;
};

} // namespace

TEST_F(Resume, ARunCutShortInAMoveGoesOnFromTheStartOfThatMove) {
    TurnView before;
    {
        GameRun run(folder.Path());
        // Nothing kept yet: the one Play button.
        EXPECT_NE(GameRun::Find("Canvas", "PlayButton"), nullptr);
        EXPECT_EQ(GameRun::Find("Canvas", "ContinueButton"), nullptr);
        PlayFromHome(run, 12);
        before = Now();
        ASSERT_GT(before.score, 0);
        ASSERT_EQ(before.record.moves.size(), 12u);
        // The next move is under way (the blocks falling) when the run ends.
        ASSERT_TRUE(PlayClearingMove(run));
        run.headless.StepFrame();
        ASSERT_FALSE(GameRun::Gameplay()->IsWaitingForMove());
    }
    // Another run seed: a new game would be another game.
    GameRun run(folder.Path(), sdk::ads::AdsMode::House, 2);
    EXPECT_EQ(GameRun::Find("Canvas", "PlayButton"), nullptr);
    EXPECT_NE(GameRun::Find("Canvas", "NewGameButton"), nullptr);
    ContinueFromHome(run);
    EXPECT_EQ(GameRun::Gameplay()->ResumedAtTurn(), std::optional<int32_t>(12));
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(UI::ScoreManager::Instance().CurrentScore(), before.score);
    run.headless.StepSeconds(2.0);
    EXPECT_EQ(GameRun::TextOf("Canvas", "Score"), std::to_string(before.score));
    // And it plays on: the move is taken again.
    ASSERT_TRUE(PlayClearingMove(run));
    ASSERT_TRUE(run.WaitForMove());
    EXPECT_EQ(GameRun::Gameplay()->Record().moves.size(), 13u);
}

TEST_F(Resume, PlayBesideContinueStartsANewGameAndDropsTheKeptOne) {
    uint64_t keptSeed = 0;
    {
        GameRun run(folder.Path());
        PlayFromHome(run, 3);
        keptSeed = GameRun::Gameplay()->GameSeed();
    }
    GameRun run(folder.Path(), sdk::ads::AdsMode::House, 2);
    run.Tap("Canvas", "NewGameButton");
    run.FinishTransition();
    ASSERT_TRUE(run.WaitForMove());
    EXPECT_FALSE(GameRun::Gameplay()->IsResumed());
    // What is kept now is the new game, at its first turn.
    const rules::SavedTurn kept = records::SavedTurnFromJson(KeptText());
    EXPECT_NE(kept.record.gameSeed, keptSeed);
    EXPECT_TRUE(kept.record.moves.empty());
}

TEST_F(Resume, TheEndOfAGameDropsIt) {
    GameRun run(folder.Path(), sdk::ads::AdsMode::Off);
    PlayFromHome(run, 1);
    EXPECT_TRUE(IsKept());
    ASSERT_TRUE(run.PlayUntilFull());
    // Without a video the game is lost at once.
    run.headless.StepFrame();
    EXPECT_EQ(run.recorder.Count(GameEventType::GameFail), 1u);
    EXPECT_FALSE(IsKept());
}

TEST_F(Resume, AKeptGameThatCannotBeReadIsOneLineAndANewGame) {
    std::string kept;
    {
        GameRun run(folder.Path());
        PlayFromHome(run, 4);
        kept = KeptText();
    }
    const auto replaced = [&kept](const std::string& from, const std::string& to) {
        std::string text = kept;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        std::string name;
        std::string text;
        std::string said;
    };
    const Case cases[] = {
        {"cut short", kept.substr(0, kept.size() / 2), "not JSON"},
        {"other rules", replaced("\"rulesVersion\":1", "\"rulesVersion\":2"), "rules version 2"},
        {"another score", replaced("\"turn\":4,\"score\":", "\"turn\":4,\"score\":1"), "reaches score"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream said;
        GameInPlay::SetDiagnostics(&said);
        {
            GameRun run(folder.Path());
            engine::Settings::Store().SetString(GameInPlay::Key, c.text);
            ContinueFromHome(run);
            EXPECT_FALSE(GameRun::Gameplay()->IsResumed());
            EXPECT_TRUE(GameRun::Gameplay()->Record().moves.empty());
        }
        GameInPlay::SetDiagnostics(nullptr);
        const std::string line = said.str();
        EXPECT_EQ(line.rfind("glowtile: the game in play cannot be resumed (", 0), 0u) << line;
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
}

TEST_F(Resume, TheSqliteFileIsWrittenOffTheMainThreadAndAStoreInMemoryAtOnce) {
    GameRun run(folder.Path(), sdk::ads::AdsMode::Off);
    PlayFromHome(run, 2);
    ASSERT_TRUE(GameInPlay::FinishWrites());
    const GameInPlay::KeepCost before = GameInPlay::Cost();
    ASSERT_TRUE(PlayClearingMove(run));
    ASSERT_TRUE(run.WaitForMove());
    // Written by the thread's connection, read by the engine's own: the turn now waiting.
    const rules::SavedTurn turn = records::SavedTurnFromJson(KeptText());
    EXPECT_EQ(turn.record.moves, GameRun::Gameplay()->Record().moves);
    EXPECT_EQ(turn.record.moves.size(), 3u);
    const GameInPlay::KeepCost after = GameInPlay::Cost();
    EXPECT_GT(after.keeps, before.keeps);
    EXPECT_GT(after.writesOffThread, before.writesOffThread);
    // One write for each turn kept: none is skipped, so the file is never more than a turn behind.
    EXPECT_EQ(after.writesOffThread - before.writesOffThread, after.keeps - before.keeps);

    // Drop right after Keeps: the turn waiting is forgotten, the one being written lands first,
    // and the key is gone.
    for (int keeps = 0; keeps < 5; ++keeps) {
        GameInPlay::Keep(turn);
    }
    GameInPlay::Drop();
    EXPECT_FALSE(IsKept());

    // A game's first turn is there as Keep returns, before any move can store a level beside it.
    rules::SavedTurn first = turn;
    first.record.moves.clear();
    const int64_t written = GameInPlay::Cost().writesOffThread;
    GameInPlay::Keep(first);
    EXPECT_EQ(engine::Settings::Store().GetString(GameInPlay::Key), records::SavedTurnToJson(first));
    EXPECT_EQ(GameInPlay::Cost().writesOffThread, written);

    // In memory: no second connection, the write is there as Keep returns.
    engine::Settings::SetStore(std::make_shared<engine::MemorySettingsStore>());
    const int64_t offThread = GameInPlay::Cost().writesOffThread;
    GameInPlay::Keep(turn);
    EXPECT_EQ(engine::Settings::Store().GetString(GameInPlay::Key), records::SavedTurnToJson(turn));
    EXPECT_EQ(GameInPlay::Cost().writesOffThread, offThread);
}

// One game seed and one list of moves play one game at any frame rate: the blocks dealt, the
// advisor's advice and the score are those of the seed and the moves, while the camera's shake
// (a draw every frame) and other effects take as many cosmetic draws as the frame rate gives them.
#include "support/GameFixture.h"

#include "scoring/ScoreManager.h"
#include "view/CameraManager.h"

#include "support/BoardText.h"

#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"
#include "generation/BlockTypeConcrete.h"
#include "random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using gametest::GameRun;

namespace {

// A cap on the moves of a run, for a game that would not fill its board in a quick test.
constexpr int Turns = 40;

// Takes `perFrame` cosmetic draws every frame, as a heavier effect would.
class CosmeticDraws final : public engine::Behaviour<CosmeticDraws> {
public:
    int32_t perFrame = 0;

protected:
    void Update() override {
        for (int32_t draw = 0; draw < perFrame; ++draw) {
            (void)engine::Random::Cosmetic().InsideUnitSphere();
        }
    }
};

struct Played {
    uint64_t gameSeed = 0;
    // Each turn: the game board and the waiting blocks as pictures, and the move taken.
    std::vector<std::string> turns;
    int64_t score = 0;
    bool boardFilled = false;
    // Where the cosmetic stream ended: it differs with the frame rate.
    std::string cosmeticState;
};

std::string Where(const BlockPtr& block) {
    return "(" + std::to_string(block->worldCoordinate.y) + ", " + std::to_string(block->worldCoordinate.x) +
           ")";
}

// The game scene of a run seeded 1 at the rate, until the board is full or Turns moves are made:
// every move the advisor's, else the first legal one, with a strong shake of the camera after it,
// stopped before the next drag so the drags press where the blocks stand.
Played Play(int framesPerSecond, int32_t extraCosmeticDraws) {
    // The spawner's counters outlive games; each run starts them as a first game does.
    BlockTypeConcrete::Reset();
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    run.headless.SetFramesPerSecond(framesPerSecond);
    run.LoadGameScene();
    if (extraCosmeticDraws > 0) {
        engine::SceneObject::Create("CosmeticDraws")->AddComponent<CosmeticDraws>()->perFrame =
            extraCosmeticDraws;
    }
    Played played;
    played.gameSeed = GameRun::Gameplay()->GameSeed();
    for (int turn = 0; turn < Turns && run.WaitForMove(); ++turn) {
        CameraManager::Instance().StopShaking();
        const GameplayManager& gameplay = *GameRun::Gameplay();
        std::string record =
            BoardToText(gameplay.GameBoard()) + "waiting:\n" + BoardToText(gameplay.SpawningBoard());
        if (const BlockPtr& advice = gameplay.DraggedAIBlock()) {
            record += "advised: " + Where(advice) + " by " + std::to_string(advice->DraggingSquaresCount());
            run.Drag(GameRun::BlockAt(advice->worldCoordinate), advice->DraggingSquaresCount());
        } else {
            const std::vector<std::pair<BlockPtr, int32_t>> legal = LegalMoves(gameplay.GameBoard());
            if (legal.empty()) {
                ADD_FAILURE() << "no move on a board that is not full\n" << record;
                break;
            }
            const auto& [block, columns] = legal.front();
            record += "first legal: " + Where(block) + " by " + std::to_string(columns);
            run.Drag(block, columns);
        }
        EXPECT_FALSE(GameRun::Gameplay()->IsWaitingForMove()) << "the drag was not taken\n" << record;
        CameraManager::Instance().StartShaking();
        played.turns.push_back(record);
    }
    played.score = UI::ScoreManager::Instance().CurrentScore();
    played.boardFilled = run.recorder.Count(GameEventType::AskContinueToPlay) > 0;
    played.cosmeticState = engine::Random::Cosmetic().SaveState();
    return played;
}

} // namespace

TEST(FrameRates, TheSameSeedAndMovesPlayTheSameGameAtAnyFrameRate) {
    const Played at60 = Play(60, 0);
    ASSERT_GE(at60.turns.size(), 10u) << "the game ended early: too short to compare";
    EXPECT_GT(at60.score, 0) << "no row cleared: the comparison would say little";

    struct Case {
        int framesPerSecond;
        int32_t extraCosmeticDraws;
    };
    for (const Case c : {Case{30, 0}, Case{144, 0}, Case{60, 7}}) {
        SCOPED_TRACE(testing::Message() << c.framesPerSecond << " frames a second, " << c.extraCosmeticDraws
                                        << " more cosmetic draws a frame");
        const Played played = Play(c.framesPerSecond, c.extraCosmeticDraws);
        EXPECT_EQ(played.gameSeed, at60.gameSeed);
        for (size_t turn = 0; turn < std::min(played.turns.size(), at60.turns.size()); ++turn) {
            ASSERT_EQ(played.turns[turn], at60.turns[turn]) << "turn " << turn;
        }
        EXPECT_EQ(played.turns.size(), at60.turns.size());
        EXPECT_EQ(played.score, at60.score);
        EXPECT_EQ(played.boardFilled, at60.boardFilled);
        // The effects really drew differently: the deal held regardless.
        EXPECT_NE(played.cosmeticState, at60.cosmeticState);
    }
}

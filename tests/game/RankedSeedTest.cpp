// Ranked games: a new game plays on the seed the games service issues (the tests' own table
// service stands in for an online board), the seed drawn for it still taken from the run; a seed
// given for the game, and a resumed game, take none; the game-over pop-up says when a game is
// not ranked.
#include "support/GameFixture.h"
#include "support/TableGamesService.h"

#include "scenes/GameOverPopUp.h"

#include "bus/EventManager.h"
#include "random/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using gametest::GameRun;
using gametest::TableGamesService;

namespace {

constexpr uint32_t RunSeed = 7;

class RankedSeed : public testing::Test {
protected:
    // The seeds the run's stream draws for its first games.
    static std::vector<uint64_t> Drawn(int32_t games) {
        engine::Random::InitState(RunSeed);
        std::vector<uint64_t> seeds;
        for (int32_t game = 0; game < games; ++game) {
            seeds.push_back(engine::Random::StartGame());
        }
        return seeds;
    }
    // The run with the table service in the place of the local one.
    void Start() {
        run.emplace(folder.Path(), sdk::ads::AdsMode::House, RunSeed);
        service = std::make_shared<TableGamesService>(run->headless.GetEngine().GetMainThreadQueue());
        GoogleServicesController::SetGamesService(service);
    }
    // A game scene loaded afresh: the seed its game plays.
    uint64_t NewGame() {
        EXPECT_NE(run->LoadGameScene(), nullptr);
        const uint64_t seed = GameRun::Gameplay()->GameSeed();
        EXPECT_EQ(GameRun::Gameplay()->Record().gameSeed, seed);
        EXPECT_EQ(engine::Random::GameSeed(), seed) << "the deal starts from the seed played";
        return seed;
    }
    // The game over, its pop-up open: whether it says the game is not ranked.
    [[nodiscard]] bool SaysUnrankedAtTheEnd() {
        EventManager::Publish<GameEventType::GameOver>();
        auto* over = GameRun::Scene()->_gameOverPopUp->GetComponent<GameOverPopUp>();
        EXPECT_TRUE(over->IsOpen());
        run->headless.StepSeconds(0.5);
        const bool says = over->SaysUnranked();
        EXPECT_EQ(GameRun::TextOf("GameOverPopUp", "UnrankedLine"),
                  says ? "This game is not ranked" : "(no label GameOverPopUp/UnrankedLine)");
        return says;
    }

    const TemporaryDirectory folder;
    std::optional<GameRun> run;
    std::shared_ptr<TableGamesService> service;
};

} // namespace

TEST_F(RankedSeed, ANewGamePlaysTheIssuedSeedAndTheRunsLaterGamesKeepTheirDrawnSeeds) {
    const std::vector<uint64_t> drawn = Drawn(3);
    Start();
    service->rankedSeeds = {1001};
    EXPECT_EQ(NewGame(), 1001u);
    EXPECT_FALSE(SaysUnrankedAtTheEnd());
    // None at hand: the second drawn seed, so the first was drawn (and passed over) too.
    EXPECT_EQ(NewGame(), drawn[1]);
    EXPECT_TRUE(SaysUnrankedAtTheEnd());
    service->rankedSeeds = {1002};
    EXPECT_EQ(NewGame(), 1002u);
    EXPECT_EQ(service->seedsTaken, 3);
}

TEST_F(RankedSeed, AGivenGameSeedIsPlayedAndTakesNoIssuedOne) {
    Start();
    service->rankedSeeds = {1001};
    engine::Random::GiveNextGameSeed(4242);
    EXPECT_EQ(NewGame(), 4242u);
    EXPECT_EQ(service->seedsTaken, 0);
    EXPECT_EQ(service->rankedSeeds.size(), 1u) << "kept for the next game";
    EXPECT_TRUE(SaysUnrankedAtTheEnd()) << "the board did not issue it";
}

TEST_F(RankedSeed, ABoardThatRanksEveryGameSaysNothing) {
    Start();
    service->ranksOnlyIssuedSeeds = false;
    (void)NewGame();
    EXPECT_FALSE(SaysUnrankedAtTheEnd());
}

TEST_F(RankedSeed, AResumedGameTakesNoSeedAndIsRankedByTheSeedItWasKeptWith) {
    uint64_t keptSeed = 0;
    {
        GameRun first(folder.Path());
        first.Tap("Canvas", "PlayButton");
        first.FinishTransition();
        ASSERT_TRUE(first.WaitForMove());
        ASSERT_TRUE(first.PlayPilingMove());
        ASSERT_TRUE(first.WaitForMove());
        keptSeed = GameRun::Gameplay()->GameSeed();
    }
    for (const bool issued : {false, true}) {
        SCOPED_TRACE(issued ? "issued" : "not issued");
        Start();
        service->rankedSeeds = {1001};
        if (issued) {
            service->Issue(keptSeed);
        }
        ASSERT_NE(GameRun::Find("Canvas", "ContinueButton"), nullptr);
        run->Tap("Canvas", "ContinueButton");
        run->FinishTransition();
        ASSERT_TRUE(run->WaitForMove());
        ASSERT_TRUE(GameRun::Gameplay()->IsResumed());
        EXPECT_EQ(GameRun::Gameplay()->GameSeed(), keptSeed);
        EXPECT_EQ(service->seedsTaken, 0);
        EXPECT_EQ(SaysUnrankedAtTheEnd(), !issued);
        // The game-over pop-up alone leaves the kept game kept, for the next round.
        run.reset();
    }
}

// The three streams apart, and the seeds: a run's seed gives its games' seeds, a game seed gives
// the deal and the advisor's draws, a given seed takes the place of a drawn one.
#include "random/Random.h"

#include "engine/base/Vector.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Random;
using engine::RandomStream;

namespace {

std::vector<int32_t> Draws(RandomStream& stream, int count) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(stream.Range(0, 1000000));
    }
    return values;
}

} // namespace

TEST(Random, NoDrawOfTheOtherStreamsChangesTheDeal) {
    Random::SeedGame(77);
    const std::vector<int32_t> alone = Draws(Random::Deal(), 40);

    Random::SeedGame(77);
    std::vector<int32_t> interleaved;
    for (int i = 0; i < 40; ++i) {
        // Any number of shake steps and advisor picks between two deal draws.
        for (int extra = 0; extra < i % 5; ++extra) {
            (void)Random::Cosmetic().InsideUnitSphere();
            (void)Random::Cosmetic().Value();
            (void)Random::Advisor().Range(0, 3);
        }
        interleaved.push_back(Random::Deal().Range(0, 1000000));
    }
    EXPECT_EQ(interleaved, alone);
}

TEST(Random, ARunsSeedGivesItsGamesSeedsAndTheirDeals) {
    auto run = [](uint64_t runSeed) {
        Random::InitState(runSeed);
        std::vector<uint64_t> seeds;
        std::vector<int32_t> deals;
        for (int game = 0; game < 3; ++game) {
            seeds.push_back(Random::StartGame());
            EXPECT_EQ(Random::GameSeed(), seeds.back());
            for (const int32_t value : Draws(Random::Deal(), 5)) {
                deals.push_back(value);
            }
        }
        EXPECT_EQ(Random::RunSeed(), runSeed);
        return std::pair{seeds, deals};
    };
    const auto first = run(1);
    EXPECT_EQ(run(1), first);
    EXPECT_NE(run(2).first, first.first);
    EXPECT_NE(first.first[0], first.first[1]);
    // A game's deal depends on its seed alone, not on the run that drew it.
    Random::InitState(2);
    Random::SeedGame(first.first[1]);
    const std::vector<int32_t> again = Draws(Random::Deal(), 5);
    EXPECT_EQ(again, std::vector<int32_t>(first.second.begin() + 5, first.second.begin() + 10));
}

TEST(Random, TheAdvisorStartsFromTheGameSeedApartFromTheDeal) {
    Random::SeedGame(123);
    const std::vector<int32_t> deal = Draws(Random::Deal(), 20);
    const std::vector<int32_t> advisor = Draws(Random::Advisor(), 20);
    EXPECT_NE(advisor, deal);
    Random::SeedGame(123);
    EXPECT_EQ(Draws(Random::Advisor(), 20), advisor);
    Random::SeedGame(124);
    EXPECT_NE(Draws(Random::Advisor(), 20), advisor);
}

TEST(Random, AGivenGameSeedTakesThePlaceOfTheNextDrawnOne) {
    Random::InitState(9);
    const uint64_t firstDrawn = Random::StartGame();
    const uint64_t secondDrawn = Random::StartGame();

    Random::InitState(9);
    EXPECT_FALSE(Random::HasGivenGameSeed());
    Random::GiveNextGameSeed(555);
    EXPECT_TRUE(Random::HasGivenGameSeed());
    EXPECT_EQ(Random::StartGame(), 555u);
    EXPECT_FALSE(Random::HasGivenGameSeed()) << "taken by the game it started";
    EXPECT_EQ(Random::GameSeed(), 555u);
    const std::vector<int32_t> given = Draws(Random::Deal(), 5);
    // Only once, and no draw of the run's stream was spent on it.
    EXPECT_EQ(Random::StartGame(), firstDrawn);
    EXPECT_EQ(Random::StartGame(), secondDrawn);

    Random::SeedGame(555);
    EXPECT_EQ(Draws(Random::Deal(), 5), given);
    // A new run forgets a seed given in the last one.
    Random::GiveNextGameSeed(555);
    Random::InitState(9);
    EXPECT_FALSE(Random::HasGivenGameSeed());
    EXPECT_EQ(Random::StartGame(), firstDrawn);
}

TEST(Random, ANewRunStartsEveryStreamAfresh) {
    auto everything = [] {
        std::vector<int32_t> values = Draws(Random::Deal(), 5);
        for (RandomStream* stream : {&Random::Advisor(), &Random::Cosmetic()}) {
            for (const int32_t value : Draws(*stream, 5)) {
                values.push_back(value);
            }
        }
        values.push_back(static_cast<int32_t>(Random::StartGame() % 1000000u));
        return values;
    };
    Random::InitState(31);
    const std::vector<int32_t> first = everything();
    (void)Draws(Random::Cosmetic(), 7);
    Random::InitState(31);
    EXPECT_EQ(everything(), first);
    Random::InitState(32);
    EXPECT_NE(everything(), first);
}

TEST(Random, AScopedSourceOverridesItsStreamOnly) {
    Random::InitState(4);
    const std::vector<int32_t> advisor = Draws(Random::Advisor(), 10);
    const std::vector<int32_t> cosmetic = Draws(Random::Cosmetic(), 10);
    Random::InitState(4);
    engine::LowestValueSource lowest;
    {
        const Random::ScopedSource scope(Random::Deal(), lowest);
        EXPECT_EQ(Draws(Random::Deal(), 10), std::vector<int32_t>(10, 0));
        EXPECT_EQ(Draws(Random::Advisor(), 10), advisor);
        EXPECT_EQ(Draws(Random::Cosmetic(), 10), cosmetic);
        // A new game reseeds the stream beneath the override, which stays in place.
        (void)Random::StartGame();
        EXPECT_EQ(Random::Deal().Range(3, 9), 3);
    }
    EXPECT_NE(Draws(Random::Deal(), 10), std::vector<int32_t>(10, 0));
}

// The game's three streams of draws, so that nothing cosmetic can change a deal, and the seeds of
// the run and of each game.
#pragma once

#include "random/RandomStream.h"

#include <cstdint>

namespace engine {

// The deal (block sets, colours, shapes, spawn places), the advisor's tie-break and the cosmetic
// stream (particles, the camera's shake, decorations' turning) each draw from a generator of
// their own. The shake draws once a frame, so a faster machine takes more of its draws: that
// must never reach the blocks.
//
// Seeds: the run's seed (--seed, else the clock) starts the run's stream, from which each game
// draws its 64-bit game seed; the game seed starts the deal stream and, through a derivation of
// its own, the advisor's. The cosmetic stream starts once a run, from the run's seed.
class Random {
public:
    [[nodiscard]] static RandomStream& Deal();
    [[nodiscard]] static RandomStream& Advisor();
    [[nodiscard]] static RandomStream& Cosmetic();

    // The start of a run (start-up, --seed, a test): the run's stream and the cosmetic stream
    // afresh, no given game seed pending, and the deal and advisor streams as for the game seed
    // `runSeed` until a game starts. Installed sources stay in place.
    static void InitState(uint64_t runSeed);
    [[nodiscard]] static uint64_t RunSeed();

    // The start of a game: its seed is the one given through GiveNextGameSeed, else the run
    // stream's next draw; the deal and advisor streams start from it. Returns the seed.
    static uint64_t StartGame();
    // The next StartGame takes this seed and draws none (a game played again from its record).
    static void GiveNextGameSeed(uint64_t gameSeed);
    // True while a seed given through GiveNextGameSeed waits for the next StartGame.
    [[nodiscard]] static bool HasGivenGameSeed();
    // The deal and advisor streams from a game seed, the run's stream untouched: for tests and
    // tools that deal without the game scene.
    static void SeedGame(uint64_t gameSeed);
    // The seed the deal and advisor streams last started from.
    [[nodiscard]] static uint64_t GameSeed();

    // Random::ScopedSource scope(Random::Deal(), source): the deal drawn from `source` while
    // `scope` lives.
    using ScopedSource = RandomStream::ScopedSource;
};

} // namespace engine

// The three streams, the run's stream of game seeds and the seeds' derivations.
#include "random/Random.h"

#include <chrono>
#include <optional>

namespace engine {

namespace {

// Each derived seed mixes in a constant of its own (the letters of its name), so the streams of
// one seed never run in step with each other.
constexpr uint64_t RunSalt = 0x000000000072756eu;      // "run"
constexpr uint64_t AdvisorSalt = 0x0061647669736f72u;  // "advisor"
constexpr uint64_t CosmeticSalt = 0x636f736d65746963u; // "cosmetic"

uint64_t Derived(uint64_t seed, uint64_t salt) {
    uint64_t state = seed ^ salt;
    return SplitMix64(state);
}

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

struct GlobalState {
    explicit GlobalState(uint64_t seed)
        : runSeed(seed), run(Derived(seed, RunSalt)), gameSeed(seed), deal(seed),
          advisor(Derived(seed, AdvisorSalt)), cosmetic(Derived(seed, CosmeticSalt)) {}

    uint64_t runSeed;
    Xoshiro256 run;
    std::optional<uint64_t> givenGameSeed;
    uint64_t gameSeed;
    RandomStream deal;
    RandomStream advisor;
    RandomStream cosmetic;
};

// One state a thread: the game draws on its main thread only, and the leaderboard server replays
// a game on each of its worker threads at once, each from the record's own seed.
GlobalState& State() {
    static thread_local GlobalState state(ClockSeed());
    return state;
}

} // namespace

RandomStream& Random::Deal() { return State().deal; }

RandomStream& Random::Advisor() { return State().advisor; }

RandomStream& Random::Cosmetic() { return State().cosmetic; }

void Random::InitState(uint64_t runSeed) {
    GlobalState& state = State();
    state.runSeed = runSeed;
    state.run = Xoshiro256(Derived(runSeed, RunSalt));
    state.givenGameSeed.reset();
    state.cosmetic.Reseed(Derived(runSeed, CosmeticSalt));
    SeedGame(runSeed);
}

uint64_t Random::RunSeed() { return State().runSeed; }

uint64_t Random::StartGame() {
    GlobalState& state = State();
    const uint64_t gameSeed = state.givenGameSeed ? *state.givenGameSeed : state.run.Next();
    state.givenGameSeed.reset();
    SeedGame(gameSeed);
    return gameSeed;
}

void Random::GiveNextGameSeed(uint64_t gameSeed) { State().givenGameSeed = gameSeed; }

bool Random::HasGivenGameSeed() { return State().givenGameSeed.has_value(); }

void Random::SeedGame(uint64_t gameSeed) {
    GlobalState& state = State();
    state.gameSeed = gameSeed;
    state.deal.Reseed(gameSeed);
    state.advisor.Reseed(Derived(gameSeed, AdvisorSalt));
}

uint64_t Random::GameSeed() { return State().gameSeed; }

} // namespace engine

// Self-play: whole games of the real game scene, headless and as fast as the machine goes, with
// a player that drags blocks through the real pointer path. Prints a line per game and a total.
#pragma once

#include "flow/AIInput.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace content {
class SpriteLibrary;
}
namespace engine {
class Engine;
}

namespace app {

struct SimulationOptions {
    int32_t games = 1;
    // Printed with the total, so a run can be repeated.
    uint32_t seed = 0;
    // The search behind the player's own choice of move (the turn loop keeps its own advisor).
    AIInput::Search search = AIInput::Search::Fast;
    // Where each game's record goes, as game-K.json (the folder is made when missing); empty: nowhere.
    std::string recordsDir;
};

// What one game came to, as its summary line tells it.
struct GameSummary {
    int32_t game = 0;         // counted from 1
    int64_t score = 0;        // the scene's score at the end of the game
    int32_t turns = 0;        // moves the turn loop accepted
    int32_t longestChain = 0; // most combo steps after one move (not clamped to 6)
    int32_t level = 0;        // the saved level when the game ended
    bool stuck = false;       // no block could move, so the game was given up
};

struct SimulationTotal {
    int32_t games = 0;
    double meanScore = 0.0;
    double medianScore = 0.0;
    double meanTurns = 0.0;
    int32_t longestChain = 0;
    int32_t finalLevel = 0;
};

class Simulation {
public:
    // Starts the run-long services (ads, games service) on the engine, with the sprites the
    // ads may show; they stay until the returned holder goes.
    using ServicesStarter =
        std::function<std::shared_ptr<void>(engine::Engine&, const content::SpriteLibrary&)>;

    // Runs the games on a headless engine of its own, writing the game lines and the total to
    // `out` and the throughput to `err`. `openSavedData` sets the engine's settings store once
    // the engine exists (it may throw, and the run stops with nothing played). Returns the exit
    // code: 0, or 1 when a game stopped making progress (one line on `err`).
    static int Run(const SimulationOptions& options, const std::function<void()>& openSavedData,
                   const ServicesStarter& startServices, std::FILE* out, std::FILE* err);

    // --replay: reads the record in `path`, plays it by the rules alone and prints the score it
    // reaches on `out`; why it does not match, or why the file holds no record, is one line on
    // `err`. Returns CommandLine's exit code for it.
    static int Replay(const std::string& path, std::FILE* out, std::FILE* err);

    [[nodiscard]] static SimulationTotal Total(const std::vector<GameSummary>& games);
    // "game 3: score 1230, turns 41, longest chain 3, level 2".
    [[nodiscard]] static std::string Describe(const GameSummary& game);
    [[nodiscard]] static std::string Describe(const SimulationTotal& total, uint32_t seed);
};

} // namespace app

// glowtile_rules_selfplay GAMES SEED: the games of `glowtile --simulate GAMES --seed SEED` played
// by the rules alone, without the engine, the scenes or the pointer, printed line for line as
// self-play prints them (the throughput line apart). It links the model only, so it builds in
// every build, the model-only one against the second standard library included, and both must
// print the same lines.
#include "rules/Advisor.h"
#include "rules/Game.h"

#include "generation/BlockTypeConcrete.h"
#include "random/Random.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// What one game came to, as self-play's line tells it.
struct GameSummary {
    int32_t game = 0;
    int64_t score = 0;
    int32_t turns = 0;
    int32_t longestChain = 0;
    int32_t level = 0;
    bool stuck = false;
};

// Where a game leaves the run: the player's level, and the generator's counters for the next game.
struct Carried {
    int32_t level = 1;
    BlockTypeConcrete::Counters generator{};
};

// One game as self-play plays it. Each turn the turn loop's own advisor is asked first (its
// suggestion takes the one tie-break draw when there is advice), then the player's advisor
// (another draw); with no advice the player drags a random legal block. Self-play runs with the
// ads off, so a full board is offered no video: the game ends there, and the game-over pop-up's
// replay sets the generator back. A game in which no block can move is given up; the scene is
// loaded afresh and the generator carries on.
GameSummary Play(int32_t number, Carried& carried) {
    (void)engine::Random::StartGame();
    rules::Game game(rules::GameSetup{carried.level, carried.generator});
    (void)game.Open();
    GameSummary summary;
    summary.game = number;
    bool full = false;
    for (;;) {
        if (game.HasFullBoard()) {
            full = true;
            break;
        }
        if (game.HasEmptyBoard()) {
            (void)game.DropWaitingBlocks();
            (void)game.DealWaitingBlocks();
            continue;
        }
        const rules::GameState& state = game.State();
        (void)rules::Advisor::Choose(state.gameBoard, state.spawningBoard);
        std::optional<rules::AdvisedMove> move = rules::Advisor::Choose(state.gameBoard, state.spawningBoard);
        if (!move) {
            move = rules::Advisor::RandomLegalMove(state.gameBoard);
        }
        if (!move) {
            summary.stuck = true;
            break;
        }
        const BlockPtr block = move->block;
        const rules::MoveResult result = game.Move(*block, move->columns);
        ++summary.turns;
        summary.longestChain = std::max(summary.longestChain, static_cast<int32_t>(result.chain.size()));
        if (result.gameOver) {
            full = true;
            break;
        }
        (void)game.DealWaitingBlocks();
    }
    summary.score = game.State().score;
    summary.level = game.State().level;
    carried.level = game.State().level;
    carried.generator = full ? BlockTypeConcrete::Counters{} : game.State().generator;
    return summary;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Describe(const GameSummary& game) {
    return "game " + std::to_string(game.game) + ": score " + std::to_string(game.score) + ", turns " +
           std::to_string(game.turns) + ", longest chain " + std::to_string(game.longestChain) + ", level " +
           std::to_string(game.level) + (game.stuck ? ", stuck (no block could move)" : "");
}

// The total line of self-play: mean and median score, mean turns, the longest chain and the
// level the last game ended at.
std::string DescribeTotal(const std::vector<GameSummary>& games, uint32_t seed) {
    const auto count = static_cast<int32_t>(games.size());
    std::vector<int64_t> scores;
    double scoreSum = 0.0;
    double turnSum = 0.0;
    int32_t longestChain = 0;
    for (const GameSummary& game : games) {
        scores.push_back(game.score);
        scoreSum += static_cast<double>(game.score);
        turnSum += game.turns;
        longestChain = std::max(longestChain, game.longestChain);
    }
    std::sort(scores.begin(), scores.end());
    const size_t middle = scores.size() / 2;
    const double median =
        scores.size() % 2 == 1
            ? static_cast<double>(scores[middle])
            : (static_cast<double>(scores[middle - 1]) + static_cast<double>(scores[middle])) / 2.0;
    return "total: " + std::to_string(count) + (count == 1 ? " game, seed " : " games, seed ") +
           std::to_string(seed) + ", mean score " + Fixed(scoreSum / count, 1) + ", median score " +
           Fixed(median, 1) + ", mean turns " + Fixed(turnSum / count, 1) + ", longest chain " +
           std::to_string(longestChain) + ", final level " + std::to_string(games.back().level);
}

// A whole decimal number in [low, high], nothing else in the text.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, T low, T high) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<int32_t> games = argc == 3 ? ParseNumber<int32_t>(argv[1], 1, 1000000) : std::nullopt;
    const std::optional<uint32_t> seed =
        argc == 3 ? ParseNumber<uint32_t>(argv[2], 0, UINT32_MAX) : std::nullopt;
    if (!games || !seed) {
        std::fprintf(stderr,
                     "usage: glowtile_rules_selfplay GAMES SEED   (GAMES 1 to 1000000, SEED 0 to %u)\n",
                     UINT32_MAX);
        return 2;
    }
    engine::Random::InitState(*seed);
    Carried carried;
    std::vector<GameSummary> played;
    for (int32_t number = 1; number <= *games; ++number) {
        played.push_back(Play(number, carried));
        std::printf("%s\n", Describe(played.back()).c_str());
    }
    std::printf("%s\n", DescribeTotal(played, *seed).c_str());
    return 0;
}

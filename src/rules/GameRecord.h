// One game as it was played: where it started from and every player action, enough for the rules
// alone to play it again and reach the same score.
#pragma once

#include "rules/GameState.h"

#include "board/Block.h"
#include "generation/BlockTypeConcrete.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rules {

// Raised whenever a change to the rules would make an old record play out differently: a record
// of other rules is not played at all.
inline constexpr int32_t RulesVersion = 1;

// A move as the rules find it again: the block of the game board that covers the square (x, y)
// when the move is made (the first square of its shape) slides `columns` columns.
struct RecordedMove {
    // The move's number in the game, from 1.
    int32_t turn = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t columns = 0;

    bool operator==(const RecordedMove&) const = default;
};

struct GameRecord {
    int32_t rulesVersion = RulesVersion;
    // The deal and advisor streams start from it (engine::Random::StartGame).
    uint64_t gameSeed = 0;
    // What the game started from: the generator's counters, the player's level and the
    // experience towards the next one.
    BlockTypeConcrete::Counters generator{};
    int32_t level = 1;
    int32_t experience = 0;
    std::vector<RecordedMove> moves;
    // The moves after which a watched video continued the game, in order.
    std::vector<int32_t> continuedAtTurns;
    // The score when the game ended.
    int64_t finalScore = 0;

    bool operator==(const GameRecord&) const = default;

    // The start of a game, as its state is right after rules::Game's constructor.
    [[nodiscard]] static GameRecord StartOf(uint64_t gameSeed, const GameState& state);
    // The turn loop's additions, each after the rules have taken the action: the move of this
    // block (as it stood before the move), and a continuation.
    void AddMove(const GameState& after, const Block& moved, int32_t columns);
    void AddContinuation(const GameState& after);
};

struct ReplayResult {
    enum class Outcome {
        // Every action was legal and the score reached is the record's.
        Matches,
        // Every action was legal but the game reached another score.
        ScoreDiffers,
        // An action of the record the rules refuse (at `turn`): the game goes no further.
        IllegalMove,
        // The record was made under other rules, or starts from a state no game starts from.
        Unplayable,
    };
    Outcome outcome = Outcome::Matches;
    // The score reached, up to the refused action if any.
    int64_t score = 0;
    // The turn of the refused action.
    int32_t turn = 0;
    // One line for the player: what was refused or why the scores differ; empty when it matches.
    std::string why;

    [[nodiscard]] bool Matches() const { return outcome == Outcome::Matches; }
};

// Plays the record through the rules alone: the deal and advisor streams start again from its
// seed, the game from its counters and level, and each move and continuation is taken in order
// as long as the rules allow it. The generator's counters are as before afterwards; the deal and
// advisor streams are left where the replay took them.
[[nodiscard]] ReplayResult Replay(const GameRecord& record);

class Game;
// The same, leaving `game` where the record ends (or where the replay stopped), and the
// generator's counters those of that game: the start of a game resumed from its record.
[[nodiscard]] ReplayResult ReplayOnto(const GameRecord& record, Game& game);

} // namespace rules

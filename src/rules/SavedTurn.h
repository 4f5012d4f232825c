// A game in play as it is kept between runs: its record so far and what it stands at when a turn
// starts, and the resuming of it by the rules alone.
#pragma once

#include "rules/Game.h"
#include "rules/GameRecord.h"
#include "rules/GameState.h"

#include "generation/BlockTypeConcrete.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rules {

// A block as a kept turn names it: its shape, its colour and the square of its lower-left corner.
// The IDs are the run's own and are not kept: a resumed game numbers its blocks afresh.
struct SavedBlock {
    int32_t type = 0;
    int32_t color = 0;
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const SavedBlock&) const = default;
};

// The start of a turn, before the advisor's one draw for it: the record so far (its seed, start,
// moves and continuations), both boards in list order, the score, the level and the experience
// towards the next, the moves made, the generator's counters, the last continuation, and the
// states of the deal and advisor streams (engine::RandomStream::SaveState).
struct SavedTurn {
    GameRecord record;
    std::vector<SavedBlock> gameBoard;
    std::vector<SavedBlock> spawningBoard;
    int64_t score = 0;
    int32_t level = 1;
    int32_t experience = 0;
    int32_t turn = 0;
    BlockTypeConcrete::Counters generator{};
    std::optional<int32_t> continuedAtTurn;
    std::string dealStream;
    std::string advisorStream;

    bool operator==(const SavedTurn&) const = default;

    // The game of this record at this state, with the deal and advisor streams as they stand now.
    [[nodiscard]] static SavedTurn Of(const GameRecord& record, const GameState& state);
};

struct ResumedGame {
    // None when the turn does not check out.
    std::optional<Game> game;
    // Why not, in one line; empty for a game.
    std::string why;
};

// Plays the record again by the rules alone (ReplayOnto), lets the waiting blocks of an emptied
// board fall in as the turn loop does before a turn, and holds what that reaches against the
// kept turn: both boards, score, level, experience, turn, counters, continuation and the deal
// stream. When all of it is the same, the advisor stream is put back where it was and the game is
// returned, its turn about to start; otherwise nothing is returned, with the first difference as
// the reason, the generator's counters as before and the deal and advisor streams where the
// replay left them (a new game seeds them again). Nothing is built from the kept boards
// themselves, so a damaged turn can only fail to match.
[[nodiscard]] ResumedGame Resume(const SavedTurn& saved);

} // namespace rules

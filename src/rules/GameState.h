// Everything a game carries from one player action to the next: both boards, score, level and
// experience, the chain, the generator's counters, the continuation and the turn.
#pragma once

#include "rules/LevelProgress.h"

#include "board/Board.h"
#include "generation/BlockTypeConcrete.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace rules {

// What a game starts from that is not its own: the player's level, which outlives games, and
// the generator's counters, which carry on from the last game until a replay sets them back.
struct GameSetup {
    int32_t level = 1;
    BlockTypeConcrete::Counters generator{};
};

struct GameState {
    // The blocks at rest on the board.
    Board gameBoard;
    // The waiting blocks above the board, on a board of their own. A move's fall takes them onto
    // the game board but they stay here too until the next ones are dealt.
    Board spawningBoard;

    int64_t score = 0;
    // The player's level: every wave scores at the level it is cleared at, and a level-up counts
    // from the next wave on.
    int32_t level = 1;
    // Experience towards the next level: every new game starts again from 0 (a resumed one from
    // the kept turn's).
    LevelProgress levelProgress;
    // Steps of the chain the last move or continuation set off (0 for a move that cleared nothing).
    int32_t combosCount = 0;
    // Kept here between deals, so the game alone decides its next set.
    BlockTypeConcrete::Counters generator{};

    // The board filled up after a move: the game is over unless a watched video continues it.
    bool waitingForContinuation = false;
    // The turn after which a watched video last continued the game.
    std::optional<int32_t> continuedAtTurn;
    // Moves made so far.
    int32_t turn = 0;

    // The IDs of the blocks in play, on either board, in the order they came into play (dealt,
    // or left over by a cut). The blocks that stay after a continuation fall in this order, which
    // breaks gravity's ties; it is also the order the board view lists its blocks in.
    std::vector<int32_t> arrivalOrder;
};

} // namespace rules

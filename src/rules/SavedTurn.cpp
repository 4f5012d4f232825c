// A kept turn, and a game resumed from one.
#include "rules/SavedTurn.h"

#include "random/Random.h"

#include <string>

namespace rules {

namespace {

// Turns a game's state into a plain value that can be stored and compared, and rebuilds a game by
// replaying its record. Resume snapshots the replayed game through the same SavedTurn::Of that
// makes a kept turn, so Difference compares like with like. The generator's counters and the
// random streams are reached through static calls and do not belong to one game, so the order in
// which they are read and put back matters.
std::vector<SavedBlock> BlocksOf(const Board& board) {
    std::vector<SavedBlock> blocks;
    blocks.reserve(board.GetBlocks().size());
    for (const BlockPtr& block : board.GetBlocks()) {
        blocks.push_back({static_cast<int32_t>(block->blockColorAndType.blockType),
                          block->blockColorAndType.blockColor, block->worldCoordinate.x,
                          block->worldCoordinate.y});
    }
    return blocks;
}

// The first thing the replayed game and the kept turn disagree on; empty when none.
std::string Difference(const SavedTurn& reached, const SavedTurn& saved) {
    // The first mismatch is the reason given, so the turn comes first: a replay that stops
    // elsewhere can differ in everything below too.
    if (reached.turn != saved.turn) {
        return "the record reaches turn " + std::to_string(reached.turn) + ", the game was kept at turn " +
               std::to_string(saved.turn);
    }
    if (reached.score != saved.score) {
        return "the record reaches score " + std::to_string(reached.score) + ", the game was kept at " +
               std::to_string(saved.score);
    }
    if (reached.level != saved.level || reached.experience != saved.experience) {
        return "the record reaches level " + std::to_string(reached.level) + " with " +
               std::to_string(reached.experience) + " experience, the game was kept at level " +
               std::to_string(saved.level) + " with " + std::to_string(saved.experience);
    }
    // The lists are compared in order, so equal blocks listed in another order count as a
    // difference.
    if (reached.gameBoard != saved.gameBoard) {
        return "the record reaches another game board";
    }
    if (reached.spawningBoard != saved.spawningBoard) {
        return "the record reaches other waiting blocks";
    }
    if (reached.generator != saved.generator) {
        return "the record reaches other generator counters";
    }
    if (reached.continuedAtTurn != saved.continuedAtTurn) {
        return "the record continues at another turn";
    }
    if (reached.dealStream != saved.dealStream) {
        return "the record leaves the deal at another draw";
    }
    // The advisor's stream is not compared: Resume restores it from the kept turn.
    return {};
}

} // namespace

SavedTurn SavedTurn::Of(const GameRecord& record, const GameState& state) {
    SavedTurn saved;
    saved.record = record;
    saved.gameBoard = BlocksOf(state.gameBoard);
    saved.spawningBoard = BlocksOf(state.spawningBoard);
    saved.score = state.score;
    saved.level = state.level;
    saved.experience = state.levelProgress.LevelExp();
    saved.turn = state.turn;
    saved.generator = state.generator;
    saved.continuedAtTurn = state.continuedAtTurn;
    // Read from the running streams, not from the state, so a draw between the turn's start and
    // this call would be kept too.
    saved.dealStream = engine::Random::Deal().SaveState();
    saved.advisorStream = engine::Random::Advisor().SaveState();
    return saved;
}

ResumedGame Resume(const SavedTurn& saved) {
    // Read before the replay, so that a refusal can put these counters back.
    const BlockTypeConcrete::Counters before = BlockTypeConcrete::GetCounters();
    const auto refuse = [&before](std::string why) {
        BlockTypeConcrete::SetCounters(before);
        return ResumedGame{std::nullopt, std::move(why)};
    };
    Game game;
    const ReplayResult replayed = ReplayOnto(saved.record, game);
    if (!replayed.Matches()) {
        return refuse(replayed.why);
    }
    if (game.IsWaitingForContinuation() || game.HasFullBoard()) {
        return refuse("the record ends a game that is over");
    }
    // As the turn loop does before a turn: an emptied board takes the waiting blocks at once.
    while (game.HasEmptyBoard()) {
        (void)game.DropWaitingBlocks();
        (void)game.DealWaitingBlocks();
    }
    // Taken after the loop above, as its deals change the waiting blocks that are compared next.
    SavedTurn reached = SavedTurn::Of(saved.record, game.State());
    if (std::string why = Difference(reached, saved); !why.empty()) {
        return refuse(why);
    }
    // Left until everything else matches; a state that cannot be restored still refuses the game.
    if (!engine::Random::Advisor().RestoreState(saved.advisorStream)) {
        return refuse("the advisor's stream is no state of it");
    }
    // Must come before the return, which moves the game away.
    BlockTypeConcrete::SetCounters(game.State().generator);
    return ResumedGame{std::move(game), {}};
}

} // namespace rules

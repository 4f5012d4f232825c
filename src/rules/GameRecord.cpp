// A game's record, and the rules playing it again.
#include "rules/GameRecord.h"

#include "rules/Game.h"

#include "random/Random.h"

#include <cstddef>
#include <string>

namespace rules {

// Moves and continuations start empty and the rules version is the current one. The score is taken
// too, so a record without moves already has a final score to compare.
GameRecord GameRecord::StartOf(uint64_t gameSeed, const GameState& state) {
    GameRecord record;
    record.gameSeed = gameSeed;
    record.generator = state.generator;
    record.level = state.level;
    record.experience = state.levelProgress.LevelExp();
    record.finalScore = state.score;
    return record;
}

// `after` is the state once Game::Move has run, with the turn already counted, while `moved` must
// still have its place from before the move.
void GameRecord::AddMove(const GameState& after, const Block& moved, int32_t columns) {
    // The first cell of the shape is stored, not worldCoordinate itself, because BlockAt finds a
    // block only by a square it covers. A block at (2, 0) whose first cell is (1, 0) is recorded
    // as (3, 0).
    const SquareCoordinate square = moved.worldCoordinate + moved.LocalCells().front();
    moves.push_back({after.turn, square.x, square.y, columns});
    finalScore = after.score;
}

void GameRecord::AddContinuation(const GameState& after) {
    // Continue leaves the turn alone, so this is the number of the move that filled the board, the
    // one ReplayOnto compares with.
    continuedAtTurns.push_back(after.turn);
    finalScore = after.score;
}

namespace {

// Any covered cell matches, not just the first, and an empty square gives null. The pointer leads
// into the board's list and holds until the board changes.
const BlockPtr* BlockAt(const Board& board, int32_t x, int32_t y) {
    for (const BlockPtr& block : board.GetBlocks()) {
        for (const SquareCoordinate& cell : block->LocalCells()) {
            if (block->worldCoordinate.x + cell.x == x && block->worldCoordinate.y + cell.y == y) {
                return &block;
            }
        }
    }
    return nullptr;
}

ReplayResult Refused(const Game& game, int32_t turn, std::string why) {
    return {ReplayResult::Outcome::IllegalMove, game.State().score, turn,
            "illegal move at turn " + std::to_string(turn) + ": " + why};
}

} // namespace

// Repeats the turn loop's order of calls. The two Unplayable checks come before anything is seeded
// or assigned, so they leave `game` and the random streams untouched; a later refusal leaves the
// game at the point it had reached.
ReplayResult ReplayOnto(const GameRecord& record, Game& game) {
    if (record.rulesVersion != RulesVersion) {
        return {ReplayResult::Outcome::Unplayable, 0, 0,
                "the record is of rules version " + std::to_string(record.rulesVersion) +
                    ", these are version " + std::to_string(RulesVersion)};
    }
    // GameSetup carries a level but no experience, so a record that starts part of the way to the
    // next level could not be set up again.
    if (record.level < 1 || record.experience != 0) {
        return {ReplayResult::Outcome::Unplayable, 0, 0,
                "no game starts at level " + std::to_string(record.level) + " with " +
                    std::to_string(record.experience) + " experience"};
    }
    // The seed must be in place before Open, which makes the first draws.
    engine::Random::SeedGame(record.gameSeed);
    game = Game(GameSetup{record.level, record.generator});
    (void)game.Open();
    // Index of the next recorded continuation not yet used; it moves on only when a full board
    // meets its turn number.
    size_t continuation = 0;
    for (const RecordedMove& move : record.moves) {
        const int32_t turn = game.State().turn + 1;
        // The moves must be numbered 1, 2, 3 and so on: a gap, a repeat or a swapped pair is
        // refused here.
        if (move.turn != turn) {
            return Refused(game, turn, "the record's next move is numbered " + std::to_string(move.turn));
        }
        if (game.HasFullBoard()) {
            return Refused(game, turn, "the game is over");
        }
        // The recorded square refers to the board after these drops, so they come before the block
        // is looked up.
        while (game.HasEmptyBoard()) {
            (void)game.DropWaitingBlocks();
            (void)game.DealWaitingBlocks();
        }
        const BlockPtr* block = BlockAt(game.State().gameBoard, move.x, move.y);
        if (block == nullptr) {
            return Refused(game, turn,
                           "no block at column " + std::to_string(move.x) + ", row " +
                               std::to_string(move.y));
        }
        // Move itself checks only that the block is on the board, so the drag range has to be
        // tested first.
        if (!game.IsLegalMove(**block, move.columns)) {
            return Refused(game, turn,
                           "the block at column " + std::to_string(move.x) + ", row " +
                               std::to_string(move.y) + " cannot slide " + std::to_string(move.columns) +
                               " columns");
        }
        const MoveResult result = game.Move(**block, move.columns);
        if (result.gameOver) {
            // The size is tested first, so the list is not read past its end when every
            // continuation has been used.
            if (continuation == record.continuedAtTurns.size() ||
                record.continuedAtTurns[continuation] != turn) {
                continue; // the end, unless another move follows (refused above)
            }
            ++continuation;
            (void)game.Continue();
        }
        (void)game.DealWaitingBlocks();
    }
    // A continuation left over means that the board was not full after its move. With
    // continuedAtTurns {4} and a fourth move that cleared a row, the index stays 0 and turn 4 is
    // reported.
    if (continuation != record.continuedAtTurns.size()) {
        const int32_t turn = record.continuedAtTurns[continuation];
        return Refused(game, turn, "a continuation where the board was not full");
    }
    const int64_t score = game.State().score;
    if (score != record.finalScore) {
        return {ReplayResult::Outcome::ScoreDiffers, score, game.State().turn,
                "score " + std::to_string(score) + " instead of " + std::to_string(record.finalScore)};
    }
    return {ReplayResult::Outcome::Matches, score, game.State().turn, ""};
}

ReplayResult Replay(const GameRecord& record) {
    // The generator's counters live in the generator itself while the replay deals.
    const BlockTypeConcrete::Counters before = BlockTypeConcrete::GetCounters();
    Game game;
    ReplayResult result = ReplayOnto(record, game);
    // Put back whichever outcome ReplayOnto returned, since each deal of the replay overwrote the
    // counters that a game in progress may share.
    BlockTypeConcrete::SetCounters(before);
    return result;
}

} // namespace rules

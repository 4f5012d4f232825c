// The turn loop: lays out a game, waits for each move, shows it combo by combo, brings in new
// blocks, raises the warning, ends the game on a full board and continues it after a video, at
// the pace of the view's animations; what happens is decided by the rules (rules::Game).
#pragma once

#include "flow/GameInput.h"

#include "board/Board.h"
#include "rules/Game.h"
#include "rules/GameRecord.h"
#include "rules/GameTally.h"
#include "rules/SavedTurn.h"
#include "rules/TurnResult.h"

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class BoardGUI;
class BoardHintManager;
class HumanInput;
class BoardSuggestionManager;

// A component of the game scene's board object; the board view and the hint and suggestion
// managers sit on that object or among its children. Asks the rules for every deal, move and
// continuation, hands each board of the result to the view in turn, announces on the bus what
// the rest of the game reacts to, and paces itself only with fixed waits long enough for the
// view's animations. At most one of its two routines runs at a time.
class GameplayManager final : public engine::Behaviour<GameplayManager> {
public:
    GameplayManager() = default;
    // A copy shares nothing: it builds its own game and inputs when it is created.
    GameplayManager(const GameplayManager& other);
    ~GameplayManager() override;

    // [Scene data] Whether the game scene is being played, read every frame the loop waits for a
    // move; the player's input is read only while it says so. Unset: always playing.
    void SetIsPlayingQuery(std::function<bool()> isPlaying) { _isPlaying = std::move(isPlaying); }
    // [Scene data] The player's level when the game starts (the saved one), read once, when the
    // game is laid out. Unset: level 1.
    void SetStartingLevelQuery(std::function<int32_t()> level) { _startingLevel = std::move(level); }
    // [Scene data] Asked once when a new game is laid out on a drawn seed (not for a resumed
    // game, nor for one whose seed was given, engine::Random::GiveNextGameSeed): a seed to play
    // instead, or nullopt to keep the drawn one. The drawn seed is taken from the run's stream
    // either way, so the games after this one get the seeds they would have had. Unset: the
    // drawn seed.
    void SetGameSeedQuery(std::function<std::optional<uint64_t>()> seed) { _gameSeedQuery = std::move(seed); }

    // [Scene data] Where the game in play is kept between runs; each hook may be left unset.
    struct Keeper {
        // Read once, when the game is laid out: a kept game to resume instead of a new one.
        std::function<std::optional<rules::SavedTurn>()> take;
        // The kept game did not check out (rules::Resume says why, in one line): a new game
        // starts instead.
        std::function<void(const std::string& why)> refused;
        // The kept game goes on from this state; called before anything of it is shown.
        std::function<void(const rules::GameState& state)> resumed;
        // The start of every turn (after an emptied board took the waiting blocks, before the
        // advisor's draw): the game as it stands, to keep.
        std::function<void(const rules::SavedTurn& turn)> settled;
    };
    void SetKeeper(Keeper keeper) { _keeper = std::move(keeper); }

    // [Tools and tests] Opens the game with these blocks instead of drawn ones: the first blocks
    // fall into place at once and the waiting blocks stand above; later sets are drawn as usual.
    // Only before the first frame.
    void SetOpening(Board firstBlocks, Board waitingBlocks) {
        _opening = Opening{std::move(firstBlocks), std::move(waitingBlocks)};
    }

    // [Inspection, for tests and tools]
    // The game board as far as the loop has shown it: during a chain the rules are ahead of it.
    [[nodiscard]] const Board& GameBoard() const { return _gameBoard; }
    [[nodiscard]] const Board& SpawningBoard() const { return _rules.State().spawningBoard; }
    // The game itself: its state is that of the end of the last action.
    [[nodiscard]] const rules::Game& Rules() const { return _rules; }
    [[nodiscard]] bool IsGameFlowRunning() const { return _gameFlow.IsRunning(); }
    // The loop waits for the player's move (W1 to W3).
    [[nodiscard]] bool IsWaitingForMove() const { return _waitingForMove; }
    // The advisor's move of this turn, or null.
    [[nodiscard]] const BlockPtr& DraggedAIBlock() const { return _draggedAIBlock; }
    // The seed this game's deal and advisor streams started from (engine::Random::StartGame);
    // the same seed and moves give the same game.
    [[nodiscard]] uint64_t GameSeed() const { return _gameSeed; }
    // The game so far as the rules took it: its start, every move and continuation, and the
    // score after the last of them (rules::Replay plays it again).
    [[nodiscard]] const rules::GameRecord& Record() const { return _record; }
    // The player's move source (pointer and keys).
    [[nodiscard]] const HumanInput* PlayerInput() const;
    // The chains of the game so far, for the player's statistics.
    [[nodiscard]] const rules::GameTally& Tally() const { return _tally; }
    // This game goes on from a kept one rather than from its first blocks.
    [[nodiscard]] bool IsResumed() const { return _resumedAtTurn.has_value(); }
    // The moves the kept game had made when it was resumed; none for a new game.
    [[nodiscard]] std::optional<int32_t> ResumedAtTurn() const { return _resumedAtTurn; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine RunGameFlow();
    engine::Routine ContinueToPlayGame();
    // One combo step of the last result, C1 to C5: the rainbow pass and its flash, the row pass,
    // the explosion effects, the fall of the game board and the step's sound. The step lives in a
    // member result until the routine is over.
    engine::Routine ShowComboStep(rules::ChainStep* step);
    void StopGameFlow();
    void PickUpWhereLeftOff();
    void OnWatchedAds();

    // Lays out the kept game and starts its turn; false (and the new game's streams as they
    // were) when it does not check out.
    bool ResumeFrom(const rules::SavedTurn& kept);
    void BringInNewBlocks();
    // Shows the waiting blocks faded above the board and tells the hint where everything is.
    void ShowWaitingBlocks();
    [[nodiscard]] bool IsPlaying() const { return !_isPlaying || _isPlaying(); }
    [[nodiscard]] BoardGUI* View() const;

    rules::Game _rules;
    Board _gameBoard;
    std::unique_ptr<GameInput> _humanInput;
    // The advisor's name in the design of the turn loop, kept so the two read alike; no header or
    // macro of the toolchains this builds with uses it.
    std::unique_ptr<GameInput> _AIInput; // NOLINT(bugprone-reserved-identifier)
    engine::Handle<BoardGUI> _boardGUI;
    engine::Handle<BoardHintManager> _boardHint;
    engine::Handle<BoardSuggestionManager> _boardSuggestionManager;
    std::function<bool()> _isPlaying;
    std::function<int32_t()> _startingLevel;
    std::function<std::optional<uint64_t>()> _gameSeedQuery;
    Keeper _keeper;

    // Kept across the routines' waits: the advisor's move, and what the last move or
    // continuation did, shown board by board.
    BlockPtr _draggedAIBlock;
    rules::MoveResult _move;
    rules::ContinueResult _continuation;

    struct Opening {
        Board firstBlocks;
        Board waitingBlocks;
    };
    std::optional<Opening> _opening;

    uint64_t _gameSeed = 0;
    rules::GameRecord _record;
    rules::GameTally _tally;
    engine::RoutineHandle _gameFlow;
    bool _waitingForMove = false;
    std::optional<int32_t> _resumedAtTurn;
};

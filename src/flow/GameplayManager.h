// The turn loop: lays out a game, waits for each move, resolves it combo by combo, brings in new
// blocks, raises the warning, ends the game on a full board and continues it after a video.
#pragma once

#include "flow/GameInput.h"

#include "board/BlockSolver.h"
#include "board/Board.h"
#include "board/ComboResults.h"
#include "generation/BlockCreator.h"

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class BoardGUI;
class BoardHintManager;
class BoardSuggestionManager;

// A component of the game scene's board object; the board view and the hint and suggestion
// managers sit on that object or among its children. Decides everything on the model, hands
// every new board to the view, announces on the bus what the rest of the game reacts to, and
// paces itself only with fixed waits long enough for the view's animations. At most one of
// its two routines runs at a time.
class GameplayManager final : public engine::Behaviour<GameplayManager> {
public:
    GameplayManager() = default;
    // A copy shares nothing: it builds its own board, spawners and inputs when it is created.
    GameplayManager(const GameplayManager& other);
    ~GameplayManager() override;

    // [Scene data] Whether the game scene is being played, read every frame the loop waits for a
    // move; the player's input is read only while it says so. Unset: always playing.
    void SetIsPlayingQuery(std::function<bool()> isPlaying) { _isPlaying = std::move(isPlaying); }

    // [Tools and tests] Opens the game with these blocks instead of drawn ones: the first blocks
    // fall into place at once and the waiting blocks stand above; later sets are drawn as usual.
    // Only before the first frame.
    void SetOpening(Board firstBlocks, Board waitingBlocks) {
        _opening = Opening{std::move(firstBlocks), std::move(waitingBlocks)};
    }

    // [Inspection, for tests and tools]
    [[nodiscard]] const Board& GameBoard() const { return _gameBoard; }
    [[nodiscard]] const Board& SpawningBoard() const { return _spawningBoard; }
    [[nodiscard]] bool IsGameFlowRunning() const { return _gameFlow.IsRunning(); }
    // The loop waits for the player's move (W1 to W3).
    [[nodiscard]] bool IsWaitingForMove() const { return _waitingForMove; }
    // The advisor's move of this turn, or null.
    [[nodiscard]] const BlockPtr& DraggedAIBlock() const { return _draggedAIBlock; }
    // The seed this game's deal and advisor streams started from (engine::Random::StartGame);
    // the same seed and moves give the same game.
    [[nodiscard]] uint64_t GameSeed() const { return _gameSeed; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine RunGameFlow();
    engine::Routine ContinueToPlayGame();
    // One combo step, C1 to C5: the rainbow pass and its flash, the row pass, the explosion
    // effects, the fall of the game board and the step's sound. Leaves the step's full-row
    // count in _clearRows and counts the step in _combosCount.
    engine::Routine SolveComboStep();
    void StopGameFlow();
    void PickUpWhereLeftOff();
    void OnWatchedAds();

    void BringInNewBlocks();
    // Shows the waiting blocks faded above the board and tells the hint where everything is.
    void ShowWaitingBlocks();
    // The game board's blocks and all waiting blocks fall together, game-board blocks first.
    void DropTheWaitingBlocks(bool gradual);
    [[nodiscard]] bool IsPlaying() const { return !_isPlaying || _isPlaying(); }
    [[nodiscard]] BoardGUI* View() const;

    Board _gameBoard;
    Board _spawningBoard;
    std::unique_ptr<BlockCreator> _bottomBlockCreator;
    std::unique_ptr<BlockCreator> _topBlockCreator;
    BlockSolver _blockSolver;
    std::unique_ptr<GameInput> _humanInput;
    // The advisor's name in the design of the turn loop, kept so the two read alike; no header or
    // macro of the toolchains this builds with uses it.
    std::unique_ptr<GameInput> _AIInput; // NOLINT(bugprone-reserved-identifier)
    engine::Handle<BoardGUI> _boardGUI;
    engine::Handle<BoardHintManager> _boardHint;
    engine::Handle<BoardSuggestionManager> _boardSuggestionManager;
    std::function<bool()> _isPlaying;

    // Kept across the routines' waits.
    BlockPtr _draggedAIBlock;
    int32_t _combosCount = 0;
    int32_t _clearRows = 0;
    std::optional<ComboPreSolver> _comboPreSolver;

    struct Opening {
        Board firstBlocks;
        Board waitingBlocks;
    };
    std::optional<Opening> _opening;

    uint64_t _gameSeed = 0;
    engine::RoutineHandle _gameFlow;
    bool _waitingForMove = false;
    // AskContinueToPlay was published and no continuation has begun: the one moment a watched
    // video may continue the game.
    bool _waitingForContinuation = false;
};

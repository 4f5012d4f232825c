// The turn loop of one game.
#include "flow/GameplayManager.h"

#include "audio/SoundManager.h"
#include "bus/EventManager.h"
#include "flow/AIInput.h"
#include "flow/BoardHintManager.h"
#include "flow/BoardSuggestionManager.h"
#include "flow/HumanInput.h"
#include "view/BoardGUI.h"

#include "board/types/BlockDefinition.h"
#include "board/types/BoardDefinition.h"
#include "generation/BlockTypeConcrete.h"
#include "random/Random.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Tween.h"

#include <utility>
#include <vector>

namespace {

// Every cue plays at full volume.
constexpr float CueVolume = 1.0f;

} // namespace

GameplayManager::GameplayManager(const GameplayManager& other)
    : engine::Behaviour<GameplayManager>(other), _isPlaying(other._isPlaying),
      _startingLevel(other._startingLevel), _gameSeedQuery(other._gameSeedQuery), _keeper(other._keeper) {}

GameplayManager::~GameplayManager() = default;

BoardGUI* GameplayManager::View() const { return _boardGUI.Get(); }

const HumanInput* GameplayManager::PlayerInput() const {
    // Made as a HumanInput in Awake, and only there.
    return static_cast<const HumanInput*>(_humanInput.get());
}

void GameplayManager::Awake() {
    _gameBoard = Board();
    _humanInput = std::make_unique<HumanInput>();
    _AIInput = std::make_unique<AIInput>();
    // Inactive children count: the views may be switched off until the board is shown.
    _boardGUI = GetSceneObject()->GetComponentInChildren<BoardGUI>(true);
    _boardHint = GetSceneObject()->GetComponentInChildren<BoardHintManager>(true);
    _boardSuggestionManager = GetSceneObject()->GetComponentInChildren<BoardSuggestionManager>(true);
    EventManager::Subscribe<GameEventType::WatchedAds>(this, &GameplayManager::OnWatchedAds);
}

void GameplayManager::Start() {
    // Drawn (or the given one taken) even for a resumed game, so the games after it get the
    // seeds they would have had.
    const bool seedGiven = engine::Random::HasGivenGameSeed();
    _gameSeed = engine::Random::StartGame();
    if (_keeper.take) {
        if (const std::optional<rules::SavedTurn> kept = _keeper.take(); kept && ResumeFrom(*kept)) {
            return;
        }
    }
    if (!seedGiven && _gameSeedQuery) {
        if (const std::optional<uint64_t> seed = _gameSeedQuery()) {
            _gameSeed = *seed;
            engine::Random::SeedGame(_gameSeed);
        }
    }
    // The generator's counters carry on from the last game; from here on the game keeps them.
    _rules = rules::Game(
        rules::GameSetup{_startingLevel ? _startingLevel() : 1, BlockTypeConcrete::GetCounters()});
    _record = rules::GameRecord::StartOf(_gameSeed, _rules.State());
    const Board firstBlocks =
        _opening ? _rules.Open(_opening->firstBlocks, _opening->waitingBlocks) : _rules.Open();
    _gameBoard = _rules.State().gameBoard;
    if (BoardGUI* view = View()) {
        view->CreateBlocks(firstBlocks.GetBlocks(), BlockDefinition::BlurredColorAlpha);
        // The first blocks stand in their landed places at once, without animation.
        view->MoveBlocksDown(_gameBoard.GetBlocks(), false);
    }
    ShowWaitingBlocks();
    _gameFlow = StartRoutine(RunGameFlow());
}

bool GameplayManager::ResumeFrom(const rules::SavedTurn& kept) {
    rules::ResumedGame resumed = rules::Resume(kept);
    if (!resumed.game) {
        engine::Random::SeedGame(_gameSeed);
        if (_keeper.refused) {
            _keeper.refused(resumed.why);
        }
        return false;
    }
    _gameSeed = kept.record.gameSeed;
    _rules = std::move(*resumed.game);
    _record = kept.record;
    _resumedAtTurn = _rules.State().turn;
    if (_keeper.resumed) {
        _keeper.resumed(_rules.State());
    }
    _gameBoard = _rules.State().gameBoard;
    if (BoardGUI* view = View()) {
        // In the order the blocks came into play, the order the view lists them in.
        std::vector<BlockPtr> inPlay;
        for (const int32_t id : _rules.State().arrivalOrder) {
            for (const BlockPtr& block : _gameBoard.GetBlocks()) {
                if (block->ID == id) {
                    inPlay.push_back(block);
                }
            }
        }
        view->CreateBlocks(inPlay, BlockDefinition::BlurredColorAlpha);
        view->MoveBlocksDown(_gameBoard.GetBlocks(), false);
    }
    ShowWaitingBlocks();
    _gameFlow = StartRoutine(RunGameFlow());
    return true;
}

void GameplayManager::BringInNewBlocks() {
    _rules.DealWaitingBlocks();
    ShowWaitingBlocks();
}

void GameplayManager::ShowWaitingBlocks() {
    if (BoardGUI* view = View()) {
        view->CreateBlocks(SpawningBoard().GetBlocks(), BlockDefinition::BlurredColorAlpha);
    }
    if (BoardHintManager* hint = _boardHint.Get()) {
        hint->UpdateStatus(_gameBoard, SpawningBoard());
    }
}

engine::Routine GameplayManager::RunGameFlow() {
    for (;;) {
        // T1: in play the board is never full here; a full one ends the routine silently.
        if (_rules.HasFullBoard()) {
            co_return;
        }
        // T2: an emptied board gets the waiting blocks by themselves, so there is always a move.
        if (_rules.HasEmptyBoard()) {
            co_await engine::WaitForSeconds{BoardDefinition::AutoDropTopBlocksDelayTime}; // 0.5 s
            _gameBoard = _rules.DropWaitingBlocks();
            if (BoardGUI* view = View()) {
                view->MoveBlocksDown(_gameBoard.GetBlocks(), true);
            }
            co_await engine::WaitForSeconds{BlockDefinition::MovingSpeedWaitBeforePlayingSound}; // 0.08 s
            SoundManager::Instance().PlaySound(SoundManager::Instance().blocksFallSFXClip, CueVolume);
            co_await engine::WaitForSeconds{BlockDefinition::MovingSpeedWaitAfterPlayingSound}; // 0.12 s
            BringInNewBlocks();
            co_await engine::NextFrame{};
            continue;
        }
        // The turn starts here: what is kept now resumes to this very turn, the advisor's draw
        // below included.
        if (_keeper.settled) {
            _keeper.settled(rules::SavedTurn::Of(_record, _rules.State()));
        }
        // T3: the advisor is asked once per turn; its answer serves every frame of the wait.
        _draggedAIBlock = _AIInput->GetDraggedBlock(_gameBoard, SpawningBoard());

        _waitingForMove = true;
        for (;;) {
            // W1: the suggestion runs before the input, so a held block (which resets the
            // clock every frame) never sees it shown.
            BoardSuggestionManager* suggestion = _boardSuggestionManager.Get();
            if (_draggedAIBlock && suggestion != nullptr) {
                if (suggestion->CanShowSuggestion()) {
                    EventManager::Publish<GameEventType::ShowBlockSuggestion>(_draggedAIBlock);
                    if (BoardGUI* view = View()) {
                        view->StartSlidingABlock(_draggedAIBlock);
                    }
                } else if (suggestion->HasHiddenSuggestion()) {
                    suggestion->Restore();
                    if (BoardGUI* view = View()) {
                        view->StopSlidingABlock(_draggedAIBlock);
                    }
                }
            }
            // W2: pausing stops only this; the clock above and any resolving go on.
            if (IsPlaying()) {
                const BlockPtr block = _humanInput->GetDraggedBlock(_gameBoard, SpawningBoard());
                if (block) {
                    _waitingForMove = false;
                    EventManager::Publish<GameEventType::HideWarningLayer>();
                    SoundManager::Instance().PlaySound(SoundManager::Instance().moveABlockSFXClip, CueVolume);
                    // The whole turn is decided here; the loop shows it from now on.
                    _move = _rules.Move(*block, block->DraggingSquaresCount());
                    _record.AddMove(_rules.State(), *block, block->DraggingSquaresCount());
                    _tally.Add(_move.chain);
                    _gameBoard = std::move(_move.movedBoard);
                    if (BoardGUI* view = View()) {
                        view->MoveABlockHorizontal(_gameBoard.GetBlocks(), block);
                    }
                    co_await engine::NextFrame{};
                    break;
                }
            }
            // W3
            co_await engine::NextFrame{};
        }

        // M1: the moved block, the rest of the board and the waiting blocks fall together.
        _gameBoard = std::move(_move.fallenBoard);
        if (BoardGUI* view = View()) {
            view->MoveBlocksDown(_gameBoard.GetBlocks(), true);
        }
        co_await engine::WaitForSeconds{BlockDefinition::MovingSpeedWaitBeforePlayingSound}; // 0.08 s
        // M2
        SoundManager::Instance().PlaySound(SoundManager::Instance().blocksFallSFXClip, CueVolume);
        co_await engine::WaitForSeconds{BlockDefinition::MovingSpeedWaitAfterPlayingSound}; // 0.12 s
        // C1 to C6: a full row is resolved before the board is tested for full (E2), so a move
        // that fills row 13 but completes a row plays on.
        if (!_move.chain.empty()) {
            for (size_t step = 0;;) {
                co_await ShowComboStep(&_move.chain[step]);
                EventManager::Publish<GameEventType::ClearRows>(_move.chain[step].clearRows,
                                                                _move.chain[step].combosCount);
                if (++step == _move.chain.size()) {
                    break;
                }
                co_await engine::WaitForSeconds{BoardDefinition::WaitForNextComboDelayTime}; // 0.8 s
            }
            StopGameFlow();
            co_return;
        }

        // E1: a move that clears rows never shows the warning, even with row 10 still taken.
        if (_move.warning) {
            EventManager::Publish<GameEventType::ShowWarningLayer>();
        }
        // E2: the only way a game ends; from here a watched video may continue it.
        if (_move.gameOver) {
            EventManager::Publish<GameEventType::HideWarningLayer>();
            co_await engine::WaitForSeconds{BoardDefinition::WaitForAskingContinueGameTime}; // 0.5 s
            EventManager::Publish<GameEventType::AskContinueToPlay>();
            co_return;
        }
        // E3
        BringInNewBlocks();
        _draggedAIBlock = nullptr;
        co_await engine::NextFrame{};
    }
}

engine::Routine GameplayManager::ShowComboStep(rules::ChainStep* step) {
    // C1: the rainbow pass.
    const bool hasRainbowCombo = step->preSolver.hasRainbowCombo;
    if (hasRainbowCombo) {
        if (BoardGUI* view = View()) {
            view->PreSolveCombos(step->preSolver);
        }
        co_await engine::WaitForSeconds{BoardDefinition::BlocksFlashingWaitingTime}; // 1.2 s
    }
    // C2: the view shows the solved board in this frame's drawing before the effects start.
    _gameBoard = step->solver.returnedBoard;
    if (BoardGUI* view = View()) {
        view->SolveCombos(step->solver);
    }
    co_await engine::EndOfFrame{};
    // C3
    if (BoardGUI* view = View()) {
        view->CreateBlockExplosionEffects();
    }
    co_await engine::WaitForSeconds{BoardDefinition::BlocksExplodingWaitingTime}; // 0.15 s
    // C4: the game board alone falls; the waiting blocks stay above.
    _gameBoard = std::move(step->fallenBoard);
    if (BoardGUI* view = View()) {
        view->MoveBlocksDown(_gameBoard.GetBlocks(), true);
    }
    co_await engine::WaitForSeconds{BlockDefinition::MovingSpeedWaitBeforePlayingSound}; // 0.08 s
    // C5: the chain's clips go on with the step; the sound manager stays on the last one.
    SoundManager& sound = SoundManager::Instance();
    if (hasRainbowCombo) {
        sound.PlaySound(sound.blockHasRainbowComboSFXClip, CueVolume);
    } else {
        sound.PlaySound(sound.blocksCombosSFXClips, step->step - 1, CueVolume);
    }
    co_await engine::WaitForSeconds{BlockDefinition::MovingSpeedWaitAfterPlayingSound}; // 0.12 s
}

void GameplayManager::StopGameFlow() {
    // The routine that calls this ends right after; the next starts 0.8 s later.
    engine::Tween::DelayedCall(*this, BoardDefinition::WaitForNextComboDelayTime,
                               [this] { PickUpWhereLeftOff(); });
}

void GameplayManager::PickUpWhereLeftOff() {
    BringInNewBlocks();
    _gameFlow = StartRoutine(RunGameFlow());
}

void GameplayManager::OnWatchedAds() {
    // Only a game that ended on a full board continues, and only once per offer: a stray
    // notice during play would run two loops over one board.
    if (!_rules.IsWaitingForContinuation() || _gameFlow.IsRunning()) {
        return;
    }
    // Decided at once; the loop shows it from now on.
    _continuation = _rules.Continue();
    _record.AddContinuation(_rules.State());
    _tally.Add(_continuation.chain);
    _gameFlow = StartRoutine(ContinueToPlayGame());
}

engine::Routine GameplayManager::ContinueToPlayGame() {
    co_await engine::WaitForSeconds{BoardDefinition::AdsWatchedDelayTime}; // 0.5 s
    // Every block whose bottom row is below row 7 goes.
    if (BoardGUI* view = View()) {
        view->Delete6BottomRows();
    }
    co_await engine::WaitForSeconds{BoardDefinition::BlocksFallingAfterWatchingAdsTime}; // 0.6 s
    // What stays falls in the order it came into play, the order the view lists its blocks in.
    _gameBoard = std::move(_continuation.fallenBoard);
    if (BoardGUI* view = View()) {
        view->MoveBlocksDown(_gameBoard.GetBlocks(), true);
    }
    co_await engine::WaitForSeconds{1.0f / BlockDefinition::MovingSpeed}; // 0.2 s
    // Rows cleared here score nothing: no ClearRows.
    for (size_t step = 0; step < _continuation.chain.size(); ++step) {
        co_await ShowComboStep(&_continuation.chain[step]);
        if (step + 1 < _continuation.chain.size()) {
            co_await engine::WaitForSeconds{BoardDefinition::WaitForNextComboDelayTime}; // 0.8 s
        }
    }
    BringInNewBlocks();
    co_await engine::EndOfFrame{};
    _gameFlow = StartRoutine(RunGameFlow());
}

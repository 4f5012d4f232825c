// The turn loop of one game.
#include "flow/GameplayManager.h"

#include "audio/SoundManager.h"
#include "bus/EventManager.h"
#include "flow/AIInput.h"
#include "flow/BoardHintManager.h"
#include "flow/BoardSuggestionManager.h"
#include "flow/HumanInput.h"
#include "view/BoardGUI.h"

#include "board/BlockUtils.h"
#include "board/BoardBuilder.h"
#include "board/BoardUtils.h"
#include "board/types/BlockDefinition.h"
#include "board/types/BoardDefinition.h"
#include "generation/BottomBlockCreator.h"
#include "generation/TopBlockCreator.h"
#include "random/Random.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Tween.h"

#include <algorithm>

namespace {

// Every cue plays at full volume.
constexpr float CueVolume = 1.0f;
// ClearRows carries the step's number in the chain, 1 to 6.
constexpr int32_t MaxComboNumber = 6;

} // namespace

GameplayManager::GameplayManager(const GameplayManager& other)
    : engine::Behaviour<GameplayManager>(other), _isPlaying(other._isPlaying) {}

GameplayManager::~GameplayManager() = default;

BoardGUI* GameplayManager::View() const { return _boardGUI.Get(); }

void GameplayManager::Awake() {
    _gameBoard = BoardBuilder().Build();
    _bottomBlockCreator = std::make_unique<BottomBlockCreator>();
    _topBlockCreator = std::make_unique<TopBlockCreator>();
    _blockSolver = BlockSolver();
    _humanInput = std::make_unique<HumanInput>();
    _AIInput = std::make_unique<AIInput>();
    // Inactive children count: the views may be switched off until the board is shown.
    _boardGUI = GetSceneObject()->GetComponentInChildren<BoardGUI>(true);
    _boardHint = GetSceneObject()->GetComponentInChildren<BoardHintManager>(true);
    _boardSuggestionManager = GetSceneObject()->GetComponentInChildren<BoardSuggestionManager>(true);
    EventManager::Subscribe<GameEventType::WatchedAds>(this, &GameplayManager::OnWatchedAds);
}

void GameplayManager::Start() {
    _gameSeed = engine::Random::StartGame();
    _spawningBoard = _opening ? _opening->firstBlocks : _bottomBlockCreator->CreateBlocks(_gameBoard);
    if (BoardGUI* view = View()) {
        view->CreateBlocks(_spawningBoard.GetBlocks(), BlockDefinition::BlurredColorAlpha);
    }
    // The first blocks stand in their landed places at once, without animation.
    DropTheWaitingBlocks(false);
    if (_opening) {
        _spawningBoard = _opening->waitingBlocks;
        ShowWaitingBlocks();
    } else {
        BringInNewBlocks();
    }
    _gameFlow = StartRoutine(RunGameFlow());
}

void GameplayManager::BringInNewBlocks() {
    _spawningBoard = _topBlockCreator->CreateBlocks(_gameBoard);
    ShowWaitingBlocks();
}

void GameplayManager::ShowWaitingBlocks() {
    if (BoardGUI* view = View()) {
        view->CreateBlocks(_spawningBoard.GetBlocks(), BlockDefinition::BlurredColorAlpha);
    }
    if (BoardHintManager* hint = _boardHint.Get()) {
        hint->UpdateStatus(_gameBoard, _spawningBoard);
    }
}

void GameplayManager::DropTheWaitingBlocks(bool gradual) {
    // The spawning board keeps its blocks until new ones are brought in.
    std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&_gameBoard, &_spawningBoard});
    _gameBoard = _blockSolver.MoveBlocksDown(falling);
    if (BoardGUI* view = View()) {
        view->MoveBlocksDown(_gameBoard.GetBlocks(), gradual);
    }
}

engine::Routine GameplayManager::RunGameFlow() {
    for (;;) {
        // T1: in play the board is never full here; a full one ends the routine silently.
        if (_gameBoard.IsFull()) {
            co_return;
        }
        // T2: an emptied board gets the waiting blocks by themselves, so there is always a move.
        if (_gameBoard.IsEmpty()) {
            co_await engine::WaitForSeconds{BoardDefinition::AutoDropTopBlocksDelayTime}; // 0.5 s
            DropTheWaitingBlocks(true);
            co_await engine::WaitForSeconds{BlockDefinition::MovingSpeedWaitBeforePlayingSound}; // 0.08 s
            SoundManager::Instance().PlaySound(SoundManager::Instance().blocksFallSFXClip, CueVolume);
            co_await engine::WaitForSeconds{BlockDefinition::MovingSpeedWaitAfterPlayingSound}; // 0.12 s
            BringInNewBlocks();
            co_await engine::NextFrame{};
            continue;
        }
        // T3: the advisor is asked once per turn; its answer serves every frame of the wait.
        _draggedAIBlock = _AIInput->GetDraggedBlock(_gameBoard, _spawningBoard);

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
                const BlockPtr block = _humanInput->GetDraggedBlock(_gameBoard, _spawningBoard);
                if (block) {
                    _waitingForMove = false;
                    EventManager::Publish<GameEventType::HideWarningLayer>();
                    SoundManager::Instance().PlaySound(SoundManager::Instance().moveABlockSFXClip, CueVolume);
                    _gameBoard = _blockSolver.MoveABlockHorizontal(_gameBoard, block);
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
        DropTheWaitingBlocks(true);
        co_await engine::WaitForSeconds{BlockDefinition::MovingSpeedWaitBeforePlayingSound}; // 0.08 s
        // M2
        SoundManager::Instance().PlaySound(SoundManager::Instance().blocksFallSFXClip, CueVolume);
        co_await engine::WaitForSeconds{BlockDefinition::MovingSpeedWaitAfterPlayingSound}; // 0.12 s
        // M3
        _combosCount = 0;

        // C1 to C6: a full row is resolved before the board is tested for full (E2), so a move
        // that fills row 13 but completes a row plays on.
        if (_gameBoard.HasAComboInGame()) {
            for (;;) {
                co_await SolveComboStep();
                EventManager::Publish<GameEventType::ClearRows>(_clearRows,
                                                                std::clamp(_combosCount, 1, MaxComboNumber));
                if (!_gameBoard.HasAComboInGame()) {
                    break;
                }
                co_await engine::WaitForSeconds{BoardDefinition::WaitForNextComboDelayTime}; // 0.8 s
            }
            StopGameFlow();
            co_return;
        }

        // E1: a move that clears rows never shows the warning, even with row 10 still taken.
        if (_gameBoard.IsAtWarningState()) {
            EventManager::Publish<GameEventType::ShowWarningLayer>();
        }
        // E2: the only way a game ends.
        if (_gameBoard.IsFull()) {
            EventManager::Publish<GameEventType::HideWarningLayer>();
            co_await engine::WaitForSeconds{BoardDefinition::WaitForAskingContinueGameTime}; // 0.5 s
            _waitingForContinuation = true;
            EventManager::Publish<GameEventType::AskContinueToPlay>();
            co_return;
        }
        // E3
        BringInNewBlocks();
        _draggedAIBlock = nullptr;
        co_await engine::NextFrame{};
    }
}

engine::Routine GameplayManager::SolveComboStep() {
    // C1: counted before the step is solved, whatever else the step removes.
    _clearRows = BoardUtils::GetClearRows(_gameBoard.GetSquareStatuses());
    _comboPreSolver.emplace(_blockSolver.PreSolveCombos(_gameBoard));
    const bool hasRainbowCombo = _comboPreSolver->hasRainbowCombo;
    if (hasRainbowCombo) {
        if (BoardGUI* view = View()) {
            view->PreSolveCombos(*_comboPreSolver);
        }
        co_await engine::WaitForSeconds{BoardDefinition::BlocksFlashingWaitingTime}; // 1.2 s
    }
    // C2: the view shows the solved board in this frame's drawing before the effects start.
    {
        const ComboSolver comboSolver = _blockSolver.SolveCombos(*_comboPreSolver);
        _gameBoard = comboSolver.returnedBoard;
        if (BoardGUI* view = View()) {
            view->SolveCombos(comboSolver);
        }
    }
    co_await engine::EndOfFrame{};
    // C3
    if (BoardGUI* view = View()) {
        view->CreateBlockExplosionEffects();
    }
    co_await engine::WaitForSeconds{BoardDefinition::BlocksExplodingWaitingTime}; // 0.15 s
    // C4: the game board alone falls; the waiting blocks stay above.
    {
        std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&_gameBoard});
        _gameBoard = _blockSolver.MoveBlocksDown(falling);
        if (BoardGUI* view = View()) {
            view->MoveBlocksDown(_gameBoard.GetBlocks(), true);
        }
    }
    co_await engine::WaitForSeconds{BlockDefinition::MovingSpeedWaitBeforePlayingSound}; // 0.08 s
    // C5: the chain's clips go on with the step; the sound manager stays on the last one.
    SoundManager& sound = SoundManager::Instance();
    if (hasRainbowCombo) {
        sound.PlaySound(sound.blockHasRainbowComboSFXClip, CueVolume);
    } else {
        sound.PlaySound(sound.blocksCombosSFXClips, _combosCount, CueVolume);
    }
    ++_combosCount;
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
    if (!_waitingForContinuation || _gameFlow.IsRunning()) {
        return;
    }
    _waitingForContinuation = false;
    _gameFlow = StartRoutine(ContinueToPlayGame());
}

engine::Routine GameplayManager::ContinueToPlayGame() {
    co_await engine::WaitForSeconds{BoardDefinition::AdsWatchedDelayTime}; // 0.5 s
    // Every block whose bottom row is below row 7 goes.
    if (BoardGUI* view = View()) {
        view->Delete6BottomRows();
    }
    co_await engine::WaitForSeconds{BoardDefinition::BlocksFallingAfterWatchingAdsTime}; // 0.6 s
    {
        std::vector<BlockPtr> remaining;
        if (BoardGUI* view = View()) {
            remaining = view->GetBlocks();
        } else {
            // Without a view the model alone decides what stays.
            for (const BlockPtr& block : _gameBoard.GetBlocks()) {
                if (!BlockUtils::IsDubbedBottomBlock(*block)) {
                    remaining.push_back(block);
                }
            }
        }
        _gameBoard = BoardBuilder(remaining).Build();
        std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&_gameBoard});
        _gameBoard = _blockSolver.MoveBlocksDown(falling);
        if (BoardGUI* view = View()) {
            view->MoveBlocksDown(_gameBoard.GetBlocks(), true);
        }
    }
    co_await engine::WaitForSeconds{1.0f / BlockDefinition::MovingSpeed}; // 0.2 s
    // Rows cleared here score nothing: no ClearRows.
    _combosCount = 0;
    while (_gameBoard.HasAComboInGame()) {
        co_await SolveComboStep();
        if (_gameBoard.HasAComboInGame()) {
            co_await engine::WaitForSeconds{BoardDefinition::WaitForNextComboDelayTime}; // 0.8 s
        }
    }
    BringInNewBlocks();
    co_await engine::EndOfFrame{};
    _gameFlow = StartRoutine(RunGameFlow());
}

// The demo's turns: drop, clear, bring in, and the break at the end.
#include "view/DemoBoardPlay.h"

#include "view/BoardGUI.h"

#include "flow/EventManager.h"
#include "flow/GameEventType.h"

#include "board/BlockDefinition.h"
#include "board/BlockSolver.h"
#include "board/BoardDefinition.h"
#include "board/BoardUtils.h"
#include "generation/BottomBlockCreator.h"
#include "generation/TopBlockCreator.h"

#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

// Plays the board by itself, turn after turn, on two models: _gameBoard with the landed blocks and
// _spawningBoard with the waiting ones. Start lands a first set and launches Play, which merges
// both boards, drops the blocks, clears combos until none is left and brings in new blocks. The
// solver's result is stored in _gameBoard before the view is told to follow it. A full board ends
// the loop with GameFail; the board view then breaks its blocks and sends GameOver, which reloads
// the scene.
void DemoBoardPlay::Awake() {
    _boardGUI = GetSceneObject()->GetComponentInChildren<BoardGUI>(true);
    EventManager::AddListener(GameEventType::GameOver, Callback<>(this, &DemoBoardPlay::OnGameOver));
}

void DemoBoardPlay::Start() {
    if (!_boardGUI) {
        return;
    }
    // As a game starts: the first blocks shown landed at once, and the first waiting blocks.
    _spawningBoard = BottomBlockCreator().CreateBlocks(_gameBoard);
    // The views must exist before MoveBlocksDown, which moves existing views only and also turns
    // these faint ones opaque.
    _boardGUI->CreateBlocks(_spawningBoard.GetBlocks(), BlockDefinition::BlurredColorAlpha);
    std::vector<BlockPtr> all = BoardUtils::GetBlocks({&_gameBoard, &_spawningBoard});
    _gameBoard = BlockSolver().MoveBlocksDown(all);
    _boardGUI->MoveBlocksDown(_gameBoard.GetBlocks(), false);
    BringInNewBlocks();
    StartRoutine(Play());
}

void DemoBoardPlay::BringInNewBlocks() {
    _spawningBoard = TopBlockCreator().CreateBlocks(_gameBoard);
    _boardGUI->CreateBlocks(_spawningBoard.GetBlocks(), BlockDefinition::BlurredColorAlpha);
}

engine::Routine DemoBoardPlay::Play() {
    const BlockSolver solver;
    while (_boardGUI) {
        co_await engine::WaitForSeconds{turnSeconds};
        std::vector<BlockPtr> all = BoardUtils::GetBlocks({&_gameBoard, &_spawningBoard});
        _gameBoard = solver.MoveBlocksDown(all);
        _boardGUI->MoveBlocksDown(_gameBoard.GetBlocks(), true);
        co_await engine::WaitForSeconds{1.0f / BlockDefinition::MovingSpeed}; // the fall, 0.2 s
        // Checked again after each drop, because blocks falling into cleared squares can complete
        // another combo.
        while (_gameBoard.HasAComboInGame()) {
            ComboPreSolver pre = solver.PreSolveCombos(_gameBoard);
            if (pre.hasRainbowCombo) {
                _boardGUI->PreSolveCombos(pre);
                co_await engine::WaitForSeconds{BoardDefinition::BlocksFlashingWaitingTime}; // 1.2 s
            }
            const ComboSolver solved = solver.SolveCombos(pre);
            _gameBoard = solved.returnedBoard;
            _boardGUI->SolveCombos(solved);
            // Gives the exploding views until the end of the frame to report their squares, which
            // the effects are made from.
            co_await engine::EndOfFrame{};
            _boardGUI->CreateBlockExplosionEffects();
            co_await engine::WaitForSeconds{BoardDefinition::BlocksExplodingWaitingTime}; // 0.15 s
            std::vector<BlockPtr> remaining = _gameBoard.GetBlocks();
            _gameBoard = solver.MoveBlocksDown(remaining);
            _boardGUI->MoveBlocksDown(_gameBoard.GetBlocks(), true);
            co_await engine::WaitForSeconds{BoardDefinition::WaitForNextComboDelayTime}; // 0.8 s
        }
        // Tested once the combos are spent, so a clearing can still save a full board.
        if (_gameBoard.IsFull()) {
            EventManager::Invoke(GameEventType::GameFail);
            co_return;
        }
        BringInNewBlocks();
    }
}

void DemoBoardPlay::OnGameOver() {
    // With no scene named, the demo simply stops here, since Play has already returned.
    if (!sceneToReload.empty()) {
        engine::SceneManager::LoadScene(sceneToReload);
    }
}

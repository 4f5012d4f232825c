// The game scene's controller.
#include "scenes/GameScene.h"

void GameScene::Awake() {
    BaseScene::Awake();
    _gameState = GameState::Playing;
}

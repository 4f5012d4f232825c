// The game scene's controller.
#include "scenes/GameScene.h"

void GameScene::Awake() {
    Singleton<GameScene>::Awake();
    _gameState = GameState::Playing;
}

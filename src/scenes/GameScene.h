// The game scene's controller, for now only its state; the pop-ups and the ads join it later.
#pragma once

#include "scenes/GameState.h"
#include "scenes/framework/BaseScene.h"

// The scene's one BaseScene. The turn loop reads IsPlaying every frame it waits for a move, so
// pausing stops only the reading of input.
class GameScene final : public engine::Behaviour<GameScene, BaseScene> {
public:
    GameScene() = default;

    // The scene's controller when it is a game scene, else null.
    [[nodiscard]] static GameScene* Current() { return dynamic_cast<GameScene*>(&BaseScene::Instance()); }

    [[nodiscard]] GameState GetGameState() const { return _gameState; }
    void SetGameState(GameState gameState) { _gameState = gameState; }
    [[nodiscard]] bool IsPlaying() const { return _gameState == GameState::Playing; }

protected:
    // The scene is being played from the moment it is loaded.
    void Awake() override;

private:
    GameState _gameState = GameState::None;
};

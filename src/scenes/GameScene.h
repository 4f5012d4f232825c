// The game scene's controller, for now only its state; the pop-ups and the ads join it later.
#pragma once

#include "scenes/GameState.h"

#include "common/Singleton.h"

// Scene-scoped: registered when created, gone with its scene. The turn loop reads IsPlaying
// through Instance() every frame it waits for a move, so pausing stops only the reading of input.
class GameScene final : public Singleton<GameScene> {
public:
    GameScene() = default;

    [[nodiscard]] GameState GetGameState() const { return _gameState; }
    void SetGameState(GameState gameState) { _gameState = gameState; }
    [[nodiscard]] bool IsPlaying() const { return _gameState == GameState::Playing; }

protected:
    // The scene is being played from the moment it is loaded.
    void Awake() override;

private:
    GameState _gameState = GameState::None;
};

// The game scene's controller: the game state the turn loop reads, pausing, the continue offer
// on a full board, and the game-over pop-up with the final score.
#pragma once

#include "framework/BaseScene.h"
#include "scenes/GameState.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CanvasGroup.h"

#include <cstdint>

// Scene-scoped, registered as the scene's BaseScene when created. The turn loop reads IsPlaying
// through Instance() every frame it waits for a move, so pausing stops only the reading of input:
// time, animations and the count-downs keep running.
//
// The scene data sets the four pop-ups (objects under the scene's canvas, closed) and the blocker
// (an interface group over the whole screen).
class GameScene final : public engine::Behaviour<GameScene, BaseScene> {
public:
    engine::Handle<engine::CanvasGroup> _blockerGroup;
    engine::Handle<engine::SceneObject> _pausePopUp;
    engine::Handle<engine::SceneObject> _askContinueGamePopUp;
    engine::Handle<engine::SceneObject> _gameOverPopUp;
    engine::Handle<engine::SceneObject> _rankPopUp;
    // Continue offers made in this game: at most one is ever shown.
    int32_t dieNumberOfTimes = 0;

    // The scene's controller; made in the loaded scene when there is none (as every single
    // instance is), so a game scene's turn loop always finds one.
    static GameScene& Instance();
    // The scene's controller when it is a game scene, else null; makes nothing.
    [[nodiscard]] static GameScene* Current() {
        return BaseScene::HasInstance() ? dynamic_cast<GameScene*>(&BaseScene::Instance()) : nullptr;
    }

    [[nodiscard]] GameState GetGameState() const { return _gameState; }
    void SetGameState(GameState gameState) { _gameState = gameState; }
    [[nodiscard]] bool IsPlaying() const { return _gameState == GameState::Playing; }
    // True once the game is lost (GameFail): the desktop's pause keys leave the break and the
    // game-over pop-up alone.
    [[nodiscard]] bool HasLost() const { return _hasLost; }
    // Seconds of scaled time the game has been in play (not paused, not lost), for the player's
    // statistics.
    [[nodiscard]] double SecondsPlayed() const { return _secondsPlayed; }

    // The pause button: the pause pop-up with a faded background.
    void PauseGame();
    // The pause pop-up's resume.
    void ResumeGame();
    // The game-over pop-up's leaderboard button.
    void OpenRankPopUp();

    // AskContinueToPlay: the continue offer when a rewarded video is ready and none was made in
    // this game; otherwise the game is lost at once.
    void OpenAskContinueGamePopUp();
    // GameOver: the saved data's log checkpointed (SettingsStore::Checkpoint), then the game-over
    // pop-up with the final and best scores.
    void OpenGameOverPopUp();
    // WatchedAds: play on.
    void OnWatchedAds();

protected:
    // Registers, then subscribes to the scene's bus.
    void Awake() override;
    // Playing; the blocker off; _onOpen; a fresh leaderboard next time; the ads of this game.
    void Start() override;
    // Desktop manners: Escape pauses (or answers the top pop-up), losing the focus pauses.
    void Update() override;
    // The banner is this game's: the home screen shows none, so leaving the scene hides it.
    void OnDestroy() override;

private:
    // The game is over: its record goes to the games service, and its figures to the player's
    // history on this device (GameHistory), once.
    void OnGameFail();
    // Escape with a pop-up open: the pop-up's own way out.
    void AnswerTopPopup();

    GameState _gameState = GameState::None;
    bool _hasLost = false;
    double _secondsPlayed = 0.0;
    // The best score before this game: only a game that beats it is celebrated.
    int64_t _bestBefore = 0;
};

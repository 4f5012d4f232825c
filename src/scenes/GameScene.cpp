// The game scene's controller.
#include "scenes/GameScene.h"

#include "scenes/AskContinueGamePopUp.h"
#include "scenes/EscapeKey.h"
#include "scenes/GameInPlay.h"
#include "scenes/GameOverPopUp.h"
#include "scenes/PausePopUp.h"

#include "audio/SoundManager.h"
#include "bus/EventManager.h"
#include "common/Extension.h"
#include "common/SingletonInstance.h"
#include "flow/GameplayManager.h"
#include "framework/ButtonFocus.h"
#include "persistence/GameHistory.h"
#include "persistence/PlayerPrefsManager.h"
#include "records/RecordFile.h"
#include "scoring/ScoreManager.h"
#include "services/AdmobController.h"
#include "services/GoogleServicesController.h"
#include "services/RankPopUp.h"
#include "view/Transition.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"

#include <algorithm>

GameScene& GameScene::Instance() {
    if (GameScene* scene = Current()) {
        return *scene;
    }
    // Another scene's controller, or none: the game scene of the loaded scene, found or made.
    engine::Handle<GameScene> none;
    return RegisteredOrNewInstance(none);
}

void GameScene::Awake() {
    BaseScene::Awake();
    // Played from its creation: a controller made in a running scene (GameScene::Instance) may be
    // read, or paused, before its Start.
    _gameState = GameState::Playing;
    EventManager::Subscribe<GameEventType::AskContinueToPlay>(this, &GameScene::OpenAskContinueGamePopUp);
    EventManager::Subscribe<GameEventType::GameOver>(this, &GameScene::OpenGameOverPopUp);
    EventManager::Subscribe<GameEventType::WatchedAds>(this, &GameScene::OnWatchedAds);
    EventManager::Subscribe<GameEventType::GameFail>(this, &GameScene::OnGameFail);
}

void GameScene::Start() {
    dieNumberOfTimes = 0;
    _bestBefore = PlayerPrefsManager::Instance().savedData().BestScore();
    if (engine::CanvasGroup* blocker = _blockerGroup.Get()) {
        Extension::SetActive(*blocker, false, true);
    }
    _onOpen.Invoke();
    RankPopUp::HasLoadedLeaderboardOnce = false;
    AdmobController::Instance().RequestAds();
}

void GameScene::OnDestroy() {
    // Only a controller that lives can be asked; at the end of the run it may have gone first,
    // and Instance() would make a new one in a scene that is being torn down.
    if (AdmobController::HasInstance()) {
        AdmobController::Instance().HideBannerAd();
    }
    BaseScene::OnDestroy();
}

void GameScene::PauseGame() {
    _gameState = GameState::Paused;
    OpenPopup<PausePopUp>(true, _pausePopUp.Get());
}

void GameScene::ResumeGame() { _gameState = GameState::Playing; }

void GameScene::OpenRankPopUp() { OpenPopup<RankPopUp>(true, _rankPopUp.Get()); }

void GameScene::OpenAskContinueGamePopUp() {
    if (!AdmobController::Instance().CanShowRewardedVideoAd()) {
        EventManager::Publish<GameEventType::GameFail>();
        return;
    }
    // A resumed game that was continued before its kill has had its one offer.
    if (const GameplayManager* gameplay = engine::FindObjectOfType<GameplayManager>();
        gameplay != nullptr && gameplay->IsResumed() && gameplay->Rules().State().continuedAtTurn) {
        dieNumberOfTimes = std::max(dieNumberOfTimes, 1);
    }
    ++dieNumberOfTimes;
    if (dieNumberOfTimes > 1) {
        EventManager::Publish<GameEventType::GameFail>();
        return;
    }
    if (engine::CanvasGroup* blocker = _blockerGroup.Get()) {
        Extension::SetActive(*blocker, true, true);
    }
    _gameState = GameState::Paused;
    SoundManager& sound = SoundManager::Instance();
    sound.PlaySound(sound.openAskToContinuePopUpSFXClip, 1.0f);
    OpenPopup<AskContinueGamePopUp>(true, _askContinueGamePopUp.Get(), [](AskContinueGamePopUp& popUp) {
        popUp.UpdateData(UI::ScoreManager::Instance().CurrentScore());
    });
}

void GameScene::OpenGameOverPopUp() {
    // The game's last writes (its best score, its level) are in: the settings log, which grows by
    // a page for each of them, is folded into the file now, between games, where no write waits.
    (void)engine::Settings::Store().Checkpoint();
    const int64_t bestBefore = _bestBefore;
    // A resumed game asks about the seed it was kept with, which is the one it plays.
    const GameplayManager* gameplay = engine::FindObjectOfType<GameplayManager>();
    const bool ranked =
        gameplay == nullptr || !GoogleServicesController::IsUnrankedGame(gameplay->GameSeed());
    OpenPopup<GameOverPopUp>(true, _gameOverPopUp.Get(), [bestBefore, ranked](GameOverPopUp& popUp) {
        const int64_t score = UI::ScoreManager::Instance().CurrentScore();
        // A first game that ends on 0 beats nothing.
        popUp.SetNewBest(score > bestBefore);
        popUp.SetRanked(ranked);
        popUp.UpdateData(score, PlayerPrefsManager::Instance().savedData().BestScore());
    });
}

void GameScene::OnWatchedAds() {
    _gameState = GameState::Playing;
    if (engine::CanvasGroup* blocker = _blockerGroup.Get()) {
        Extension::SetActive(*blocker, false, true);
    }
}

void GameScene::OnGameFail() {
    if (_hasLost) {
        return;
    }
    _hasLost = true;
    // The game is over: nothing is left to continue.
    GameInPlay::Drop();
    if (const GameplayManager* gameplay = engine::FindObjectOfType<GameplayManager>()) {
        GoogleServicesController::PostGameRecord(records::ToJson(gameplay->Record()));
        // Kept here whether or not the games service stores records (it does only when signed in).
        const rules::GameTally& tally = gameplay->Tally();
        (void)GameHistory::Record(engine::Settings::Store(),
                                  FinishedGame{gameplay->Rules().State().score, tally.longestChain,
                                               tally.rowsCleared, tally.rainbowClears, _secondsPlayed});
    }
}

void GameScene::Update() {
    if (IsPlaying() && !_hasLost) {
        _secondsPlayed += static_cast<double>(engine::Time::deltaTime());
    }
    // The keys reach no button under the interstitial; Escape closes it (its own button's key).
    if (auto* focus = GetSceneObject()->GetComponent<ButtonFocus>()) {
        focus->SetEnabled(!AdmobController::Instance().IsInterstitialShowing());
    }
    // A scene change covers the screen: nothing of this scene is to be answered any more.
    if (Transition::IsRunning()) {
        return;
    }
    const bool escape = engine::Input::GetKeyDown(engine::Key::Escape);
    if (escape && !currentPopups.empty()) {
        if (!EscapeKey::IsEditingText(*this)) {
            AnswerTopPopup();
        }
        return;
    }
    // Only a game in play pauses: not during the continue offer's video, nor once it is lost.
    if ((escape || engine::Input::focusLost()) && IsPlaying() && !_hasLost && currentPopups.empty()) {
        PauseGame();
    }
}

void GameScene::AnswerTopPopup() {
    engine::SceneObject* top = currentPopups.back().Get();
    if (top == nullptr) {
        CloseTopmostPopup();
        return;
    }
    if (auto* pause = top->GetComponent<PausePopUp>(); pause != nullptr) {
        pause->ResumeGame();
    } else if (auto* offer = top->GetComponent<AskContinueGamePopUp>(); offer != nullptr) {
        // Declining is the only way out of the offer that does not leave the game hanging.
        offer->AcceptToLose();
    } else if (top->GetComponent<GameOverPopUp>() == nullptr) {
        // The leaderboard. The game-over pop-up stays: behind it is only the broken board.
        CloseTopmostPopup();
    }
}

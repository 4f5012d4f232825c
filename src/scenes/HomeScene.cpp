// The start screen's controller.
#include "scenes/HomeScene.h"

#include "scenes/EscapeKey.h"
#include "scenes/GameInPlay.h"
#include "scenes/HowToPlayPopUp.h"
#include "scenes/SettingsPopUp.h"

#include "scenes/StatsPopUp.h"
#include "scenes/SwitchButtons.h"

#include "audio/SoundManager.h"
#include "persistence/GameSettings.h"
#include "persistence/PlayerPrefsManager.h"
#include "services/RankPopUp.h"
#include "view/Transition.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"

void HomeScene::Start() {
    const SavedData& savedData = PlayerPrefsManager::Instance().savedData();
    SwitchButtons::Show(_backgroundMusicButton.Get(), savedData.SoundBGMOn());
    SwitchButtons::Show(_sfxMusicButton.Get(), savedData.SoundSFXOn());
    RankPopUp::HasLoadedLeaderboardOnce = false;
    // Nothing is switched back when no game is kept, so the scene data has to start with the
    // single button shown and the row hidden.
    if (GameInPlay::IsKept()) {
        if (engine::SceneObject* play = _playButton.Get()) {
            play->SetActive(false);
        }
        if (engine::SceneObject* row = _resumeRow.Get()) {
            row->SetActive(true);
        }
    }
}

void HomeScene::OpenRankPopUp() { OpenPopup<RankPopUp>(true, _rankPopUp.Get()); }

void HomeScene::OpenStatsPopUp() { OpenPopup<StatsPopUp>(true, _statsPopUp.Get()); }

void HomeScene::Rate() { engine::Application::OpenURL(appRateLink); }

void HomeScene::Play() {
    // The lambda may be stored in the panels and run long after Play has returned, so it copies
    // the handle instead of a pointer; if the transition is gone by then, it does nothing.
    const engine::Handle<SceneTransition> transition = _playTransition;
    const auto startGame = [transition] {
        if (SceneTransition* toGame = transition.Get()) {
            toGame->PerformTransition();
        }
    };
    engine::SceneObject* helpObject = _howToPlayPopUp.Get();
    // The panels are a detour that never blocks the game: when they are not wanted, not set, or
    // fail to open, control falls through to startGame below.
    if (GameSettings::Current().ShowHowToPlay() && helpObject != nullptr) {
        const HowToPlayPopUp* help = helpObject->GetComponent<HowToPlayPopUp>();
        if (help != nullptr && help->IsOpen()) {
            return; // a second tap while the panels open: their Done starts the game
        }
        if (OpenPopup<HowToPlayPopUp>(true, helpObject,
                                      [startGame](HowToPlayPopUp& opened) { opened.onDone = startGame; })) {
            return;
        }
    }
    startGame();
}

void HomeScene::OpenSettingsPopUp() { OpenPopup<SettingsPopUp>(true, _settingsPopUp.Get()); }

void HomeScene::OpenHowToPlayPopUp() { OpenPopup<HowToPlayPopUp>(true, _howToPlayPopUp.Get()); }

// Flips the stored setting, not what the button shows, so the two taps of a pair always cancel
// out. ChangeSFXMusicState works the same way.
void HomeScene::ChangeBGMMusicState() {
    SoundManager::Instance().SetSoundBGMStatus(!PlayerPrefsManager::Instance().savedData().SoundBGMOn());
}

void HomeScene::ChangeSFXMusicState() {
    SoundManager::Instance().SetSoundSFXStatus(!PlayerPrefsManager::Instance().savedData().SoundSFXOn());
}

void HomeScene::Update() {
    // Escape is ignored during a scene change, so it can neither quit nor close a pop-up midway.
    if (Transition::IsRunning() || !engine::Input::GetKeyDown(engine::Key::Escape)) {
        return;
    }
    // One press does one thing: it quits only with no pop-up open, and otherwise closes just the
    // topmost. While text is being edited it does neither, leaving the key to the text field.
    if (currentPopups.empty()) {
        engine::Application::Quit();
    } else if (!EscapeKey::IsEditingText(*this)) {
        CloseTopmostPopup();
    }
}

// The start screen's controller.
#include "scenes/HomeScene.h"

#include "scenes/EscapeKey.h"
#include "scenes/GameInPlay.h"

#include "scenes/SwitchButtons.h"

#include "audio/SoundManager.h"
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

void HomeScene::Rate() { engine::Application::OpenURL(appRateLink); }

void HomeScene::ChangeBGMMusicState() {
    SoundManager::Instance().SetSoundBGMStatus(!PlayerPrefsManager::Instance().savedData().SoundBGMOn());
}

void HomeScene::ChangeSFXMusicState() {
    SoundManager::Instance().SetSoundSFXStatus(!PlayerPrefsManager::Instance().savedData().SoundSFXOn());
}

void HomeScene::Update() {
    if (Transition::IsRunning() || !engine::Input::GetKeyDown(engine::Key::Escape)) {
        return;
    }
    if (currentPopups.empty()) {
        engine::Application::Quit();
    } else if (!EscapeKey::IsEditingText(*this)) {
        CloseTopmostPopup();
    }
}

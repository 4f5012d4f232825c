// The pause pop-up.
#include "scenes/PausePopUp.h"

#include "scenes/GameScene.h"
#include "scenes/SettingsPopUp.h"
#include "scenes/SwitchButtons.h"

#include "audio/SoundManager.h"
#include "persistence/PlayerPrefsManager.h"

#include "engine/core/Application.h"

void PausePopUp::Init(BaseScene& scene) {
    PopUp::Init(scene);
    const SavedData& savedData = PlayerPrefsManager::Instance().savedData();
    SwitchButtons::Show(_backgroundMusicButton.Get(), savedData.SoundBGMOn());
    SwitchButtons::Show(_sfxMusicButton.Get(), savedData.SoundSFXOn());
}

// The new state is the opposite of the stored one, whatever picture the button shows; the two
// agree because Init set the picture from the same stored value.
void PausePopUp::ChangeBGMMusicState() {
    SoundManager::Instance().SetSoundBGMStatus(!PlayerPrefsManager::Instance().savedData().SoundBGMOn());
}

void PausePopUp::ChangeSFXMusicState() {
    SoundManager::Instance().SetSoundSFXStatus(!PlayerPrefsManager::Instance().savedData().SoundSFXOn());
}

void PausePopUp::OpenSettings() {
    if (BaseScene* scene = parentScene.Get()) {
        scene->OpenPopup<SettingsPopUp>(true, _settingsPopUp.Get());
    }
}

void PausePopUp::QuitGame() { engine::Application::Quit(); }

void PausePopUp::ResumeGame() {
    // Only a GameScene has a game to resume. The cast gives null for another scene and for a
    // handle that no longer points to one, and then the pop-up just closes.
    if (auto* scene = dynamic_cast<GameScene*>(parentScene.Get())) {
        scene->ResumeGame();
    }
    Close();
}

// The scene registry, the clip table and the run-long managers.
#include "content/Scenes.h"

#include "content/GameSceneContent.h"
#include "content/HomeSceneContent.h"

#include "audio/SoundManager.h"
#include "services/AdmobController.h"
#include "services/GoogleServicesController.h"

#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace content {

void Scenes::Register(const SceneContent& content) {
    HomeSceneContent::Register(content);
    GameSceneContent::Register(content);
}

void Scenes::AssignClips(SoundManager& manager, const SoundLibrary& sounds) {
    manager.backgroundMusicClip = sounds.Get(SoundLibrary::BackgroundMusic);
    manager.moveABlockSFXClip = sounds.Get(SoundLibrary::Move);
    manager.blocksFallSFXClip = sounds.Get(SoundLibrary::Fall);
    manager.blockHasRainbowComboSFXClip = sounds.Get(SoundLibrary::RainbowCombo);
    manager.blocksCombosSFXClips = sounds.ComboSteps();
    manager.blocksCombosSpeakingSFXClips = sounds.ComboCalls();
    manager.buttonClickSFXClip = sounds.Get(SoundLibrary::ButtonClick);
    manager.levelUpSFXClip = sounds.Get(SoundLibrary::LevelUp);
    manager.reachHighScoreSFXClip = sounds.Get(SoundLibrary::NewBest);
    manager.scoreUpdateSFXClip = sounds.Get(SoundLibrary::ScoreTick);
    manager.openAskToContinuePopUpSFXClip = sounds.Get(SoundLibrary::ContinueOffer);
    manager.gameOverSFXClip = sounds.Get(SoundLibrary::GameOver);
}

void Scenes::AddRunManagers(const SceneContent& content) {
    using engine::SceneObject;
    AssignClips(*SceneObject::Create("SoundManager")->AddComponent<SoundManager>(), *content.sounds);
    SceneObject::Create("AdmobController")->AddComponent<AdmobController>();
    SceneObject::Create("GoogleServicesController")->AddComponent<GoogleServicesController>();
}

} // namespace content

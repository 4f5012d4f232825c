// The scene data of every scene.
#include "content/Scenes.h"

#include "audio/BackgroundMusic.h"
#include "audio/SoundManager.h"

#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace content {

void Scenes::Register(SceneContent content) {
    engine::SceneManager::RegisterScene(Demo, [content] { BuildDemo(content); });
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

void Scenes::BuildDemo(const SceneContent& content) {
    // The sound manager lives for the whole run; a later load's copy goes away by itself.
    engine::SceneObject* sound = engine::SceneObject::Create("SoundManager");
    AssignClips(*sound->AddComponent<SoundManager>(), *content.sounds);
    engine::SceneObject::Create("BackgroundMusic")->AddComponent<BackgroundMusic>();
}

} // namespace content

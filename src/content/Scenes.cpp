// The registration of every scene, and what their data shares.
#include "content/Scenes.h"

#include "audio/SoundManager.h"
#include "content/DemoScene.h"

#include "engine/SceneManager.h"

namespace content {

// Registers the demo scene with a builder holding its own copy of the content, and fills a sound
// manager's clips from the sound library.
void Scenes::Register(const SceneContent& content) {
    engine::SceneManager::RegisterScene(Demo, [content] { DemoScene::Build(content); });
}

// The demo and game builders both call this on the manager they have just created, so a new clip
// field needs filling only here.
void Scenes::AssignClips(SoundManager& manager, const SoundLibrary& sounds) {
    manager.backgroundMusicClip = sounds.Get(SoundLibrary::BackgroundMusic);
    manager.moveABlockSFXClip = sounds.Get(SoundLibrary::Move);
    manager.blocksFallSFXClip = sounds.Get(SoundLibrary::Fall);
    manager.blockHasRainbowComboSFXClip = sounds.Get(SoundLibrary::RainbowCombo);
    // The two combo fields take whole lists, unlike the single clips around them.
    manager.blocksCombosSFXClips = sounds.ComboSteps();
    manager.blocksCombosSpeakingSFXClips = sounds.ComboCalls();
    manager.buttonClickSFXClip = sounds.Get(SoundLibrary::ButtonClick);
    manager.levelUpSFXClip = sounds.Get(SoundLibrary::LevelUp);
    manager.reachHighScoreSFXClip = sounds.Get(SoundLibrary::NewBest);
    manager.scoreUpdateSFXClip = sounds.Get(SoundLibrary::ScoreTick);
    manager.openAskToContinuePopUpSFXClip = sounds.Get(SoundLibrary::ContinueOffer);
    manager.gameOverSFXClip = sounds.Get(SoundLibrary::GameOver);
}

} // namespace content

// The scene registry, the clip table and the run-long managers.
#include "content/scenes/Scenes.h"

#include "content/scenes/GameSceneContent.h"
#include "content/scenes/HomeSceneContent.h"

#include "audio/SoundManager.h"
#include "board/types/BoardDefinition.h"
#include "services/AdmobController.h"
#include "services/GoogleServicesController.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace content {

void Scenes::Register(const SceneContent& content) {
    HomeSceneContent::Register(content);
    GameSceneContent::Register(content);
}

void Scenes::AssignClips(SoundManager& manager, const SoundLibrary& sounds) {
    // Null while the music is still being made; BackgroundMusicLoader hands it over then.
    if (engine::AudioClipPtr music = sounds.Find(SoundLibrary::BackgroundMusic)) {
        manager.backgroundMusicClip = std::move(music);
    }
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

int32_t Scenes::CellPixelsFor(engine::PixelSize output) {
    // Below this the art's shapes no longer read; above it no screen needs more.
    constexpr int32_t MinCellPixels = 8;
    constexpr int32_t MaxCellPixels = 256;
    if (output.width <= 0 || output.height <= 0) {
        return ArtLibrary::DefaultCellPixels;
    }
    // The game camera's fit (CameraManager): its size on screens at least 9:16 wide, more
    // height on narrower ones so that the 9:16 width still shows.
    constexpr float DesiredAspect = 9.0f / 16.0f;
    const float aspect = static_cast<float>(output.width) / static_cast<float>(output.height);
    const float halfHeight = aspect < DesiredAspect ? GameSceneContent::CameraSize * DesiredAspect / aspect
                                                    : GameSceneContent::CameraSize;
    const float pixelsPerUnit = static_cast<float>(output.height) / (2.0f * halfHeight);
    return std::clamp(
        static_cast<int32_t>(std::lround(pixelsPerUnit * BoardDefinition::DistanceBetweenSquares)),
        MinCellPixels, MaxCellPixels);
}

void Scenes::AddRunManagers(const SceneContent& content) {
    using engine::SceneObject;
    auto* sound = SceneObject::Create("SoundManager")->AddComponent<SoundManager>();
    if (content.sounds) {
        AssignClips(*sound, *content.sounds);
    }
    SceneObject::Create("AdmobController")->AddComponent<AdmobController>();
    SceneObject::Create("GoogleServicesController")->AddComponent<GoogleServicesController>();
}

} // namespace content

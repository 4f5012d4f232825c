// Starts the sound manager's music when its scene starts.
#include "audio/BackgroundMusic.h"

#include "audio/SoundManager.h"

void BackgroundMusic::Start() {
    SoundManager& sound = SoundManager::Instance();
    sound.PlayNewBackgroundMusic(sound.backgroundMusicClip, _fadeDuration, _volume);
}

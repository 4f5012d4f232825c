// Starts the sound manager's music when its scene starts, or as soon as its clip is made.
#include "audio/BackgroundMusic.h"

#include "audio/SoundManager.h"

void BackgroundMusic::Start() { StartWhenReady(); }

void BackgroundMusic::Update() {
    if (!_started) {
        StartWhenReady();
    }
}

void BackgroundMusic::StartWhenReady() {
    // No clip yet means "not made yet", not "no music": what plays (the music of an earlier
    // scene) plays on rather than being faded out to nothing.
    if (!SoundManager::HasInstance() || !SoundManager::Instance().backgroundMusicClip) {
        return;
    }
    _started = true;
    SoundManager& sound = SoundManager::Instance();
    sound.PlayNewBackgroundMusic(sound.backgroundMusicClip, _fadeDuration, _volume);
}

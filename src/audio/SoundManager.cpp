// Music with fades on one looping source, and sound effects on a growing pool of sources.
#include "audio/SoundManager.h"

// [SECTION] index: life cycle, switches and pause, music, effects, pool

#include "audio/ReturnAudioSourceToPool.h"
#include "persistence/GameSettings.h"
#include "persistence/PlayerPrefsManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <utility>

using engine::AudioSource;
using engine::SceneObject;

namespace {
// NaN fails the comparison and gives 0. The lower limit matters to the fade-out, whose last step
// computes a volume below zero.
float Clamp01(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }
} // namespace

// Only the clips are carried over; switches, pool, fade and subscription start at their defaults.
// A clip field added to the class must be added here too, or copies lose it.
SoundManager::SoundManager(const SoundManager& other)
    : PersistentSingleton<SoundManager>(other), backgroundMusicClip(other.backgroundMusicClip),
      moveABlockSFXClip(other.moveABlockSFXClip), blocksFallSFXClip(other.blocksFallSFXClip),
      blockHasRainbowComboSFXClip(other.blockHasRainbowComboSFXClip),
      blocksCombosSFXClips(other.blocksCombosSFXClips),
      blocksCombosSpeakingSFXClips(other.blocksCombosSpeakingSFXClips),
      buttonClickSFXClip(other.buttonClickSFXClip), levelUpSFXClip(other.levelUpSFXClip),
      reachHighScoreSFXClip(other.reachHighScoreSFXClip), scoreUpdateSFXClip(other.scoreUpdateSFXClip),
      openAskToContinuePopUpSFXClip(other.openAskToContinuePopUpSFXClip),
      gameOverSFXClip(other.gameOverSFXClip) {}

// [SECTION] life cycle
void SoundManager::Awake() {
    PersistentSingleton<SoundManager>::Awake();
    // A duplicate leaves with its subscription still 0. OnEnable and Start repeat this check, so
    // it makes no sources either.
    if (!IsRegisteredInstance()) {
        return; // a duplicate, on its way out
    }
    _sceneLoadedSubscription = engine::SceneManager::SubscribeSceneLoaded(
        [this](const engine::Scene& scene, engine::LoadSceneMode mode) { OnNewSceneLoaded(scene, mode); },
        this);
    // Read now as well as at Start, so that an effect asked for before the first frame (by
    // whoever made the manager on first use) is heard.
    ReadSwitches();
    ApplyVolumes();
}

void SoundManager::OnEnable() {
    if (!IsRegisteredInstance()) {
        return;
    }
    // OnDisable empties the pool, so each enabling fills a new one. The music source is not
    // destroyed there, and InitBGMSource hands back the existing one if it still lives.
    CreateAudioSourcePool(initialAudioSources);
    InitBGMSource();
}

void SoundManager::Start() {
    if (!IsRegisteredInstance()) {
        return;
    }
    ReadSwitches();
    ApplyVolumes();
    // The switches may have changed since Awake, so the flags just read are applied again to
    // sources that exist already.
    _soundBGMOn ? UnmuteSoundBGM() : MuteSoundBGM();
    _soundSFXOn ? UnmuteSoundSFX() : MuteSoundSFX();
}

void SoundManager::OnDisable() {
    // Both lists are walked because a playing source may hang under another object, outside the
    // manager's own children. Handles to sources already gone are skipped.
    for (const std::vector<SourceHandle>* sources : {&_availableAudioSources, &_playingAudioSources}) {
        for (const SourceHandle& source : *sources) {
            if (source) {
                source->GetSceneObject()->Destroy();
            }
        }
    }
    _availableAudioSources.clear();
    _playingAudioSources.clear();
}

void SoundManager::OnDestroy() {
    if (_sceneLoadedSubscription != 0) {
        engine::SceneManager::UnsubscribeSceneLoaded(_sceneLoadedSubscription);
    }
}

void SoundManager::ReadSwitches() {
    const SavedData& saved = PlayerPrefsManager::Instance().savedData();
    _soundBGMOn = saved.SoundBGMOn();
    _soundSFXOn = saved.SoundSFXOn();
}

void SoundManager::ApplyVolumes() {
    const GameSettings& settings = GameSettings::Current();
    // Both values become floats before the division; as integers, everything below the maximum
    // would give 0. Half of MaxVolume gives 0.5.
    const auto share = [](int32_t percent) {
        return static_cast<float>(percent) / static_cast<float>(GameSettings::MaxVolume);
    };
    engine::Audio::Mixer().SetGroupVolume(engine::AudioGroup::Music, share(settings.MusicVolume()));
    engine::Audio::Mixer().SetGroupVolume(engine::AudioGroup::Effects, share(settings.EffectsVolume()));
}

void SoundManager::OnNewSceneLoaded(const engine::Scene& /*scene*/, engine::LoadSceneMode /*mode*/) {
    // A source placed under an object of the old scene died with it.
    std::erase_if(_playingAudioSources, [](const SourceHandle& source) { return !source; });
    // The sources are silenced but stay in the list; their scheduled return moves them to the
    // pool. StopSound leaves the list unchanged, so the loop may walk it directly.
    for (auto it = _playingAudioSources.rbegin(); it != _playingAudioSources.rend(); ++it) {
        StopSound(it->Get());
    }
}

void SoundManager::StopSound(AudioSource* source) {
    if (source != nullptr && source->isPlaying()) {
        // The silence does not outlast this play: PlaySound sets the volume anew when the source
        // is next used.
        source->SetVolume(0.0f); // silent until its scheduled return
    }
}

// [SECTION] switches and pause
void SoundManager::SetSoundBGMStatus(bool soundBGMOn) {
    soundBGMOn ? UnmuteSoundBGM() : MuteSoundBGM();
    // The flag is kept besides the mute because a music source made later takes its mute from it
    // in InitBGMSource.
    _soundBGMOn = soundBGMOn;
    PlayerPrefsManager::Instance().savedData().SetSoundBGMOn(soundBGMOn);
}

void SoundManager::SetSoundSFXStatus(bool soundSFXOn) {
    soundSFXOn ? UnmuteSoundSFX() : MuteSoundSFX();
    _soundSFXOn = soundSFXOn;
    PlayerPrefsManager::Instance().savedData().SetSoundSFXOn(soundSFXOn);
}

// Neither switch changes and no source leaves the playing list. Stopped effects are not resumed by
// UnpauseSound, and a music fade under way runs on while muted.
void SoundManager::PauseSound() {
    for (const SourceHandle& source : _playingAudioSources) {
        if (source) {
            source->Stop();
        }
    }
    MuteSoundBGM();
}

void SoundManager::UnpauseSound() { UnmuteSoundBGM(); }

void SoundManager::MuteSoundBGM() {
    if (_backgroundMusic) {
        _backgroundMusic->SetMute(true);
    }
}

void SoundManager::UnmuteSoundBGM() {
    if (_backgroundMusic) {
        _backgroundMusic->SetMute(false);
    }
}

void SoundManager::MuteSoundSFX() { SetPlayingMute(true); }

void SoundManager::UnmuteSoundSFX() { SetPlayingMute(false); }

void SoundManager::SetPlayingMute(bool mute) {
    // Only the sources playing now; a source taken from the pool later gets the switch's flag.
    for (const SourceHandle& source : _playingAudioSources) {
        if (source) {
            source->SetMute(mute);
        }
    }
}

// [SECTION] music
void SoundManager::PlayBackgroundMusic(const Clip& musicClip, float volume, float fadeDuration) {
    AudioSource* music = InitBGMSource();
    // The volume and duration passed in are not used when the clip plays already.
    if (music->isPlaying() && music->clip() == musicClip) {
        return;
    }
    // The old fade must end first, or it would go on writing its own volume over the one set
    // below.
    StopMusicFade();
    music->Stop();
    music->SetClip(musicClip);
    // This is how the fade-in learns its target: FadeInBackgroundMusic reads the volume back from
    // the source, so it has to be set before the fade starts.
    music->SetVolume(volume);
    music->SetLoop(true);
    music->GetSceneObject()->SetActive(true);
    if (musicClip) {
        StartMusicFade(FadeInBackgroundMusic(fadeDuration));
    }
}

void SoundManager::PlayNewBackgroundMusic(Clip newBackgroundMusicClip, float fadeDuration, float volume,
                                          std::function<void()> callback) {
    const AudioSource* music = InitBGMSource();
    if (music->isPlaying()) {
        // During a fade-out the source still holds the old clip, so asking again for the new one
        // starts the fade-out afresh from the volume reached so far. The replaced fade's callback
        // does not run.
        if (music->clip() != newBackgroundMusicClip) {
            StartMusicFade(FadeOutBackgroundMusic(std::move(newBackgroundMusicClip), volume, fadeDuration,
                                                  std::move(callback)));
        }
        return;
    }
    // Volume and duration stand in the opposite order here from this method's own parameters; both
    // are floats, so the compiler would not notice a swap.
    PlayBackgroundMusic(newBackgroundMusicClip, volume, fadeDuration);
}

void SoundManager::StopBackgroundMusic(float fadeDuration, std::function<void()> callback) {
    // The handle is read directly rather than through InitBGMSource, so no source is made merely
    // to be stopped.
    AudioSource* music = _backgroundMusic.Get();
    if (music == nullptr) {
        return;
    }
    if (fadeDuration != 0.0f) {
        // The null clip tells the fade-out that nothing follows it.
        StartMusicFade(FadeOutBackgroundMusic(nullptr, 0.0f, fadeDuration, std::move(callback)));
        return;
    }
    StopMusicFade();
    music->Stop();
    music->SetClip(nullptr);
}

void SoundManager::StartMusicFade(engine::Routine fade) {
    StopMusicFade();
    _musicFade = StartRoutine(std::move(fade));
}

void SoundManager::StopMusicFade() {
    if (_musicFade.IsRunning()) {
        StopRoutine(_musicFade);
    }
    _musicFade = {};
}

engine::Routine SoundManager::FadeInBackgroundMusic(float fadeDuration) {
    AudioSource* music = _backgroundMusic.Get();
    if (music == nullptr) {
        co_return;
    }
    music->Play();
    // Read before the loop starts changing the volume, since afterwards the source no longer holds
    // the target.
    const float target = music->volume();
    if (!(fadeDuration > 0.0f)) {
        co_return; // no fade: the music is at its volume at once
    }
    float elapsed = 0.0f;
    // With a duration of 2, a target of 0.5 and frames of 0.5 s, the volume goes 0.125, 0.25,
    // 0.375, 0.5, and one last pass at 2.5 s is held at 0.5.
    while (elapsed <= fadeDuration) {
        // Unscaled time keeps the fade going while game time is slowed or stopped.
        elapsed += engine::Time::unscaledDeltaTime();
        // The share is limited to 1, so the fade ends on the volume asked for, not a frame past it.
        music->SetVolume(Clamp01(target * std::min(elapsed / fadeDuration, 1.0f)));
        co_await engine::NextFrame{};
        // The source may have been destroyed during the wait, so the pointer is fetched again
        // after each frame.
        music = _backgroundMusic.Get();
        if (music == nullptr) {
            co_return;
        }
    }
}

engine::Routine SoundManager::FadeOutBackgroundMusic(Clip newBackgroundMusicClip, float volume,
                                                     float fadeDuration, std::function<void()> callback) {
    AudioSource* music = _backgroundMusic.Get();
    if (music == nullptr) {
        co_return;
    }
    float remaining = fadeDuration;
    // The volume at this moment, not the one once asked for: a fade-out that interrupts a fade-in
    // goes down from where that had got to.
    const float start = music->volume();
    // A duration of zero or less skips the loop, which also keeps the division below from dividing
    // by zero.
    if (fadeDuration > 0.0f) {
        // The loop runs until the remainder is negative, so the last volume set is 0. From 0.5
        // over 2 s, a remainder of 1.5 gives 0.375.
        while (remaining >= 0.0f) {
            remaining -= engine::Time::unscaledDeltaTime();
            music->SetVolume(Clamp01(start * remaining / fadeDuration));
            co_await engine::NextFrame{};
            music = _backgroundMusic.Get();
            if (music == nullptr) {
                // Ending here also drops the new clip and the callback.
                co_return;
            }
        }
    }
    music->Stop();
    music->SetClip(nullptr);
    _musicFade = {}; // this fade is over: the fade-in below must not end it
    if (newBackgroundMusicClip) {
        // The fade-in takes the same duration again, so a change of music with a fade of 2 s takes
        // about 4 s.
        PlayBackgroundMusic(newBackgroundMusicClip, volume, fadeDuration);
    }
    // Called when the old music is gone, not when the new one has reached its volume. This routine
    // is no longer the current fade, so the callback may itself start or stop music.
    if (callback) {
        callback();
    }
}

// [SECTION] effects
AudioSource* SoundManager::PlaySound(const Clip& sfxClip, float volume) {
    if (!_soundSFXOn || !sfxClip) {
        return nullptr;
    }
    AudioSource* source = GetAudioSource();
    source->GetSceneObject()->SetActive(true);
    source->SetClip(sfxClip);
    source->SetVolume(volume);
    // A source muted while it played earlier is heard again: it takes the switch's flag.
    source->SetMute(!_soundSFXOn);
    source->Play();
    // The returner reads the clip's length from the source, so the clip must be set by now. The
    // leading :: names the class, which the member function of the same name would otherwise hide.
    if (auto* returner = source->GetComponent<::ReturnAudioSourceToPool>()) {
        returner->PrepareToReturn();
    }
    _playingAudioSources.emplace_back(source);
    return source;
}

AudioSource* SoundManager::PlaySound(std::span<const Clip> sfxClips, int32_t clipIndex, float volume) {
    if (!_soundSFXOn || sfxClips.empty()) {
        return nullptr;
    }
    // The empty case has to be ruled out first, as std::clamp needs a lower bound no greater than
    // the upper. With four clips, index 7 plays the last and -1 the first.
    const auto last = static_cast<int32_t>(sfxClips.size()) - 1;
    return PlaySound(sfxClips[static_cast<size_t>(std::clamp(clipIndex, 0, last))], volume);
}

AudioSource* SoundManager::PlaySound(const Clip& sfxClip, engine::Transform& parentTransform, float volume,
                                     bool setParent) {
    AudioSource* source = PlaySound(sfxClip, volume);
    if (source != nullptr) {
        SceneObject* object = source->GetSceneObject();
        // A parented source follows the parent as it moves; otherwise it stays under the manager,
        // at the place the parent has now.
        if (setParent) {
            object->SetParent(&parentTransform.GetSceneObject());
            object->GetTransform().SetLocalPosition({});
        } else {
            object->GetTransform().SetPosition(parentTransform.GetPosition());
        }
    }
    return source;
}

AudioSource* SoundManager::PlaySound(const Clip& sfxClip, engine::Vector3 position, float volume) {
    AudioSource* source = PlaySound(sfxClip, volume);
    if (source != nullptr) {
        source->GetTransform().SetPosition(position);
    }
    return source;
}

// [SECTION] pool
void SoundManager::ReturnAudioSourceToPool(AudioSource* source) {
    if (source == nullptr) {
        return;
    }
    const SourceHandle returned(source);
    // A source listed twice could be lent to two sounds at once, the second cutting off the first.
    if (std::find(_availableAudioSources.begin(), _availableAudioSources.end(), returned) !=
        _availableAudioSources.end()) {
        return; // returned already
    }
    std::erase(_playingAudioSources, returned);
    // Added at the back while GetAudioSource takes from the front, so the source that has been
    // free longest is used next.
    _availableAudioSources.push_back(returned);
    SceneObject* object = source->GetSceneObject();
    object->SetParent(GetSceneObject());
    object->SetActive(false);
}

void SoundManager::CreateAudioSourcePool(int32_t initialCount) {
    for (int32_t i = 0; i < initialCount; ++i) {
        SceneObject* object = SceneObject::Create("AudioSource", GetSceneObject());
        // Lent to a parent by a placed effect, the source comes back here if that parent dies
        // first, and returns to the pool at its time as every other.
        object->SetFallbackParent(GetSceneObject());
        // The returner can be added before the audio source because it looks for it only in
        // PrepareToReturn.
        object->AddComponent<::ReturnAudioSourceToPool>();
        object->SetActive(false);
        _availableAudioSources.emplace_back(object->AddComponent<AudioSource>());
    }
}

AudioSource* SoundManager::InitBGMSource() {
    if (AudioSource* music = _backgroundMusic.Get()) {
        return music;
    }
    SceneObject* object = SceneObject::Create("BGMAudioSource", GetSceneObject());
    AudioSource* music = object->AddComponent<AudioSource>();
    music->SetGroup(engine::AudioGroup::Music);
    // SetSoundBGMStatus reaches only a source that exists, so a new one takes the switch's state
    // here.
    music->SetMute(!_soundBGMOn);
    _backgroundMusic = music;
    return music;
}

AudioSource* SoundManager::GetAudioSource() {
    // The loop ends because an empty pool is refilled with at least one new source. With three
    // extra sources, one is lent and two stay available.
    for (;;) {
        if (_availableAudioSources.empty()) {
            CreateAudioSourcePool(std::max(extraAudioSources, 1)); // a setting of 0 must not stall
        }
        const SourceHandle first = _availableAudioSources.front();
        _availableAudioSources.erase(_availableAudioSources.begin());
        if (AudioSource* source = first.Get()) {
            return source; // a source destroyed by someone else is skipped
        }
    }
}

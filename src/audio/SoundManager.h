// Music with fades on one looping source, and sound effects on a growing pool of sources.
#pragma once

#include "common/PersistentSingleton.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Handle.h"
#include "engine/base/Vector.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneDirector.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {
class Transform;
}

// One instance lives for the whole run. The clip fields are scene data. The switches come from
// the saved data and are written back to it. Every effect source is a child "AudioSource" of the
// manager's object and returns to the pool when its clip's length has passed.
class SoundManager final : public PersistentSingleton<SoundManager> {
public:
    using Clip = engine::AudioClipPtr;

    // Effect sources made when the manager is enabled, and added whenever the pool is empty.
    static inline int32_t initialAudioSources = 10;
    static inline int32_t extraAudioSources = 3;

    // [SECTION] clips, set by the scene data
    Clip backgroundMusicClip;
    Clip moveABlockSFXClip;
    Clip blocksFallSFXClip;
    Clip blockHasRainbowComboSFXClip;
    std::vector<Clip> blocksCombosSFXClips;         // by combo steps made so far in the chain
    std::vector<Clip> blocksCombosSpeakingSFXClips; // by chain length - 2
    Clip buttonClickSFXClip;
    Clip levelUpSFXClip;
    Clip reachHighScoreSFXClip;
    Clip scoreUpdateSFXClip;
    Clip openAskToContinuePopUpSFXClip;
    Clip gameOverSFXClip;

    SoundManager() = default;
    // A copy owns no sources: it makes its own when enabled (as a duplicate it goes at once).
    SoundManager(const SoundManager& other);

    // [SECTION] switches and pause
    // Mute or unmute the music, keep the switch and store it in the saved data.
    void SetSoundBGMStatus(bool soundBGMOn);
    // The same for the effects: playing effects are muted or unmuted; while off, nothing plays.
    void SetSoundSFXStatus(bool soundSFXOn);
    // Stops the playing effects (they still return at their time) and mutes the music.
    void PauseSound();
    // Unmutes the music, whatever the music switch says.
    void UnpauseSound();
    // The mixer's music and effects groups at the player's volumes (GameSettings), at once; the
    // switches above stay the mutes.
    void ApplyVolumes();

    // [SECTION] music
    // Unless this clip plays already: stops the music, sets clip, volume and looping, and fades
    // the clip in over fadeDuration seconds of real time.
    void PlayBackgroundMusic(const Clip& musicClip, float volume, float fadeDuration);
    // Nothing if this clip plays already (music carries on across scenes); another clip fades
    // out first, over the same duration; otherwise as PlayBackgroundMusic. The completion
    // action runs only after a fade-out.
    void PlayNewBackgroundMusic(Clip newBackgroundMusicClip, float fadeDuration, float volume = 1.0f,
                                std::function<void()> callback = {});
    // Fades the music out and clears its clip; with a zero duration it stops at once and the
    // action is not called.
    void StopBackgroundMusic(float fadeDuration, std::function<void()> callback = {});

    // [SECTION] effects
    // The source used, or null when effects are off or there is no clip. The source belongs to
    // the pool: hold it through a handle, and only until its clip's length has passed.
    engine::AudioSource* PlaySound(const Clip& sfxClip, float volume = 1.0f);
    // clipIndex is limited to the clips there are; no clips plays nothing.
    engine::AudioSource* PlaySound(std::span<const Clip> sfxClips, int32_t clipIndex, float volume = 1.0f);
    // Under parentTransform at local position zero, or with setParent false only moved to its
    // position; either way back under the manager when it returns to the pool.
    engine::AudioSource* PlaySound(const Clip& sfxClip, engine::Transform& parentTransform,
                                   float volume = 1.0f, bool setParent = true);
    engine::AudioSource* PlaySound(const Clip& sfxClip, engine::Vector3 position, float volume = 1.0f);
    // Puts a played source back in the pool; a source in the pool already is left alone.
    void ReturnAudioSourceToPool(engine::AudioSource* source);

    // [SECTION] for tests and tools
    [[nodiscard]] engine::AudioSource* BackgroundMusicSource() const { return _backgroundMusic.Get(); }
    [[nodiscard]] size_t AvailableAudioSourceCount() const { return _availableAudioSources.size(); }
    [[nodiscard]] size_t PlayingAudioSourceCount() const { return _playingAudioSources.size(); }
    [[nodiscard]] bool SoundBGMOn() const { return _soundBGMOn; }
    [[nodiscard]] bool SoundSFXOn() const { return _soundSFXOn; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using SourceHandle = engine::Handle<engine::AudioSource>;

    void ReadSwitches();
    void OnNewSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);
    static void StopSound(engine::AudioSource* source);
    void MuteSoundBGM();
    void UnmuteSoundBGM();
    void MuteSoundSFX();
    void UnmuteSoundSFX();
    void SetPlayingMute(bool mute);
    void CreateAudioSourcePool(int32_t initialCount);
    engine::AudioSource* InitBGMSource();
    engine::AudioSource* GetAudioSource();

    // One music fade at a time: a new fade (or a new clip) ends the one under way.
    void StartMusicFade(engine::Routine fade);
    void StopMusicFade();
    engine::Routine FadeInBackgroundMusic(float fadeDuration);
    engine::Routine FadeOutBackgroundMusic(Clip newBackgroundMusicClip, float volume, float fadeDuration,
                                           std::function<void()> callback);

    bool _soundBGMOn = false;
    bool _soundSFXOn = false;
    SourceHandle _backgroundMusic;
    std::vector<SourceHandle> _availableAudioSources; // inactive, in the order they were freed
    std::vector<SourceHandle> _playingAudioSources;
    engine::RoutineHandle _musicFade;
    uint64_t _sceneLoadedSubscription = 0;
};

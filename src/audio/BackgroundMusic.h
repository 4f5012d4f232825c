// Starts the sound manager's music when its scene starts; the same clip already playing carries on.
// The music is made after the game has started: until the manager has its clip, the component
// waits, and starts the music the frame the clip arrives.
#pragma once

#include "engine/core/Behaviour.h"

class BackgroundMusic final : public engine::Behaviour<BackgroundMusic> {
public:
    // The scene data may choose its own fade (seconds of real time) and volume.
    explicit BackgroundMusic(float fadeDuration = 2.0f, float volume = 0.5f)
        : _fadeDuration(fadeDuration), _volume(volume) {}

    [[nodiscard]] float FadeDuration() const { return _fadeDuration; }
    [[nodiscard]] float Volume() const { return _volume; }
    // The music was asked of the manager (it had its clip); until then Update keeps looking.
    [[nodiscard]] bool Started() const { return _started; }

protected:
    void Start() override;
    void Update() override;

private:
    void StartWhenReady();

    float _fadeDuration;
    float _volume;
    bool _started = false;
};

// Starts the sound manager's music when its scene starts; the same clip already playing carries on.
#pragma once

#include "engine/Behaviour.h"

class BackgroundMusic final : public engine::Behaviour<BackgroundMusic> {
public:
    // The scene data may choose its own fade (seconds of real time) and volume.
    explicit BackgroundMusic(float fadeDuration = 2.0f, float volume = 0.5f)
        : _fadeDuration(fadeDuration), _volume(volume) {}

    [[nodiscard]] float FadeDuration() const { return _fadeDuration; }
    [[nodiscard]] float Volume() const { return _volume; }

protected:
    void Start() override;

private:
    float _fadeDuration;
    float _volume;
};

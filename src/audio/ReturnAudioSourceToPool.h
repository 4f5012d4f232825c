// Sits beside each pooled effect source and hands it back to the sound manager when its clip is over.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Tween.h"

class ReturnAudioSourceToPool final : public engine::Behaviour<ReturnAudioSourceToPool> {
public:
    ReturnAudioSourceToPool() = default;
    // A copy schedules nothing and points at no source until it is prepared itself.
    ReturnAudioSourceToPool(const ReturnAudioSourceToPool& other)
        : engine::Behaviour<ReturnAudioSourceToPool>(other) {}

    // Records this object's source and its clip's length, and schedules the return after that
    // length (game time, like every delayed call). A return still pending from an earlier play
    // is dropped, so it cannot cut the new play short.
    void PrepareToReturn();
    // Hands the source back to the sound manager, if there is one.
    void InvokeReturnToPool();

    [[nodiscard]] float DestroySourceDelayTime() const { return _destroySourceDelayTime; }

private:
    engine::Handle<engine::AudioSource> _audioSource;
    float _destroySourceDelayTime = 0.0f;
    engine::TweenHandle _pendingReturn;
};

// Hands a pooled effect source back to the sound manager once its clip's length has passed.
#include "audio/ReturnAudioSourceToPool.h"

#include "audio/SoundManager.h"

void ReturnAudioSourceToPool::PrepareToReturn() {
    _audioSource = GetComponent<engine::AudioSource>();
    const engine::AudioSource* source = _audioSource.Get();
    _destroySourceDelayTime = source != nullptr && source->clip() ? source->clip()->Length() : 0.0f;
    _pendingReturn.Kill();
    // Owned by this component: if the source dies first, the call goes with it.
    _pendingReturn =
        engine::Tween::DelayedCall(*this, _destroySourceDelayTime, [this] { InvokeReturnToPool(); });
}

void ReturnAudioSourceToPool::InvokeReturnToPool() {
    if (SoundManager::HasInstance()) {
        SoundManager::Instance().ReturnAudioSourceToPool(_audioSource.Get());
    }
}

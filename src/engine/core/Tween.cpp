// The tweening front over the current engine's tween runner.
#include "engine/core/Tween.h"

#include "engine/core/World.h"

namespace engine {

// The runner reads the ease on each pass, so a change made midway shapes the rest of the tween.
// Once the record is gone the call does nothing.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (const auto record = _record.lock()) {
        record->ease = ease;
    }
    return *this;
}

// Replaces any callback set before. A delayed call keeps its function in the same field, so
// calling this on its handle replaces the function it would run.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (const auto record = _record.lock(); record && !record->over) {
        record->onComplete = std::move(callback);
    }
    return *this;
}

// Only marks the record; the runner skips it and erases it at the end of its next pass.
void TweenHandle::Kill() {
    if (const auto record = _record.lock()) {
        record->over = true;
    }
}

// False for a default-made handle too, since its weak pointer locks to null.
bool TweenHandle::IsActive() const {
    const auto record = _record.lock();
    return record && !record->over;
}

TweenHandle Tween::DelayedCall(Component& owner, float seconds, std::function<void()> callback,
                               TimeMode mode) {
    return TweenHandle{World::Current().GetTweens().AddDelayedCall(*owner.GetSceneObject(), &owner, seconds,
                                                                   std::move(callback), mode)};
}

// The null component tells the runner to watch only the object's lifetime.
TweenHandle Tween::DelayedCall(SceneObject& owner, float seconds, std::function<void()> callback,
                               TimeMode mode) {
    return TweenHandle{
        World::Current().GetTweens().AddDelayedCall(owner, nullptr, seconds, std::move(callback), mode)};
}

TweenHandle Tween::ScaleTo(SceneObject& target, Vector3 endValue, float seconds) {
    return TweenHandle{World::Current().GetTweens().AddScale(target, endValue, seconds)};
}

TweenHandle Tween::ScaleTo(Transform& target, Vector3 endValue, float seconds) {
    return ScaleTo(target.GetSceneObject(), endValue, seconds);
}

int Tween::Kill(const SceneObject* target) { return World::Current().GetTweens().Kill(target); }

} // namespace engine

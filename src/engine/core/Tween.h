// The tweening front: delayed calls, scale tweens with easing and a completion callback, Kill.
#pragma once

#include "engine/base/Ease.h"
#include "engine/base/Vector.h"
#include "engine/core/TweenRunner.h"

#include <functional>
#include <memory>

namespace engine {

class Component;
class SceneObject;
class Transform;

// Returned by the Tween functions; settings made on it apply to the tween it names.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenRecord> record) : _record(std::move(record)) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& OnComplete(std::function<void()> callback);
    // Ends the tween where it is, without its callback.
    void Kill();
    [[nodiscard]] bool IsActive() const;

private:
    std::weak_ptr<TweenRecord> _record;
};

class Tween {
public:
    // Calls callback once, `seconds` after now, on the chosen clock (scaled by default). Every
    // delayed call has an owner, so a callback that captures it can never outlive it: the call
    // is dropped, unrun, once the owner is destroyed. A component owner also drops it when its
    // object dies; Tween::Kill(object) kills the calls owned by the object or its components.
    // (The owner's being inactive or disabled does not matter.)
    static TweenHandle DelayedCall(Component& owner, float seconds, std::function<void()> callback,
                                   TimeMode mode = TimeMode::Scaled);
    static TweenHandle DelayedCall(SceneObject& owner, float seconds, std::function<void()> callback,
                                   TimeMode mode = TimeMode::Scaled);
    // Tweens the local scale from its value when the tween first runs to endValue.
    static TweenHandle ScaleTo(SceneObject& target, Vector3 endValue, float seconds);
    static TweenHandle ScaleTo(Transform& target, Vector3 endValue, float seconds);
    // Kills every tween of this object, without callbacks; returns how many there were.
    static int Kill(const SceneObject* target);
};

} // namespace engine

// The tweening front: delayed calls, scale tweens with easing and a completion callback, Kill.
#pragma once

#include "engine/Ease.h"
#include "engine/TweenRunner.h"
#include "engine/Vector.h"

#include <functional>
#include <memory>

namespace engine {

class SceneObject;
class Transform;

// Returned by the Tween functions; settings made on it apply to the tween it names.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenRecord> record) : _record(std::move(record)) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& OnComplete(std::function<void()> callback);
    // Ties a delayed call to an object: it is dropped when the object dies and killed by
    // Tween::Kill(object). (The object's being inactive does not matter.)
    TweenHandle& SetTarget(SceneObject* target);
    // Ends the tween where it is, without its callback.
    void Kill();
    [[nodiscard]] bool IsActive() const;

private:
    std::weak_ptr<TweenRecord> _record;
};

class Tween {
public:
    // Calls callback once, `seconds` after now, on the chosen clock (scaled by default).
    static TweenHandle DelayedCall(float seconds, std::function<void()> callback,
                                   TimeMode mode = TimeMode::Scaled);
    // Tweens the local scale from its value when the tween first runs to endValue.
    static TweenHandle ScaleTo(SceneObject& target, Vector3 endValue, float seconds);
    static TweenHandle ScaleTo(Transform& target, Vector3 endValue, float seconds);
    // Kills every tween of this object, without callbacks; returns how many there were.
    static int Kill(const SceneObject* target);
};

} // namespace engine

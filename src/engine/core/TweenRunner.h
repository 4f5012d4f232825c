// Runs the tweens and delayed calls of one engine, once per frame after the routines.
#pragma once

#include "engine/base/Ease.h"
#include "engine/base/Handle.h"
#include "engine/base/Vector.h"
#include "engine/core/Time.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class World;
class SceneObject;

// Delayed calls may run on either clock; scale tweens run on the scaled one.
enum class TimeMode { Scaled, Unscaled };

struct TweenRecord {
    enum class Kind { DelayedCall, Scale };
    Kind kind = Kind::DelayedCall;
    TimeMode mode = TimeMode::Scaled;
    // The owner: a tween whose object or owning component has died is dropped without its
    // callback, so a callback capturing its owner never runs on freed memory.
    Handle<SceneObject> target;
    bool ownedByComponent = false;
    Handle<Component> ownerComponent;
    int64_t startNanoseconds = 0;
    int64_t durationNanoseconds = 0;
    int64_t createdFrame = 0;
    Vector3 from{};
    Vector3 to{};
    bool fromTaken = false;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    bool over = false; // completed or killed
};

class TweenRunner {
public:
    explicit TweenRunner(const TimeState& time) : _time(time) {}

    // ownerComponent, when given, is a component of target.
    std::shared_ptr<TweenRecord> AddDelayedCall(SceneObject& target, Component* ownerComponent, float seconds,
                                                std::function<void()> callback, TimeMode mode);
    std::shared_ptr<TweenRecord> AddScale(SceneObject& target, Vector3 to, float seconds);
    // Kills the tweens of one target without their callbacks; returns how many.
    int Kill(const SceneObject* target);
    [[nodiscard]] std::size_t ActiveCount() const;

private:
    friend class World;

    void KillAll();
    // Step 5 of a frame. A tween ends in the first later frame whose time has reached its start
    // plus its length; a scale tween then sits exactly on its end value before its callback runs.
    void Advance();
    [[nodiscard]] int64_t Now(TimeMode mode) const;

    const TimeState& _time;
    std::vector<std::shared_ptr<TweenRecord>> _tweens; // in creation order
};

} // namespace engine

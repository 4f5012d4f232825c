// Tween and delayed-call advancing.
#include "engine/core/TweenRunner.h"

#include "engine/base/SmallBlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <utility>

namespace engine {

// Both clocks move once per frame, in World::AdvanceTime, so tweens on the same clock see the same
// time throughout a pass.
int64_t TweenRunner::Now(TimeMode mode) const {
    return mode == TimeMode::Scaled ? _time.timeNanoseconds : _time.unscaledTimeNanoseconds;
}

std::shared_ptr<TweenRecord> TweenRunner::AddDelayedCall(SceneObject& target, Component* ownerComponent,
                                                         float seconds, std::function<void()> callback,
                                                         TimeMode mode) {
    auto record = std::allocate_shared<TweenRecord>(SmallBlockAllocator<TweenRecord>{});
    record->kind = TweenRecord::Kind::DelayedCall;
    record->target = &target;
    // Kept as a separate flag because an empty ownerComponent handle alone could mean either that
    // no component was given or that it has died.
    record->ownedByComponent = ownerComponent != nullptr;
    record->ownerComponent = ownerComponent;
    record->mode = mode;
    // The start must come from the clock that Advance will measure with, or the elapsed time would
    // mix the two.
    record->startNanoseconds = Now(mode);
    record->durationNanoseconds = DurationNanoseconds(seconds);
    record->createdFrame = _time.frameCount;
    record->onComplete = std::move(callback);
    _tweens.push_back(record);
    return record;
}

// Leaves from unset until the first pass, and keeps the record's default mode, which matches the
// scaled start time taken here.
std::shared_ptr<TweenRecord> TweenRunner::AddScale(SceneObject& target, Vector3 to, float seconds) {
    auto record = std::allocate_shared<TweenRecord>(SmallBlockAllocator<TweenRecord>{});
    record->kind = TweenRecord::Kind::Scale;
    record->target = &target;
    record->startNanoseconds = Now(TimeMode::Scaled);
    record->durationNanoseconds = DurationNanoseconds(seconds);
    record->createdFrame = _time.frameCount;
    record->to = to;
    _tweens.push_back(record);
    return record;
}

// Marks records without erasing them, because a callback may call this while Advance is looping
// over the list by index.
int TweenRunner::Kill(const SceneObject* target) {
    int killed = 0;
    for (const auto& record : _tweens) {
        // The null test matters: a record whose target has died also yields null and would
        // otherwise match a null argument.
        if (!record->over && target != nullptr && record->target.Get() == target) {
            record->over = true;
            ++killed;
        }
    }
    return killed;
}

void TweenRunner::KillAll() {
    for (const auto& record : _tweens) {
        record->over = true;
    }
    _tweens.clear();
}

void TweenRunner::Advance() {
    // Tweens made by callbacks during the pass are appended and wait for the next frame.
    const std::size_t count = _tweens.size();
    // The second bound stops the loop if the list becomes shorter than count during the pass.
    for (std::size_t i = 0; i < count && i < _tweens.size(); ++i) {
        // A copy of the pointer, not a reference: a callback that adds a tween can reallocate the
        // vector while this record is still in use.
        const std::shared_ptr<TweenRecord> record = _tweens[i];
        if (record->over) {
            continue;
        }
        SceneObject* target = record->target.Get();
        if (target == nullptr || (record->ownedByComponent && record->ownerComponent.Get() == nullptr)) {
            record->over = true;
            continue;
        }
        const int64_t elapsed = Now(record->mode) - record->startNanoseconds;
        // The frame test keeps a tween from ending in the frame that made it: a zero-length call
        // made in frame 7 runs in frame 8 at the earliest.
        const bool ends = _time.frameCount > record->createdFrame && elapsed >= record->durationNanoseconds;
        if (record->kind == TweenRecord::Kind::Scale) {
            Transform& transform = target->GetTransform();
            if (!record->fromTaken) {
                // The start value is read when the tween first runs, so a scale set right
                // after the tween was made is where it grows from.
                record->from = transform.GetLocalScale();
                record->fromTaken = true;
            }
            // The end value is set directly, so neither overshoot in time nor float rounding in
            // the easing shows in the final scale.
            if (ends) {
                transform.SetLocalScale(record->to);
            } else {
                // After 50 ms of a 200 ms tween this is 0.25. A zero length gets here only in its
                // creation frame, where the guard avoids dividing by zero and passes 0 to the
                // easing.
                const float progress =
                    record->durationNanoseconds > 0
                        ? static_cast<float>(static_cast<double>(elapsed) /
                                             static_cast<double>(record->durationNanoseconds))
                        : 0.0f;
                const float eased = Evaluate(record->ease, progress);
                transform.SetLocalScale(record->from + (record->to - record->from) * eased);
            }
        }
        if (ends) {
            // Set before the callback runs, so inside it the handle reads inactive and Kill on the
            // target doesn't count this tween.
            record->over = true;
            if (record->onComplete) {
                // Moved out first: the callback may make new tweens or kill this one's target.
                const std::function<void()> callback = std::move(record->onComplete);
                callback();
            }
        }
    }
    // Erased only after the loop, so that indices stay valid during it. This drops the runner's
    // references, after which the weak handles expire.
    std::erase_if(_tweens, [](const auto& record) { return record->over; });
}

// Counts instead of taking the size, since killed records stay in the list until the next pass
// ends.
std::size_t TweenRunner::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& record) { return !record->over; }));
}

} // namespace engine

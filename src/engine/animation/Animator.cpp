// Animator state machine: trigger and exit transitions, integer-time clip playback.
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

// Runs a state machine whose current state supplies a clip, and writes that clip onto the object
// once per Advance. Enabling clears the triggers, enters the default state and registers with the
// animation server, which drives Advance. Each Advance takes at most one transition or else adds
// the frame's time, then applies the clip through the kept bindings. State changes go through
// Enter, and _stateOwner must be the controller that _state points into.
void Animator::OnEnable() {
    _triggers.clear();
    _stateOwner = controller;
    Enter(controller ? controller->GetDefaultState() : nullptr);
    AnimationSystem::Current().Register(*this);
}

void Animator::OnDisable() { AnimationSystem::Current().Unregister(*this); }

void Animator::SetTrigger(std::string_view name) {
    // A trigger is held once however often it is fired, so a single transition uses it up.
    if (!IsTriggerSet(name)) {
        _triggers.emplace_back(name);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(_triggers, [name](const std::string& set) { return set == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

void Animator::Play(std::string_view stateName) {
    if (controller == nullptr) {
        return;
    }
    if (const AnimatorState* state = controller->FindState(stateName)) {
        _stateOwner = controller;
        Enter(state);
    }
}

std::string_view Animator::GetCurrentStateName() const {
    return _state != nullptr ? std::string_view(_state->name) : std::string_view{};
}

double Animator::GetStateTime() const {
    return static_cast<double>(_stateNanoseconds) / static_cast<double>(NanosecondsPerSecond);
}

// Entering the state already playing restarts it at 0 s. Clearing the bindings makes the next
// Apply look up its targets afresh, even when both states share a clip.
void Animator::Enter(const AnimatorState* state) {
    _state = state;
    _stateNanoseconds = 0;
    _justEntered = true;
    _bindings.Clear();
}

bool Animator::Finished() const {
    if (_state == nullptr || !_state->clip || _state->clip->IsLooping()) {
        return _state != nullptr && !_state->clip; // a state without a clip is over at once
    }
    return _stateNanoseconds >= DurationNanoseconds(_state->clip->GetLength());
}

bool Animator::TakeTransition() {
    if (_stateOwner == nullptr || _state == nullptr) {
        return false;
    }
    // The exit is only remembered during the scan, so a set trigger wins even over an exit added
    // before it.
    const AnimatorTransition* exit = nullptr;
    for (const AnimatorTransition& transition : _stateOwner->GetTransitions()) {
        const bool fromHere = transition.from.empty() || transition.from == _state->name;
        if (!fromHere) {
            continue;
        }
        if (transition.trigger.empty()) {
            if (exit == nullptr && !transition.from.empty()) {
                exit = &transition;
            }
            continue;
        }
        if (IsTriggerSet(transition.trigger)) {
            // The trigger is consumed only once the target state is found; with an unknown name it
            // stays set and the scan goes on.
            if (const AnimatorState* next = _stateOwner->FindState(transition.to)) {
                ResetTrigger(transition.trigger);
                Enter(next);
                return true;
            }
        }
    }
    // A state entered by Play or on enabling gets one Advance before it may exit, so even a state
    // without a clip lasts that long.
    if (exit != nullptr && !_justEntered && Finished()) {
        if (const AnimatorState* next = _stateOwner->FindState(exit->to)) {
            Enter(next);
            return true;
        }
    }
    return false;
}

void Animator::Advance(int64_t scaledNanoseconds, int64_t unscaledNanoseconds) {
    if (controller != _stateOwner) {
        // A new controller: start over in its default state.
        _stateOwner = controller;
        Enter(controller ? controller->GetDefaultState() : nullptr);
    }
    // No time is added to a state just entered, or its clip would start one frame in instead of at
    // 0 s.
    if (!TakeTransition() && !_justEntered) {
        _stateNanoseconds +=
            updateMode == AnimatorUpdateMode::Normal ? scaledNanoseconds : unscaledNanoseconds;
    }
    _justEntered = false;
    if (_state == nullptr || !_state->clip) {
        return;
    }
    const AnimationClip& clip = *_state->clip;
    const int64_t length = DurationNanoseconds(clip.GetLength());
    float time = 0.0f;
    // An empty clip and a finished one both rest on the last keyframe; the order of the tests matters.
    if (length <= 0) { // NOLINT(bugprone-branch-clone)
        time = clip.GetLength();
    } else if (clip.IsLooping()) {
        // The wrap is done on integers, before the conversion, so long loops gather no rounding
        // error: 1.2 s into a 0.5 s clip gives 0.2 s.
        time = static_cast<float>(static_cast<double>(_stateNanoseconds % length) / NanosecondsPerSecond);
    } else if (_stateNanoseconds >= length) {
        time = clip.GetLength(); // the last keyframe, exactly
    } else {
        time = static_cast<float>(static_cast<double>(_stateNanoseconds) / NanosecondsPerSecond);
    }
    clip.Apply(*GetSceneObject(), time, _bindings);
}

} // namespace engine

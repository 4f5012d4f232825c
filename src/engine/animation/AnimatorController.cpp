// Building animation controllers and looking up their states.
#include "engine/animation/AnimatorController.h"

namespace engine {

// Collects states and transitions in the order added, which decides the default state and which
// transition is tried first. The other ways to add a transition go through AddTransition, leaving
// the source or the trigger empty. Lookups return pointers into _states that a later AddState can
// invalidate, so add the states first.
AnimatorController& AnimatorController::AddState(std::string name, AnimationClipPtr clip) {
    _states.push_back({std::move(name), std::move(clip)});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to, std::string trigger) {
    _transitions.push_back({std::move(from), std::move(to), std::move(trigger)});
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(std::string to, std::string trigger) {
    return AddTransition({}, std::move(to), std::move(trigger));
}

AnimatorController& AnimatorController::AddExitTransition(std::string from, std::string to) {
    return AddTransition(std::move(from), std::move(to), {});
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& state : _states) {
        // If two states share a name, the one added first is found.
        if (state.name == name) {
            return &state;
        }
    }
    return nullptr;
}

const AnimatorState* AnimatorController::GetDefaultState() const {
    return _states.empty() ? nullptr : &_states.front();
}

} // namespace engine

// The states of an animation controller and the transitions between them, fired by named
// triggers or by the end of a state's clip. Written in code and shared by animators.
#pragma once

#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip; // may be null: the state writes nothing
};

struct AnimatorTransition {
    std::string from;    // a state's name; empty: from any state
    std::string to;      // the state entered
    std::string trigger; // the trigger that fires it; empty: the end of the clip of `from`
};

class AnimatorController {
public:
    // The first state added is the default (entered when the animator is enabled).
    AnimatorController& AddState(std::string name, AnimationClipPtr clip = nullptr);
    AnimatorController& AddTransition(std::string from, std::string to, std::string trigger);
    AnimatorController& AddAnyStateTransition(std::string to, std::string trigger);
    // Leaves `from` for `to` in the frame after its (non-looping) clip has reached its end.
    AnimatorController& AddExitTransition(std::string from, std::string to);

    [[nodiscard]] const AnimatorState* FindState(std::string_view name) const;
    [[nodiscard]] const AnimatorState* GetDefaultState() const;
    [[nodiscard]] const std::vector<AnimatorTransition>& GetTransitions() const { return _transitions; }

private:
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

} // namespace engine

// The animation server: animators advance in creation order once a frame.
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

AnimationSystem& AnimationSystem::Current() { return World::CurrentServer<AnimationSystem>(); }

void AnimationSystem::Register(Animator& animator) {
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) {
        _animators.push_back(&animator);
    }
}

void AnimationSystem::Unregister(Animator& animator) {
    std::erase(_animators, &animator);
    std::replace(_animatorPass.begin(), _animatorPass.end(), &animator, static_cast<Animator*>(nullptr));
}

void AnimationSystem::Advance(const TimeState& time) {
    // A pass over a copy (kept between frames): an animator leaving during the pass is blanked.
    _animatorPass.assign(_animators.begin(), _animators.end());
    std::sort(_animatorPass.begin(), _animatorPass.end(),
              [](const Animator* a, const Animator* b) { return a->CreationSerial() < b->CreationSerial(); });
    for (Animator* animator : _animatorPass) {
        if (animator != nullptr) {
            animator->Advance(time.deltaNanoseconds, time.unscaledDeltaNanoseconds);
        }
    }
    _animatorPass.clear();
}

} // namespace engine

// The animation server of one engine: the animators that advance once a frame, before drawing.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Animator;
struct TimeState;

// Made by the engine (engine/runtime/Presentation.h) and found through AnimationSystem::Current().
// Animators register from OnEnable and leave from OnDisable.
class AnimationSystem {
public:
    AnimationSystem() = default;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The running engine's animation server; aborts with a message when there is no engine.
    [[nodiscard]] static AnimationSystem& Current();

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    // Advances every animator by the frame's time, in creation order.
    void Advance(const TimeState& time);

private:
    std::vector<Animator*> _animators;
    std::vector<Animator*> _animatorPass;
};

} // namespace engine

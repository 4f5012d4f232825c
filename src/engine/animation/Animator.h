// An animation controller on an object: plays the current state's clip and follows transitions
// on named triggers.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/base/CreationOrder.h"
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Animators advance once per frame after every Update, routine and tween, just before drawing,
// so a trigger set anywhere in a frame is seen in that frame. In each advance:
//   1. the first transition (in the order added) from the current state, or from any state,
//      whose trigger is set is taken and consumes its trigger; failing that, an exit transition
//      of a finished clip is taken;
//   2. a state just entered shows its clip at 0 s; otherwise the state's time grows by the
//      frame time (integer nanoseconds, so a 0.5 s clip at 60 fps ends in exactly 30 frames);
//   3. the clip is written at that time: looping clips wrap, others stop at their last
//      keyframe, reached exactly when the time reaches the clip's length.
// A trigger stays set until a transition consumes it or ResetTrigger clears it, so firing one
// and then the opposite one leaves both pending unless the first is reset. Enabling the
// animator (again) starts it over in the default state with no trigger set; a disabled
// animator writes nothing.
class Animator : public Behaviour<Animator> {
public:
    AnimatorControllerPtr controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    Animator() = default;
    explicit Animator(AnimatorControllerPtr used) : controller(std::move(used)) {}

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;
    // Enters a state at once (at 0 s), whatever transitions say; unknown names are ignored.
    void Play(std::string_view stateName);

    [[nodiscard]] std::string_view GetCurrentStateName() const;
    // Seconds spent in the current state.
    [[nodiscard]] double GetStateTime() const;

    // Called by the presentation once per frame.
    void Advance(int64_t scaledNanoseconds, int64_t unscaledNanoseconds);

    [[nodiscard]] uint64_t CreationSerial() const { return _order.Serial(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Enter(const AnimatorState* state);
    [[nodiscard]] bool Finished() const;
    [[nodiscard]] bool TakeTransition();

    CreationOrder _order;
    const AnimatorState* _state = nullptr;
    AnimatorControllerPtr _stateOwner; // keeps _state's controller alive
    int64_t _stateNanoseconds = 0;
    bool _justEntered = false;
    std::vector<std::string> _triggers;
    // The objects and components the state's clip writes to, found at its first frame.
    AnimationBindings _bindings;
};

} // namespace engine

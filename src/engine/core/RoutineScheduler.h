// Runs the routines of one engine: starts them, resumes them in start order, ends them safely.
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class World;

// A routine step that throws ends that routine (its frames are freed, it is never resumed) and
// the exception goes on to whoever resumed it: StartRoutine's caller for the first step, else
// the caller of World::Step. The scheduler's book-keeping is restored on the way out, so the
// engine stays usable: the next Step resumes every other routine as usual.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine over and runs its first step at once. The owner must be active.
    RoutineHandle Start(Component& owner, Routine routine);
    // A stopped routine is never resumed; its frames are freed at once, or, when it is the one
    // running now, as soon as it reaches its next wait.
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    void StopEverything();

    void RegisterWait(RoutineState& state, WaitKind kind, float seconds);
    [[nodiscard]] std::size_t ActiveCount() const;
    // Routine records held: the active ones, and finished ones until the pass that ended them is over.
    [[nodiscard]] std::size_t RecordCount() const { return _routines.size(); }
    // True while a routine step runs (a scene must not be replaced under it).
    [[nodiscard]] bool IsRunningStep() const { return _runningSteps > 0; }

private:
    friend class World;
    class PassScope;

    // Frame passes (the engine's): time and frame waits (step 5) and end-of-frame waits (step 7).
    void ResumeDue();
    void ResumeEndOfFrame();
    // Called at the start of each frame, before anything can register a wait.
    void BeginFrame() { _endOfFramePassBegun = false; }

    void Resume(const std::shared_ptr<RoutineState>& state);
    void StopState(RoutineState& state);
    void Release(RoutineState& state);
    void Compact();

    const TimeState& _time;
    std::vector<std::shared_ptr<RoutineState>> _routines; // in start order
    bool _endOfFramePassBegun = false;
    int _passDepth = 0;
    int _runningSteps = 0;
};

} // namespace engine

// Routine scheduling: start order, safe stops, and the two resume passes of a frame.
#include "engine/core/RoutineScheduler.h"

#include "engine/base/SmallBlockPool.h"
#include "engine/core/Component.h"

#include <algorithm>

namespace engine {

namespace {
// Counts one level up for as long as it lives, however the scope is left.
class DepthScope {
public:
    explicit DepthScope(int& depth) : _depth(depth) { ++_depth; }
    ~DepthScope() { --_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& _depth;
};
} // namespace

// One resume pass: finished routines are removed when the outermost pass ends, also when a step
// throws out of it (else they would stay listed for good).
class RoutineScheduler::PassScope {
public:
    explicit PassScope(RoutineScheduler& scheduler) : _scheduler(scheduler) { ++_scheduler._passDepth; }
    ~PassScope() {
        if (--_scheduler._passDepth == 0) {
            _scheduler.Compact();
        }
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    RoutineScheduler& _scheduler;
};

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    const Routine::HandleType frame = routine.Release();
    if (!frame) {
        return {};
    }
    if (!owner.CanRunRoutines()) {
        frame.destroy();
        return {};
    }
    auto state = std::allocate_shared<RoutineState>(SmallBlockAllocator<RoutineState>{});
    state->owner = &owner;
    state->scheduler = this;
    state->top = frame;
    state->leaf = frame;
    frame.promise().state = state.get();
    _routines.push_back(state);
    ++owner._liveRoutines;
    Resume(state);
    return RoutineHandle{state};
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    const DepthScope step(_runningSteps);
    state->running = true;
    state->wait = WaitKind::None;
    const coro::coroutine_handle<> leaf = state->leaf;
    try {
        leaf.resume();
    } catch (...) {
        // The routine failed: its frames are dropped and the failure goes on to the caller.
        state->running = false;
        state->stopped = true;
        Release(*state);
        throw;
    }
    state->running = false;
    if (state->finished || state->stopped) {
        Release(*state);
    }
}

void RoutineScheduler::Release(RoutineState& state) {
    if (state.running || !state.top) {
        return;
    }
    const coro::coroutine_handle<> top = state.top;
    state.top = {};
    state.leaf = {};
    state.finished = true;
    state.wait = WaitKind::None;
    if (state.owner != nullptr) {
        --state.owner->_liveRoutines;
    }
    // Destroying the outer frame destroys the nested routines it holds.
    top.destroy();
}

void RoutineScheduler::StopState(RoutineState& state) {
    if (state.finished) {
        return;
    }
    state.stopped = true;
    Release(state); // deferred to the end of the step when the routine is running now
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (const auto state = handle.Lock()) {
        StopState(*state);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner._liveRoutines == 0) {
        return;
    }
    // Index loop: freeing a frame may run destructors that start or stop routines.
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        const std::shared_ptr<RoutineState> state = _routines[i];
        if (state->owner == &owner) {
            StopState(*state);
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        const std::shared_ptr<RoutineState> state = _routines[i];
        StopState(*state);
    }
    if (_passDepth == 0) {
        Compact();
    }
}

void RoutineScheduler::RegisterWait(RoutineState& state, WaitKind kind, float seconds) {
    state.wait = kind;
    state.waitFrame = _time.frameCount;
    switch (kind) {
    case WaitKind::Seconds:
        state.wakeNanoseconds = _time.timeNanoseconds + DurationNanoseconds(seconds);
        break;
    case WaitKind::SecondsRealtime:
        state.wakeNanoseconds = _time.unscaledTimeNanoseconds + DurationNanoseconds(seconds);
        break;
    case WaitKind::EndOfFrame:
        state.endOfFrameTarget = _endOfFramePassBegun ? _time.frameCount + 1 : _time.frameCount;
        break;
    case WaitKind::NextFrame:
    case WaitKind::None:
        break;
    }
}

void RoutineScheduler::ResumeDue() {
    const PassScope pass(*this);
    // Routines started during the pass are appended; they began their wait in this frame, so
    // they are not due before the next one.
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        const std::shared_ptr<RoutineState> state = _routines[i];
        if (state->finished || state->stopped || state->running || state->waitFrame >= _time.frameCount) {
            continue;
        }
        bool due = false;
        switch (state->wait) {
        case WaitKind::NextFrame:
            due = true;
            break;
        case WaitKind::Seconds:
            due = _time.timeNanoseconds >= state->wakeNanoseconds;
            break;
        case WaitKind::SecondsRealtime:
            due = _time.unscaledTimeNanoseconds >= state->wakeNanoseconds;
            break;
        case WaitKind::EndOfFrame:
        case WaitKind::None:
            break;
        }
        if (due) {
            Resume(state);
        }
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    _endOfFramePassBegun = true;
    const PassScope pass(*this);
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        const std::shared_ptr<RoutineState> state = _routines[i];
        if (!state->finished && !state->stopped && !state->running && state->wait == WaitKind::EndOfFrame &&
            state->endOfFrameTarget <= _time.frameCount) {
            Resume(state);
        }
    }
}

std::size_t RoutineScheduler::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(), [](const auto& state) {
        return !state->finished && !state->stopped;
    }));
}

void RoutineScheduler::Compact() {
    std::erase_if(_routines, [](const auto& state) { return state->finished; });
}

} // namespace engine

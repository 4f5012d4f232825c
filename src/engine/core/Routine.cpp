// Awaiters of the timed routines: nested routines and the four waits.
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace engine {

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(HandleType finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        // Back to the awaiting routine, in the same step.
        promise.state->leaf = promise.continuation;
        return promise.continuation;
    }
    promise.state->finished = true;
    return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::await_suspend(HandleType awaiting) noexcept {
    RoutineState* state = awaiting.promise().state;
    if (state->stopped) {
        // The routine was ended during this step: do not begin the nested one.
        return coro::noop_coroutine();
    }
    _handle.promise().state = state;
    _handle.promise().continuation = awaiting;
    state->leaf = _handle;
    return _handle;
}

namespace {
void Register(Routine::HandleType routine, WaitKind kind, float seconds) {
    RoutineState& state = *routine.promise().state;
    state.leaf = routine;
    state.scheduler->RegisterWait(state, kind, seconds);
}
} // namespace

void WaitForSeconds::await_suspend(Routine::HandleType routine) const {
    Register(routine, WaitKind::Seconds, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::HandleType routine) const {
    Register(routine, WaitKind::SecondsRealtime, seconds);
}
void NextFrame::await_suspend(Routine::HandleType routine) const {
    Register(routine, WaitKind::NextFrame, 0.0f);
}
void EndOfFrame::await_suspend(Routine::HandleType routine) const {
    Register(routine, WaitKind::EndOfFrame, 0.0f);
}

} // namespace engine

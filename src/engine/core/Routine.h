// Timed routines: C++20 coroutines owned by a component, with their waits.
#pragma once

#include "engine/base/Coroutine.h"
#include "engine/base/SmallBlockPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame };

// Book-keeping of one started routine (and of the nested routines it awaits). Owned by the
// scheduler; components and handles see it only through RoutineHandle.
struct RoutineState {
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    coro::coroutine_handle<> top;  // the started routine's frame; destroying it frees the nested ones
    coro::coroutine_handle<> leaf; // the innermost frame, the one to resume
    WaitKind wait = WaitKind::None;
    int64_t wakeNanoseconds = 0;  // for time waits, on the scaled or unscaled clock
    int64_t waitFrame = 0;        // frame in which the wait began (time and frame waits resume later)
    int64_t endOfFrameTarget = 0; // for end-of-frame waits: the frame whose end resumes it
    bool running = false;         // some frame of this routine is executing now
    bool finished = false;        // frames freed, nothing left to resume
    bool stopped = false;         // ended from outside; never resumed again
};

// The coroutine type. A routine is created suspended and does nothing until StartRoutine runs
// its first step (up to its first wait), or until another routine co_awaits it.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using HandleType = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(HandleType finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        coro::coroutine_handle<> continuation; // the routine awaiting this one, if any

        Routine get_return_object() { return Routine{HandleType::from_promise(*this)}; }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const { throw; }

        // Frames come from the small-block pool: a routine started again, or another of the
        // same size, reuses a frame that ended rather than going to the heap.
        static void* operator new(std::size_t size) { return SmallBlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            SmallBlockPool::Release(frame, size);
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // co_await of a nested routine: its first step runs at once; the awaiting routine goes on
    // in the same step when the nested one ends.
    [[nodiscard]] bool await_ready() const noexcept { return !_handle || _handle.done(); }
    coro::coroutine_handle<> await_suspend(HandleType awaiting) noexcept;
    void await_resume() const noexcept {}

    // Hands the frame over to the scheduler.
    [[nodiscard]] HandleType Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(HandleType handle) : _handle(handle) {}
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }

    HandleType _handle;
};

// co_await WaitForSeconds{0.5f}: resumes in the first later frame whose scaled time has reached
// the time of the wait's start plus the length.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// The same on the unscaled clock: keeps running when the game's clock is slowed or stopped.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes in the routine pass of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// co_await EndOfFrame{}: resumes after this frame's drawing (or the next frame's, when the
// end-of-frame pass of this frame has begun already).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// What StartRoutine returns: a weak reference to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}

    // True while the routine has steps left and was not stopped.
    [[nodiscard]] bool IsRunning() const {
        const auto state = _state.lock();
        return state && !state->finished && !state->stopped;
    }
    [[nodiscard]] std::shared_ptr<RoutineState> Lock() const { return _state.lock(); }

private:
    std::weak_ptr<RoutineState> _state;
};

} // namespace engine

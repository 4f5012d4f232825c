// Work the game hands off the main thread: art, sounds and music made while frames run.
#pragma once

#include <chrono>
#include <future>
#include <utility>

namespace engine {

// Where threads exist, each piece of work runs on a thread of its own. A browser page without
// them (no cross-origin isolation, so no shared memory) runs it on the main thread instead,
// deferred: whole, the first time its result is asked for (get, wait) or polled (IsWorkDone),
// so each piece takes the frame that first looks for it and the frames before run unhindered.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool WorkHasThreads = false;
#else
inline constexpr bool WorkHasThreads = true;
#endif
inline constexpr std::launch WorkPolicy = WorkHasThreads ? std::launch::async : std::launch::deferred;

// std::async under WorkPolicy.
template <class Make>
[[nodiscard]] auto StartWork(Make make) {
    return std::async(WorkPolicy, std::move(make));
}

// Whether the work behind `future` (valid) has ended, its result or its exception ready to take.
// On the main thread's deferred work, runs it now and says yes.
template <class Future>
[[nodiscard]] bool IsWorkDone(const Future& future) {
    const std::future_status status = future.wait_for(std::chrono::seconds(0));
    if (status == std::future_status::deferred) {
        future.wait();
        return true;
    }
    return status == std::future_status::ready;
}

} // namespace engine

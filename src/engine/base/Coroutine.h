// The one place that includes <coroutine>, so a library with only <experimental/coroutine> needs one shim.
#pragma once

#if __has_include(<coroutine>)

#include <coroutine>

namespace engine::coro {

using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;

} // namespace engine::coro

#else

// The browser build's libc++ 13 has the coroutine types only under std::experimental, where a
// handle's destroy() is not const. The compiler looks for the C++20 names in std, so these are
// the standard's types, over clang's own coroutine built-ins.
#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine::coro::detail {

// Left empty so that a result type without a nested promise_type gives a coroutine_traits without
// one, instead of an error inside the template.
template <class Result, class = void>
struct PromiseOf {};
template <class Result>
struct PromiseOf<Result, std::void_t<typename Result::promise_type>> {
    using promise_type = typename Result::promise_type;
};

} // namespace engine::coro::detail

namespace std {

// The compiler looks here for a coroutine's promise type. The argument types are ignored; only the
// return type decides.
template <class Result, class... Arguments>
struct coroutine_traits : engine::coro::detail::PromiseOf<Result> {};

template <class Promise = void>
struct coroutine_handle;

// A plain pointer to a coroutine frame that owns nothing: copies share the frame, and destroy()
// through one leaves the others dangling. done, resume and destroy need a non-null handle to a
// suspended coroutine.
template <>
struct coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(nullptr_t) noexcept {}
    coroutine_handle& operator=(nullptr_t) noexcept {
        frame = nullptr;
        return *this;
    }
    [[nodiscard]] constexpr void* address() const noexcept { return frame; }
    static constexpr coroutine_handle from_address(void* address) noexcept {
        coroutine_handle handle;
        handle.frame = address;
        return handle;
    }
    constexpr explicit operator bool() const noexcept { return frame != nullptr; }
    [[nodiscard]] bool done() const { return __builtin_coro_done(frame); }
    void operator()() const { resume(); }
    void resume() const { __builtin_coro_resume(frame); }
    void destroy() const { __builtin_coro_destroy(frame); }

protected:
    void* frame = nullptr;
};

// Adds no fields, so converting to coroutine_handle<> just copies the frame pointer.
template <class Promise>
struct coroutine_handle : coroutine_handle<> {
    using coroutine_handle<>::coroutine_handle;
    // Hides the base version, which would return an untyped handle.
    static constexpr coroutine_handle from_address(void* address) noexcept {
        coroutine_handle handle;
        handle.frame = address;
        return handle;
    }
    static coroutine_handle from_promise(Promise& promise) {
        coroutine_handle handle;
        // The last argument sets the direction: true goes from promise to frame, false in
        // promise() goes back. Both must pass the promise's own alignment, since its offset in the
        // frame depends on it.
        handle.frame = __builtin_coro_promise(std::addressof(promise), alignof(Promise), true);
        return handle;
    }
    [[nodiscard]] Promise& promise() const {
        return *static_cast<Promise*>(__builtin_coro_promise(frame, alignof(Promise), false));
    }
};

// Typed handles convert to the base, so this pair of operators also compares handles of different
// promise types by frame address.
constexpr bool operator==(coroutine_handle<> left, coroutine_handle<> right) noexcept {
    return left.address() == right.address();
}
constexpr strong_ordering operator<=>(coroutine_handle<> left, coroutine_handle<> right) noexcept {
    return left.address() <=> right.address();
}

template <class Promise>
struct hash<coroutine_handle<Promise>> {
    size_t operator()(const coroutine_handle<Promise>& handle) const noexcept {
        return hash<void*>()(handle.address());
    }
};

struct noop_coroutine_promise {};
using noop_coroutine_handle = coroutine_handle<noop_coroutine_promise>;

// Stands for a coroutine that does nothing when resumed, useful where await_suspend must return a
// handle but has nothing to continue. It is never null or done, and resume and destroy have no
// effect, so it can be resumed any number of times.
template <>
struct coroutine_handle<noop_coroutine_promise> : coroutine_handle<> {
    constexpr explicit operator bool() const noexcept { return true; }
    [[nodiscard]] constexpr bool done() const noexcept { return false; }
    constexpr void operator()() const noexcept {}
    constexpr void resume() const noexcept {}
    constexpr void destroy() const noexcept {}
    [[nodiscard]] noop_coroutine_promise& promise() const noexcept {
        return *static_cast<noop_coroutine_promise*>(
            __builtin_coro_promise(frame, alignof(noop_coroutine_promise), false));
    }

private:
    // The constructor is private, so this function is the way to make a fresh handle; its empty
    // braces call that constructor.
    friend noop_coroutine_handle noop_coroutine() noexcept;
    coroutine_handle() noexcept { frame = __builtin_coro_noop(); }
};

inline noop_coroutine_handle noop_coroutine() noexcept { return {}; }

struct suspend_never {
    // Being ready at once, the await skips the suspension and await_suspend is not called.
    constexpr bool await_ready() const noexcept { return true; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};
struct suspend_always {
    // Not ready, and await_suspend returns void, so control goes back to whoever resumed the
    // coroutine.
    constexpr bool await_ready() const noexcept { return false; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

} // namespace std

namespace engine::coro {

using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;

} // namespace engine::coro

#endif

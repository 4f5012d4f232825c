// The one place that includes <coroutine>, so a library with only <experimental/coroutine> needs one shim.
#pragma once

#include <coroutine>

namespace engine::coro {

using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;

} // namespace engine::coro

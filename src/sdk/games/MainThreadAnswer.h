// How a games service hands an answer to the game: on the main thread, and only while the
// service that was asked still lives.
#pragma once

#include "engine/base/MainThreadQueue.h"

#include <functional>
#include <memory>
#include <utility>

namespace sdk::games {

// Posts onAnswer(result) to the main-thread queue; it runs in a frame after this call, unless
// `alive` (the asking service's own state) has gone by then. The callback only moves through
// the calling thread: it is run, and let go, on the main thread.
template <class Result>
void PostAnswer(engine::MainThreadQueue& queue, std::weak_ptr<const void> alive, Result result,
                std::function<void(Result)> onAnswer) {
    queue.Post(
        [alive = std::move(alive), result = std::move(result), onAnswer = std::move(onAnswer)]() mutable {
            if (!alive.expired() && onAnswer) {
                onAnswer(std::move(result));
            }
        });
}

} // namespace sdk::games

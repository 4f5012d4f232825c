// The main-thread queue.
#include "engine/base/MainThreadQueue.h"

#include <utility>

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) {
        return;
    }
    const std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard lock(_mutex);
        batch.swap(_pending);
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        try {
            batch[i]();
        } catch (...) {
            // Keep what the failing item did not get to for the next frame, in order.
            const std::lock_guard lock(_mutex);
            _pending.insert(_pending.begin(),
                            std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                            std::make_move_iterator(batch.end()));
            throw;
        }
    }
}

std::size_t MainThreadQueue::PendingCount() const {
    const std::lock_guard lock(_mutex);
    return _pending.size();
}

} // namespace engine

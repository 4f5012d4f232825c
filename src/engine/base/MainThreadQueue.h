// Work posted from any thread, run on the main thread in posting order once per frame.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Safe from any thread.
    void Post(std::function<void()> work);
    // Main thread, step 3 of a frame: runs what was posted before the call began; work posted
    // while it runs waits for the next frame.
    void Drain();
    [[nodiscard]] std::size_t PendingCount() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

} // namespace engine

// A notice of an advertisement: handlers attached on one thread, fired from any other.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk::ads {

// Handlers run on the thread that fires the notice (for the ads service, its own worker
// thread), in the order they were attached. Attaching while another thread fires is safe: a
// notice fires the handlers attached when it began.
template <class... Args>
class Notice {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) {
        if (!handler) {
            return;
        }
        const std::lock_guard lock(_mutex);
        _handlers.push_back(std::move(handler));
    }
    void Fire(const Args&... args) const {
        std::vector<Handler> handlers;
        {
            const std::lock_guard lock(_mutex);
            handlers = _handlers;
        }
        // Outside the lock, so a handler may attach more handlers.
        for (const Handler& handler : handlers) {
            handler(args...);
        }
    }
    [[nodiscard]] std::size_t Count() const {
        const std::lock_guard lock(_mutex);
        return _handlers.size();
    }

private:
    mutable std::mutex _mutex;
    std::vector<Handler> _handlers;
};

} // namespace sdk::ads

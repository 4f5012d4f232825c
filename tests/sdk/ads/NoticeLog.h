// Test helper: what advertisement notices arrived, in order, and on which thread.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Notices come from the ads worker thread while the test reads on the main thread.
class NoticeLog {
public:
    void Record(std::string name) {
        const std::lock_guard lock(_mutex);
        _names.push_back(std::move(name));
        _threads.push_back(std::this_thread::get_id());
    }
    [[nodiscard]] std::vector<std::string> Names() const {
        const std::lock_guard lock(_mutex);
        return _names;
    }
    // True when every notice so far came from another thread than the caller's.
    [[nodiscard]] bool AllFromOtherThreads() const {
        const std::lock_guard lock(_mutex);
        for (const std::thread::id& id : _threads) {
            if (id == std::this_thread::get_id()) {
                return false;
            }
        }
        return true;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _names;
    std::vector<std::thread::id> _threads;
};

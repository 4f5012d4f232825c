// Test helper: the fault lines a games service reported, in order, and on which thread.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Lines come from the service's worker thread while the test reads them on the main thread.
class FaultLines {
public:
    // The reporter to put in the service's settings; it must not outlive this log.
    [[nodiscard]] std::function<void(const std::string&)> Reporter() {
        return [this](const std::string& line) {
            const std::lock_guard lock(_mutex);
            _lines.push_back(line);
            _threads.push_back(std::this_thread::get_id());
        };
    }
    [[nodiscard]] std::vector<std::string> Lines() const {
        const std::lock_guard lock(_mutex);
        return _lines;
    }
    [[nodiscard]] std::size_t Count() const {
        const std::lock_guard lock(_mutex);
        return _lines.size();
    }
    // True when no line so far came from the caller's thread.
    [[nodiscard]] bool AllFromOtherThreads() const {
        const std::lock_guard lock(_mutex);
        for (const std::thread::id& id : _threads) {
            if (id == std::this_thread::get_id()) {
                return false;
            }
        }
        return true;
    }
    // Every line, one a line, for a failure's message.
    [[nodiscard]] std::string Describe() const {
        const std::lock_guard lock(_mutex);
        std::string text;
        for (const std::string& line : _lines) {
            text += line + "\n";
        }
        return text.empty() ? "(no line)" : text;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    std::vector<std::thread::id> _threads;
};

// The games service's worker thread.
#include "sdk/games/GamesWorker.h"

#include <utility>

namespace sdk::games {

GamesWorker::GamesWorker() : _thread([this] { Run(); }) {}

GamesWorker::~GamesWorker() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void GamesWorker::Post(std::function<void()> task) {
    if (!task) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        _tasks.push_back(std::move(task));
        ++_posted;
    }
    _wake.notify_all();
}

void GamesWorker::WaitForIdle() {
    std::unique_lock lock(_mutex);
    const uint64_t target = _posted;
    _idle.wait(lock, [&] { return _finished >= target; });
}

void GamesWorker::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_tasks.empty(); });
        if (_tasks.empty()) {
            return; // stopping, and everything posted has run
        }
        std::function<void()> task = std::move(_tasks.front());
        _tasks.pop_front();
        lock.unlock();
        try {
            task();
        } catch (...) {
            // One failed task loses its own answer, not the thread and every later one.
        }
        // The task's captures go outside the lock.
        task = nullptr;
        lock.lock();
        ++_finished;
        _idle.notify_all();
    }
}

} // namespace sdk::games

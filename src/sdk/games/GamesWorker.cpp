// The games service's worker thread.
#include "sdk/games/GamesWorker.h"

#include <utility>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#include <emscripten.h>

#include <set>
#endif

namespace sdk::games {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)

// A browser page without threads: the tasks run on the main thread between frames, from a
// browser timer set when the first of them is posted; the worker's end runs those still queued.
namespace {
std::set<const GamesWorker*>& LiveWorkers() {
    static std::set<const GamesWorker*> live;
    return live;
}
} // namespace

GamesWorker::GamesWorker() { LiveWorkers().insert(this); }

GamesWorker::~GamesWorker() {
    Run();
    LiveWorkers().erase(this);
}

void GamesWorker::Post(std::function<void()> task) {
    if (!task) {
        return;
    }
    _tasks.push_back(std::move(task));
    ++_posted;
    if (_tasks.size() == 1) {
        emscripten_async_call(
            [](void* worker) {
                if (LiveWorkers().contains(static_cast<const GamesWorker*>(worker))) {
                    static_cast<GamesWorker*>(worker)->Run();
                }
            },
            this, 0);
    }
}

void GamesWorker::WaitForIdle() { Run(); }

void GamesWorker::Run() {
    if (_stopping) {
        return; // a task of its own waiting for the others: they run after it, in order
    }
    _stopping = true;
    while (!_tasks.empty()) {
        std::function<void()> task = std::move(_tasks.front());
        _tasks.pop_front();
        try {
            task();
        } catch (...) {
            // One failed task loses its own answer, not the later ones.
        }
        ++_finished;
    }
    _stopping = false;
}

#else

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

#endif

} // namespace sdk::games

// The house ads' worker thread.
#include "sdk/ads/AdsWorker.h"

#include "engine/base/ExceptionText.h"

#include <cstdio>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#include <emscripten.h>

#include <algorithm>
#endif

namespace sdk::ads {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)

// A browser page without threads: the tasks run on the main thread between frames, each from a
// browser timer set for the moment it falls due. A timer that fires after its worker has gone
// finds it no longer among the live ones and does nothing.
namespace {
std::set<const AdsWorker*>& LiveWorkers() {
    static std::set<const AdsWorker*> live;
    return live;
}
} // namespace

AdsWorker::AdsWorker() { LiveWorkers().insert(this); }

AdsWorker::~AdsWorker() {
    _stopping = true;
    LiveWorkers().erase(this);
}

void AdsWorker::Post(Clock::duration delay, std::function<void()> task) {
    if (!task) {
        return;
    }
    _tasks.emplace(Key{Clock::now() + delay, _nextSerial++}, std::move(task));
    const auto milliseconds =
        std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Clock::duration::zero()));
    emscripten_async_call(
        [](void* worker) {
            if (LiveWorkers().contains(static_cast<const AdsWorker*>(worker))) {
                static_cast<AdsWorker*>(worker)->Run();
            }
        },
        this, static_cast<int>(milliseconds.count()));
}

void AdsWorker::WaitForIdle() { Run(); }

void AdsWorker::Run() {
    // Runs what is due; a task it runs may post more, due later.
    while (!_stopping && !_running && !_tasks.empty() && _tasks.begin()->first.first <= Clock::now()) {
        std::function<void()> task = std::move(_tasks.begin()->second);
        _tasks.erase(_tasks.begin());
        _running = true;
        try {
            task();
        } catch (...) {
            ReportFailure();
        }
        _running = false;
    }
}

#else

AdsWorker::AdsWorker() : _thread([this] { Run(); }) {}

AdsWorker::~AdsWorker() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void AdsWorker::Post(Clock::duration delay, std::function<void()> task) {
    if (!task) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        _tasks.emplace(Key{Clock::now() + delay, _nextSerial++}, std::move(task));
    }
    _wake.notify_all();
}

void AdsWorker::WaitForIdle() {
    const Clock::time_point limit = Clock::now();
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [&] {
        return _stopping || (!_running && (_tasks.empty() || _tasks.begin()->first.first > limit));
    });
}

void AdsWorker::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_tasks.empty()) {
            _idle.notify_all();
            _wake.wait(lock);
            continue;
        }
        const auto next = _tasks.begin();
        if (next->first.first > Clock::now()) {
            _idle.notify_all();
            _wake.wait_until(lock, next->first.first);
            continue;
        }
        std::function<void()> task = std::move(next->second);
        _tasks.erase(next);
        _running = true;
        lock.unlock();
        try {
            task();
        } catch (...) {
            // A handler that throws loses its own notice, not the thread and every later one.
            ReportFailure();
        }
        // The task's captures go before the lock is taken again, outside it.
        task = nullptr;
        lock.lock();
        _running = false;
        _idle.notify_all();
    }
    _idle.notify_all();
}

#endif

void AdsWorker::ReportFailure() {
    const std::string reason = engine::CurrentExceptionText();
    // A load that fails the same way every time would otherwise fill the terminal, a line a load.
    if (_reported.insert(reason).second) {
        std::fprintf(stderr, "glowtile: an advertisement failed (%s); the game plays on without it\n",
                     reason.c_str());
    }
}

} // namespace sdk::ads

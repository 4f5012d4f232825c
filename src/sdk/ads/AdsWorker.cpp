// The house ads' worker thread.
#include "sdk/ads/AdsWorker.h"

#include "engine/base/ExceptionText.h"

#include <cstdio>

namespace sdk::ads {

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

void AdsWorker::ReportFailure() {
    const std::string reason = engine::CurrentExceptionText();
    // A load that fails the same way every time would otherwise fill the terminal, a line a load.
    if (_reported.insert(reason).second) {
        std::fprintf(stderr, "glowtile: an advertisement failed (%s); the game plays on without it\n",
                     reason.c_str());
    }
}

} // namespace sdk::ads

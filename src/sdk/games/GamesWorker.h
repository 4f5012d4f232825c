// The games service's own thread: runs the work on its file off the main thread, one task at a time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sdk::games {

// Tasks run on the worker thread one after another, in the order they were posted. Destruction
// lets the thread run every task posted before it, so none is dropped, then joins it. Never
// destroy it from one of its own tasks.
class GamesWorker {
public:
    GamesWorker();
    ~GamesWorker();
    GamesWorker(const GamesWorker&) = delete;
    GamesWorker& operator=(const GamesWorker&) = delete;

    // Safe from any thread. A task that throws loses its own work, not the thread.
    void Post(std::function<void()> task);
    // Blocks until every task posted before the call has run.
    void WaitForIdle();

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _tasks;
    uint64_t _posted = 0;   // tasks ever posted
    uint64_t _finished = 0; // tasks ever run to their end
    bool _stopping = false;
    std::thread _thread; // last: started once everything above exists
};

} // namespace sdk::games

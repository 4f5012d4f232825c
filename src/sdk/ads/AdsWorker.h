// The house ads' own thread: runs timed tasks (finished loads, notices) off the main thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace sdk::ads {

// Tasks run on the worker thread, in the order they fall due; tasks due at the same moment in
// the order they were posted. A task that throws is one "glowtile: ..." line on stderr (a
// failure that comes back is not said again) and the tasks after it run as usual: that
// advertisement does not load or loses its notice, the game plays on. Destruction stops the
// thread and joins it; tasks not yet run are dropped. Never destroy it from one of its own tasks.
class AdsWorker {
public:
    using Clock = std::chrono::steady_clock;

    AdsWorker();
    ~AdsWorker();
    AdsWorker(const AdsWorker&) = delete;
    AdsWorker& operator=(const AdsWorker&) = delete;

    // Safe from any thread.
    void Post(Clock::duration delay, std::function<void()> task);
    // Blocks until every task due by the moment of the call has run (for tests: a load with no
    // delay has finished and its notices have been fired when this returns).
    void WaitForIdle();
    [[nodiscard]] bool IsWorkerThread() const { return std::this_thread::get_id() == _thread.get_id(); }

private:
    void Run();
    // On the worker thread, inside the catch block of the task that threw.
    void ReportFailure();

    using Key = std::pair<Clock::time_point, uint64_t>; // due time, then posting order
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::map<Key, std::function<void()>> _tasks;
    uint64_t _nextSerial = 0;
    bool _running = false; // a task is running now
    bool _stopping = false;
    std::set<std::string> _reported; // the failures said so far; the worker thread's alone
    std::thread _thread;             // last: started once everything above exists
};

} // namespace sdk::ads

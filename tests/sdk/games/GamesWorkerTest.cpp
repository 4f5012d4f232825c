// The games service's worker thread: its order, its wait for idle, and its end.
#include "sdk/games/GamesWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using sdk::games::GamesWorker;

namespace {

TEST(GamesWorker, RunsTasksOffTheCallersThreadInTheOrderPosted) {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    GamesWorker worker;
    for (int task = 0; task < 50; ++task) {
        worker.Post([&, task] {
            const std::lock_guard lock(mutex);
            order.push_back(task);
            threads.push_back(std::this_thread::get_id());
        });
    }
    worker.Post([] { throw std::runtime_error("one failed task"); });
    worker.Post([&] {
        const std::lock_guard lock(mutex);
        order.push_back(50);
    });
    worker.WaitForIdle();
    const std::lock_guard lock(mutex);
    ASSERT_EQ(order.size(), 51u) << "a task that throws stops none after it";
    for (int task = 0; task <= 50; ++task) {
        EXPECT_EQ(order[static_cast<std::size_t>(task)], task);
    }
    for (const std::thread::id& thread : threads) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST(GamesWorker, GoingAwayRunsEveryTaskPostedBefore) {
    std::atomic<int> ran = 0;
    {
        GamesWorker worker;
        // The first holds the thread up, so the others are still queued when the worker goes.
        worker.Post([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++ran;
        });
        for (int task = 0; task < 20; ++task) {
            worker.Post([&] { ++ran; });
        }
    }
    EXPECT_EQ(ran.load(), 21);
}

} // namespace

// The house ads' worker thread: a task that throws is one line on stderr, said once, and the
// tasks after it run as usual.
#include "sdk/ads/AdsWorker.h"
#include "sdk/ads/NoticeLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using sdk::ads::AdsWorker;

// Posts tasks that throw to a worker thread and compares what reaches stderr with the exact text
// expected. Each failure is followed by a task that writes to a log, so the log proves that the
// thread survived and went on. Captured output and log are read after WaitForIdle, when the posted
// tasks are done.
std::function<void()> Throws(const std::string& reason) {
    return [reason] { throw std::runtime_error(reason); };
}

// The whole line with its newline, so a repeated or extra notice also fails the comparison.
std::string Said(const std::string& reason) {
    return "glowtile: an advertisement failed (" + reason + "); the game plays on without it\n";
}

TEST(AdsWorker, AFailingTaskIsOneLineOnceAndTheTasksAfterItRun) {
    struct Case {
        const char* name;
        std::vector<std::function<void()>> failures;
        std::string said;
    };
    // A reason is remembered even when another comes between: first, second, first gives two
    // lines. A line break becomes a space and an escape byte becomes visible text, keeping the
    // notice on one line.
    const std::vector<Case> cases = {
        {"a failure", {Throws("the card's art is missing")}, Said("the card's art is missing")},
        {"the same failure again and again",
         {Throws("no room for the card"), Throws("no room for the card"), Throws("no room for the card")},
         Said("no room for the card")},
        {"two failures",
         {Throws("first"), Throws("second"), Throws("first")},
         Said("first") + Said("second")},
        {"a reason with a line break and an escape", {Throws("bad\nname\x1b[2J")}, Said("bad name\\x1b[2J")},
        {"no std::exception", {[] { throw 7; }}, Said("unknown error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorker worker;
        NoticeLog log;
        testing::internal::CaptureStderr();
        for (const std::function<void()>& failure : c.failures) {
            worker.Post({}, failure);
            worker.Post({}, [&log] { log.Record("ran after it"); });
        }
        // Needed before the capture ends and before the log, which the tasks hold by reference,
        // goes out of scope.
        worker.WaitForIdle();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.said);
        EXPECT_EQ(log.Names(), std::vector<std::string>(c.failures.size(), "ran after it"));
        EXPECT_TRUE(log.AllFromOtherThreads());
    }
}

} // namespace

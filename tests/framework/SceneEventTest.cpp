// The scene's event lists: listeners in order, owner-tied listeners skipped once the owner is
// gone, and the list as it was when Invoke began.
#include "framework/ButtonClickedEvent.h"

#include "engine/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>

// Listeners here are lambdas that write to captured locals, so after each Invoke the test can read
// who ran, how often and in what order.
TEST(SceneEvent, CallsListenersInOrderAndSkipsThoseWhoseOwnerIsGone) {
    engine::HeadlessEngine headless;
    engine::SceneObject* owner = engine::SceneObject::Create("Owner");
    ButtonClickedEvent onClick;
    std::string calls;
    onClick.AddListener([&] { calls += "a"; });
    onClick.AddListener(*owner, [&] { calls += "b"; });
    onClick.AddListener([&] { calls += "c"; });
    onClick.Invoke();
    EXPECT_EQ(calls, "abc");

    owner->Destroy();
    // A frame passes between Destroy and the next Invoke, so this does not cover an owner
    // destroyed within the same frame.
    headless.StepFrame();
    onClick.Invoke();
    EXPECT_EQ(calls, "abcac");
    onClick.RemoveAllListeners();
    onClick.Invoke();
    EXPECT_EQ(calls, "abcac");
}

TEST(SceneEvent, AListenerAddedOrClearedDuringInvokeCountsFromTheNextInvoke) {
    SceneEvent event;
    int added = 0;
    int first = 0;
    event.AddListener([&] {
        ++first;
        event.AddListener([&] { ++added; });
    });
    event.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 0);
    // This calls the listener added by the first Invoke and adds another, which has not run yet:
    // added is 1, not 2.
    event.Invoke();
    EXPECT_EQ(added, 1);

    SceneEvent clearing;
    int after = 0;
    // Clears the list while it is being called; the second listener still runs this once.
    clearing.AddListener([&] { clearing.RemoveAllListeners(); });
    clearing.AddListener([&] { ++after; });
    clearing.Invoke();
    EXPECT_EQ(after, 1);
    clearing.Invoke();
    EXPECT_EQ(after, 1);
}

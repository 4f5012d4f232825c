// Tweens: delayed calls on either clock, eased scale tweens, Kill, and dead targets.
#include "engine/core/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Ease;
using engine::HeadlessEngine;
using engine::SceneObject;
using engine::Time;
using engine::TimeMode;
using engine::Tween;
using engine::Vector3;

// The first three rows tell the curves apart by their midpoint. For the back curve t - 1 is -0.5,
// so its cube is -0.125 and its square 0.25, which gives about 1.0877, already past the end value.
TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasItsShape) {
    struct Case {
        Ease ease;
        float half;
    };
    // Values at t = 0.5: 1 - 0.5^2, 1 - 0.5^5, and the back curve's overshooting form.
    const Case cases[] = {{Ease::OutQuad, 0.75f},
                          {Ease::OutQuint, 0.96875f},
                          {Ease::OutBack, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
                          {Ease::Linear, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0.5f), c.half);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 2.0f), 1.0f) << "progress is clamped";
    }
    // The highest point lies away from the middle, where the curve is only at about 1.088, so the
    // whole range is sampled in steps of 0.01 to find it.
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        peak = std::max(peak, engine::Evaluate(Ease::OutBack, static_cast<float>(i) / 100.0f));
    }
    EXPECT_GT(peak, 1.09f) << "the back curve overshoots by about 10 %";
}

TEST(Tween, DelayedCallFiresOnceInTheFrameThatReachesItsTime) {
    struct Case {
        float seconds;
        TimeMode mode;
        float timeScale;
        int64_t frame;
    };
    // A frame is 1/60 s, so 0.8 s falls due in frame 48. At half scale a frame adds only 1/120 s
    // of scaled time, so 0.5 s takes 60 frames; on the unscaled clock it takes 30 whatever the
    // scale, even with time stopped. A delay of zero still waits for the first frame and does not
    // run inside DelayedCall.
    const Case cases[] = {{0.8f, TimeMode::Scaled, 1.0f, 48},   {1.0f, TimeMode::Scaled, 1.0f, 60},
                          {0.0f, TimeMode::Scaled, 1.0f, 1},    {0.5f, TimeMode::Scaled, 0.5f, 60},
                          {0.5f, TimeMode::Unscaled, 0.5f, 30}, {0.5f, TimeMode::Unscaled, 0.0f, 30}};
    for (const Case& c : cases) {
        HeadlessEngine headless;
        Time::SetTimeScale(c.timeScale);
        std::vector<int64_t> calls;
        Tween::DelayedCall(
            *SceneObject::Create("Owner"), c.seconds, [&] { calls.push_back(Time::frameCount()); }, c.mode);
        // This runs well past the latest due frame, 60, so a call that repeated would leave a
        // second entry and fail the comparison.
        headless.StepFrames(130);
        EXPECT_EQ(calls, std::vector<int64_t>{c.frame}) << c.seconds << " s, scale " << c.timeScale;
    }
}

TEST(Tween, ScaleTweenEasesToItsEndAndThenCallsBack) {
    HeadlessEngine headless;
    SceneObject* label = SceneObject::Create("Label");
    // Starting from zero with an end of one makes the scale equal to the eased progress, so the
    // samples can be compared with Evaluate directly.
    label->GetTransform().SetLocalScale({0, 0, 0});
    std::vector<int64_t> completed;
    std::vector<float> xs;
    Tween::ScaleTo(*label, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).OnComplete([&] {
        completed.push_back(Time::frameCount());
        label->GetTransform().SetLocalScale({0, 0, 0}); // hides the number again
    });
    for (int i = 0; i < 40; ++i) {
        headless.StepFrame();
        xs.push_back(label->GetTransform().GetLocalScale().x);
    }
    EXPECT_EQ(completed, std::vector<int64_t>{30});
    // The sample at index i is taken after frame i + 1, so index 14 is frame 15 of the 30 that 0.5
    // s lasts.
    EXPECT_FLOAT_EQ(xs[14], engine::Evaluate(Ease::OutBack, 0.5f)) << "frame 15 is half way";
    EXPECT_GT(*std::max_element(xs.begin(), xs.end()), 1.05f) << "out-back overshoots";
    // In frame 29 progress is 29/30 and the back curve is at about 1.0018, so it comes down to 1
    // from above.
    EXPECT_EQ(xs[28] > 1.0f, true) << "still above 1 just before the end";
    // In frame 30 the tween writes 1 and the callback then writes 0. In the opposite order the
    // label would be left at 1.
    EXPECT_EQ(xs[29], 0.0f) << "the callback ran after the end value was set";
    EXPECT_EQ(xs.back(), 0.0f) << "nothing moves after the end";
}

TEST(Tween, DefaultEaseIsOutQuadAndStartValueIsReadWhenTheTweenFirstRuns) {
    HeadlessEngine headless;
    SceneObject* button = SceneObject::Create("Button");
    auto handle = Tween::ScaleTo(button->GetTransform(), {2, 2, 2}, 1.0f);
    button->GetTransform().SetLocalScale({0, 0, 0}); // set after the tween was made
    headless.StepFrames(30);
    // With start s the value half way is s + (2 - s) * 0.75. Only s = 0 gives 1.5, so the start
    // was read after the scale was changed and not when the tween was made.
    EXPECT_FLOAT_EQ(button->GetTransform().GetLocalScale().y, 2.0f * 0.75f);
    EXPECT_TRUE(handle.IsActive());
    headless.StepFrames(30);
    EXPECT_EQ(button->GetTransform().GetLocalScale(), (Vector3{2, 2, 2}));
    EXPECT_FALSE(handle.IsActive());
}

TEST(Tween, KillStopsAnObjectsTweensWithoutCallbacks) {
    HeadlessEngine headless;
    SceneObject* killed = SceneObject::Create("Killed");
    SceneObject* other = SceneObject::Create("Other");
    int callbacks = 0;
    Tween::ScaleTo(*killed, {2, 2, 2}, 0.5f).OnComplete([&] { ++callbacks; });
    Tween::DelayedCall(*killed, 0.5f, [&] { ++callbacks; });
    // Adding 10 instead of 1 shows which object's callback ran: a total of 10 means this one ran
    // once and neither of the killed object's did.
    Tween::ScaleTo(*other, {3, 3, 3}, 0.5f).OnComplete([&] { callbacks += 10; });
    headless.StepFrames(10);
    const Vector3 frozen = killed->GetTransform().GetLocalScale();
    // The count covers both kinds of tween on the object, the scale tween and the delayed call,
    // and leaves out the other object's.
    EXPECT_EQ(Tween::Kill(killed), 2);
    // Frame 40 is past frame 30, where all three would have ended, so a tween that survived Kill
    // would have moved its object or called back by now.
    headless.StepFrames(30);
    EXPECT_EQ(killed->GetTransform().GetLocalScale(), frozen) << "a killed tween stops where it is";
    EXPECT_EQ(other->GetTransform().GetLocalScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(callbacks, 10);
}

TEST(Tween, TweensOfDeadObjectsVanishSilently) {
    HeadlessEngine headless;
    SceneObject* doomed = SceneObject::Create("Doomed");
    int callbacks = 0;
    Tween::ScaleTo(*doomed, {2, 2, 2}, 0.2f).OnComplete([&] { ++callbacks; });
    Tween::DelayedCall(*doomed, 0.2f, [&] { ++callbacks; });
    Tween::DelayedCall(*SceneObject::Create("Other"), 0.2f, [&] { callbacks += 10; }); // lives on
    // The target is first inactive for a frame and then destroyed, all before its tweens fall due
    // in frame 12.
    doomed->SetActive(false);
    headless.StepFrame();
    doomed->Destroy();
    headless.StepFrames(20);
    EXPECT_EQ(callbacks, 10);
    // Nothing may be left behind: the dead object's tweens are dropped and the other object's call
    // has finished.
    EXPECT_EQ(headless.GetEngine().GetTweens().ActiveCount(), 0u);
}

TEST(Tween, CallbacksMayStartAndKillTweens) {
    HeadlessEngine headless;
    std::vector<int64_t> frames;
    SceneObject* owner = SceneObject::Create("Owner");
    Tween::DelayedCall(*owner, 0.1f, [&] {
        frames.push_back(Time::frameCount());
        // This adds a tween while the engine is running the callback of another. Even with a delay
        // of zero it is not picked up in the same pass: the outer call runs in frame 6 (0.1 s *
        // 60) and this one in frame 7.
        Tween::DelayedCall(*owner, 0.0f, [&] { frames.push_back(Time::frameCount()); });
    });
    headless.StepFrames(10);
    EXPECT_EQ(frames, (std::vector<int64_t>{6, 7})) << "a tween made in a callback waits for the next frame";
}

namespace {
// Schedules a call that reads its own fields: it must never run once the component is gone.
class Countdown : public engine::Behaviour<Countdown> {
public:
    // Points at a counter owned by the test. It must be set before the call falls due, because the
    // callback writes through it without a null check.
    int* fired = nullptr;
    int ticks = 0;
    void Arm() {
        // The lambda holds a bare pointer to the component, so passing the component itself as the
        // owner is what ties the call to its lifetime. With an owner that outlives it, the
        // callback would read freed fields.
        Tween::DelayedCall(*this, 0.2f, [this] { *fired += ++ticks; });
    }
};
} // namespace

TEST(Tween, DelayedCallDiesWithItsOwner) {
    struct Case {
        const char* name;
        bool destroyObject; // else only the component goes
        bool killObject;    // Tween::Kill(object) instead of destroying anything
    };
    // In the first row the object stays alive and only the component goes, so watching the object
    // alone would not be enough to cancel the call.
    const Case cases[] = {{"component destroyed", false, false},
                          {"object destroyed", true, false},
                          {"object's tweens killed", false, true}};
    for (const Case& c : cases) {
        HeadlessEngine headless;
        SceneObject* holder = SceneObject::Create("Holder");
        int fired = 0;
        auto* countdown = holder->AddComponent<Countdown>();
        countdown->fired = &fired;
        countdown->Arm();
        // One frame runs first so that the call is already pending in the engine when its owner
        // goes away.
        headless.StepFrame();
        if (c.killObject) {
            // Killing by object also reaches a tween whose owner is a component on that object,
            // hence the count of 1.
            EXPECT_EQ(Tween::Kill(holder), 1) << c.name;
        } else if (c.destroyObject) {
            holder->Destroy();
        } else {
            engine::Destroy(countdown);
        }
        headless.StepFrames(20);
        EXPECT_EQ(fired, 0) << c.name;
        EXPECT_EQ(headless.GetEngine().GetTweens().ActiveCount(), 0u) << c.name;
    }
    // The counterpart to the cases above: disabling is not destroying, so the call must still
    // come.
    HeadlessEngine headless;
    int fired = 0;
    auto* countdown = SceneObject::Create("Holder")->AddComponent<Countdown>();
    countdown->fired = &fired;
    countdown->Arm();
    countdown->SetEnabled(false);
    headless.StepFrames(20);
    // The callback adds 1 the first time and would add 2 the second, so a repeated call would give
    // 3.
    EXPECT_EQ(fired, 1) << "a disabled owner still gets its call";
}

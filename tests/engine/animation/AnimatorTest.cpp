// Animation controllers: trigger transitions and the reset-then-set order, clips reaching their
// last keyframe exactly at their end, exit transitions, looping, and restarting when enabled.
#include "engine/animation/Animator.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::HeadlessEngine;
using engine::SceneObject;

namespace {
// Idle -> Warning on "StartWarning", Warning -> Idle on "StopWarning"; the warning pulses the
// alpha of its sprite 0 -> 1 -> 0 every second.
std::shared_ptr<const AnimatorController> WarningController() {
    auto idle = std::make_shared<AnimationClip>("Idle");
    idle->Add(AnimatedProperty::Alpha, {{0.0f, 0.0f}});
    auto pulse = std::make_shared<AnimationClip>("Pulse", /*loop*/ true);
    pulse->Add(AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", idle).AddState("Warning", pulse);
    controller->AddTransition("Idle", "Warning", "StartWarning");
    controller->AddTransition("Warning", "Idle", "StopWarning");
    return controller;
}

void ShowWarning(Animator& animator) {
    animator.ResetTrigger("StopWarning");
    animator.SetTrigger("StartWarning");
}

void HideWarning(Animator& animator) {
    animator.ResetTrigger("StartWarning");
    animator.SetTrigger("StopWarning");
}
} // namespace

TEST(Animator, ResettingTheOppositeTriggerFirstLeavesOnlyTheLastRequestPending) {
    HeadlessEngine headless;
    SceneObject* layer = SceneObject::Create("WarningLayer");
    layer->AddComponent<engine::SpriteRenderer>();
    auto* animator = layer->AddComponent<Animator>(WarningController());
    headless.StepFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    // Shown and hidden again in one frame (the board was found full): the stop stays pending
    // in Idle, where nothing uses it, and the warning never starts.
    ShowWarning(*animator);
    HideWarning(*animator);
    headless.StepFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("StopWarning"));

    // The next show resets that stale stop first, so the warning starts and stays.
    ShowWarning(*animator);
    headless.StepFrames(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Warning");
    EXPECT_FALSE(animator->IsTriggerSet("StartWarning"));

    // Without the reset, the stale stop would have ended it at once: both transitions fire on
    // consecutive frames.
    HideWarning(*animator);
    headless.StepFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->SetTrigger("StopWarning");
    animator->SetTrigger("StartWarning");
    headless.StepFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Warning");
    headless.StepFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST(Animator, AClipReachesItsLastKeyframeExactlyAtItsEnd) {
    // 60 fps: a clip of 0.5 s has run its length 30 frames after the frame it was entered in.
    HeadlessEngine headless;
    SceneObject* popup = SceneObject::Create("PopUp");
    auto* group = popup->AddComponent<engine::CanvasGroup>();
    auto close = std::make_shared<AnimationClip>("Close");
    close->Add(AnimatedProperty::Alpha, {{0.0f, 1.0f}, {0.5f, 0.0f}})
        .Add(AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.1f, 1.1f}, {0.5f, 0.3f}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Open").AddState("Close", close).AddAnyStateTransition("Close", "Close");
    auto* animator = popup->AddComponent<Animator>(controller);
    headless.StepFrame();

    animator->SetTrigger("Close");
    headless.StepFrame(); // entered: shown at 0 s
    EXPECT_EQ(group->alpha, 1.0f);
    headless.StepFrames(6); // 0.1 s
    EXPECT_NEAR(popup->GetTransform().GetLocalScale().x, 1.1f, 1e-6f);
    headless.StepFrames(23); // 29 frames: not there yet
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_GT(popup->GetTransform().GetLocalScale().x, 0.3f);
    headless.StepFrame(); // 30 frames: 0.5 s
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(popup->GetTransform().GetLocalScale().x, 0.3f);
    EXPECT_EQ(popup->GetTransform().GetLocalScale().y, 0.3f);
    EXPECT_EQ(popup->GetTransform().GetLocalScale().z, 1.0f);
    headless.StepFrames(10); // and stays there
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_NEAR(animator->GetStateTime(), 40.0 / 60.0, 1e-8);
}

TEST(Animator, ExitTransitionsLoopsChildrenAndRestartOnEnable) {
    HeadlessEngine headless;
    SceneObject* button = SceneObject::Create("Button");
    SceneObject* icon = SceneObject::Create("Icon", button);
    auto* image = icon->AddComponent<engine::UIImage>();
    auto pressed = std::make_shared<AnimationClip>("Pressed");
    pressed->Add(AnimatedProperty::ScaleX, {{0.0f, 0.8f}, {0.25f, 1.0f}})
        .Add(AnimatedProperty::PositionY, {{0.0f, 0.0f}, {0.25f, 4.0f}}, "Icon")
        .Add(AnimatedProperty::Alpha, {{0.0f, 0.5f}, {0.25f, 1.0f}}, "Icon");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Normal").AddState("Pressed", pressed);
    controller->AddTransition("Normal", "Pressed", "Pressed").AddExitTransition("Pressed", "Normal");
    auto* animator = button->AddComponent<Animator>(controller);
    headless.StepFrame();

    animator->SetTrigger("Pressed");
    headless.StepFrame();
    EXPECT_EQ(button->GetTransform().GetLocalScale().x, 0.8f);
    EXPECT_EQ(image->color.a, 0.5f);
    headless.StepFrames(15); // 0.25 s: the end, written exactly
    EXPECT_EQ(animator->GetCurrentStateName(), "Pressed");
    EXPECT_EQ(button->GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_EQ(icon->GetTransform().GetLocalPosition().y, 4.0f);
    EXPECT_EQ(image->color.a, 1.0f);
    headless.StepFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Normal");

    // A disabled animator writes nothing and keeps no trigger; enabling starts it over.
    animator->SetTrigger("Pressed");
    animator->SetEnabled(false);
    button->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    headless.StepFrames(5);
    EXPECT_EQ(button->GetTransform().GetLocalScale().x, 0.0f);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->GetCurrentStateName(), "Normal");
    EXPECT_FALSE(animator->IsTriggerSet("Pressed"));
    headless.StepFrame();
    EXPECT_EQ(button->GetTransform().GetLocalScale().x, 0.0f); // Normal has no clip
}

TEST(Animator, LoopingClipsWrapOnTheirLength) {
    HeadlessEngine headless;
    SceneObject* layer = SceneObject::Create("WarningLayer");
    auto* sprite = layer->AddComponent<engine::SpriteRenderer>();
    auto* animator = layer->AddComponent<Animator>(WarningController());
    animator->SetTrigger("StartWarning");
    struct Case {
        int frames; // after entering
        float alpha;
    };
    const Case cases[] = {{0, 0.0f}, {15, 0.5f}, {30, 1.0f}, {45, 0.5f}, {60, 0.0f}, {75, 0.5f}, {90, 1.0f}};
    headless.StepFrame(); // entered here
    int stepped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        headless.StepFrames(c.frames - stepped);
        stepped = c.frames;
        EXPECT_NEAR(sprite->color.a, c.alpha, 1e-5f);
    }
}

// The animator finds the object and component a track writes to at the clip's first frame and
// keeps them: a destroyed target is found again by name, one whose component went writes through
// what it has now, and a copy of the animated object animates its own children, not the original's.
TEST(Animator, AClipsTargetsAreFoundAgainWhenTheyGoAndACopyAnimatesItsOwn) {
    HeadlessEngine headless;
    SceneObject* root = SceneObject::Create("Glow");
    SceneObject* first = SceneObject::Create("Halo", root);
    auto* firstSprite = first->AddComponent<engine::SpriteRenderer>();
    auto pulse = std::make_shared<AnimationClip>("Pulse", /*loop*/ true);
    pulse->Add(AnimatedProperty::Alpha, {{0.0f, 0.25f}, {1.0f, 0.75f}}, "Halo")
        .Add(AnimatedProperty::PositionX, {{0.0f, 2.0f}, {1.0f, 2.0f}}, "Halo");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Pulse", pulse);
    root->AddComponent<Animator>(controller);
    headless.StepFrame();
    EXPECT_EQ(firstSprite->color.a, 0.25f);
    EXPECT_EQ(first->GetTransform().GetLocalPosition().x, 2.0f);

    first->Destroy();
    SceneObject* second = SceneObject::Create("Halo", root);
    auto* secondSprite = second->AddComponent<engine::SpriteRenderer>();
    headless.StepFrames(2);
    EXPECT_GT(secondSprite->color.a, 0.25f);
    EXPECT_EQ(second->GetTransform().GetLocalPosition().x, 2.0f);

    // Its sprite gone, the alpha goes to the interface image it has now.
    engine::Destroy(secondSprite);
    auto* image = second->AddComponent<engine::UIImage>();
    image->color.a = 0.0f;
    headless.StepFrames(2);
    EXPECT_GT(image->color.a, 0.25f);

    SceneObject* copy = engine::Instantiate(*root);
    SceneObject* copiedHalo = copy->FindInChildren("Halo");
    ASSERT_NE(copiedHalo, nullptr);
    auto* copiedImage = copiedHalo->GetComponent<engine::UIImage>();
    copiedImage->color.a = 0.0f;
    image->color.a = 0.0f;
    headless.StepFrame();
    // Each animator wrote its own object's image (the copy starts its clip over: 0.25 or more).
    EXPECT_GE(copiedImage->color.a, 0.25f);
    EXPECT_GT(image->color.a, 0.25f);
}

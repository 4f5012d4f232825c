// The slider: a press on its track takes it, the value follows the pointer's x over the track
// (held to 0 .. 1), the fill and the knob show it, the release tells once; a press beside the
// track, on something drawn over it, or while it is not interactable moves nothing.
#include "engine/input/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <vector>

using engine::HeadlessEngine;
using engine::SceneObject;
using engine::Vector2;

namespace {

struct Built {
    engine::Slider* slider = nullptr;
    engine::UIImage* fill = nullptr;
    engine::RectTransform* knob = nullptr;
    SceneObject* cover = nullptr;
    std::vector<float> changes;
    std::vector<float> releases;
};

// A 540 x 960 canvas (one unit a screen pixel) with a track of 400 x 60 across its middle, from
// x 70 to 470 on the screen, its fill and knob, and an inactive cover over its right half.
void Build(Built& built) {
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {540.0f, 960.0f};
    SceneObject* track = SceneObject::Create("Track", canvas->GetSceneObject());
    track->AddComponent<engine::RectTransform>()->sizeDelta = {400.0f, 60.0f};
    track->AddComponent<engine::UIImage>();
    SceneObject* fill = SceneObject::Create("Fill", track);
    fill->AddComponent<engine::RectTransform>()->StretchToParent();
    built.fill = fill->AddComponent<engine::UIImage>();
    built.fill->type = engine::ImageType::Filled;
    built.fill->raycastTarget = false;
    SceneObject* knob = SceneObject::Create("Knob", track);
    built.knob = knob->AddComponent<engine::RectTransform>();
    built.knob->anchorMin = built.knob->anchorMax = {0.0f, 0.5f};
    built.knob->sizeDelta = {40.0f, 40.0f};
    built.slider = track->AddComponent<engine::Slider>();
    built.slider->fill = built.fill;
    built.slider->knob = built.knob;
    built.slider->onValueChanged = [&built](float value) { built.changes.push_back(value); };
    built.slider->onReleased = [&built](float value) { built.releases.push_back(value); };
    built.cover = SceneObject::Create("Cover", canvas->GetSceneObject());
    auto* cover = built.cover->AddComponent<engine::RectTransform>();
    cover->sizeDelta = {200.0f, 60.0f};
    cover->anchoredPosition = {100.0f, 0.0f};
    built.cover->AddComponent<engine::UIImage>();
    built.cover->SetActive(false);
}

constexpr float TrackLeft = 70.0f;
constexpr float TrackWidth = 400.0f;
constexpr float TrackY = 480.0f;
constexpr Vector2 At(float share) { return {TrackLeft + TrackWidth * share, TrackY}; }

} // namespace

TEST(Slider, APressTakesItTheValueFollowsThePointerAndTheReleaseTellsOnce) {
    HeadlessEngine headless;
    headless.SetScreenSize({540, 960});
    Built built;
    Build(built);
    built.slider->SetValue(0.5f);
    headless.StepFrame();
    EXPECT_TRUE(built.changes.empty()) << "SetValue tells nobody";
    EXPECT_FLOAT_EQ(built.fill->GetFillAmount(), 0.5f);

    headless.PressAt(At(0.25f));
    EXPECT_TRUE(built.slider->IsDragging());
    EXPECT_NEAR(built.slider->GetValue(), 0.25f, 1e-4f);
    headless.MoveTo({900.0f, 10.0f}, 3); // far past the right end, and off the track's height
    EXPECT_FLOAT_EQ(built.slider->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(built.fill->GetFillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(built.knob->anchoredPosition.x, TrackWidth);
    EXPECT_TRUE(built.releases.empty());
    headless.ReleaseAt({900.0f, 10.0f});
    headless.StepFrame();
    EXPECT_FALSE(built.slider->IsDragging());
    ASSERT_EQ(built.releases, std::vector<float>{1.0f});
    ASSERT_FALSE(built.changes.empty());
    EXPECT_NEAR(built.changes.front(), 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(built.changes.back(), 1.0f);
}

TEST(Slider, APressBesideItUnderACoverOrWhileNotInteractableMovesNothing) {
    HeadlessEngine headless;
    headless.SetScreenSize({540, 960});
    Built built;
    Build(built);
    built.slider->SetValue(0.1f);
    headless.StepFrame();
    struct Case {
        const char* what;
        Vector2 press;
        bool covered;
        bool interactable;
    };
    for (const Case c :
         {Case{"above the track", {At(0.5f).x, TrackY - 60.0f}, false, true},
          Case{"under a cover", At(0.9f), true, true}, Case{"not interactable", At(0.5f), false, false}}) {
        SCOPED_TRACE(c.what);
        built.cover->SetActive(c.covered);
        built.slider->interactable = c.interactable;
        headless.PressAt(c.press);
        headless.MoveTo(At(0.6f), 2);
        headless.ReleaseAt(At(0.6f));
        headless.StepFrame();
        EXPECT_FLOAT_EQ(built.slider->GetValue(), 0.1f);
        EXPECT_TRUE(built.changes.empty());
        EXPECT_TRUE(built.releases.empty());
    }
}

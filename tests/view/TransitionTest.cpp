// The fading scene change on the headless engine, watched at every draw: the cover grows over
// the old scene, the load happens under the full cover, the cover fades off the new scene and
// goes away; a duration of 0; a second change while one runs; a scene name that does not exist.
#include "view/Transition.h"

#include "engine/core/SceneManager.h"
#include "engine/render/Canvas.h"
#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessEngine.h"
#include "view/SceneTransition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Engine;
using engine::HeadlessEngine;
using engine::SceneManager;
using engine::SceneObject;

namespace {

SceneObject* FindRoot(const std::string& name) {
    for (SceneObject* root : Engine::Current().GetRootObjects()) {
        if (root->GetName() == name) {
            return root;
        }
    }
    return nullptr;
}

// What one draw showed.
struct Drawn {
    std::string scene; // "A", "B", "C", or "" between scenes
    bool covered = false;
    float alpha = 0.0f;
};

class TransitionTest : public testing::Test {
protected:
    TransitionTest() {
        for (const std::string name : {"A", "B", "C"}) {
            SceneManager::RegisterScene(name, [name] { SceneObject::Create("Scene " + name); });
        }
        SceneManager::LoadSceneNow("A");
        headless.StepFrame();
        Engine::Current().AddFrameHook(engine::FramePhase::Draw, [this] { draws.push_back(Look()); });
    }

    [[nodiscard]] static Drawn Look() {
        Drawn drawn;
        for (const std::string name : {"A", "B", "C"}) {
            if (FindRoot("Scene " + name) != nullptr) {
                drawn.scene += name;
            }
        }
        if (SceneObject* canvas = Transition::transitionCanvas.Get()) {
            const Transition* transition = canvas->GetComponentInChildren<Transition>();
            drawn.covered = transition != nullptr && transition->GetOverlay() != nullptr;
            drawn.alpha = drawn.covered ? transition->GetOverlay()->color.a : 0.0f;
        }
        return drawn;
    }

    // Steps until the change is over (and one frame more); returns the draws.
    std::vector<Drawn> RunToTheEnd(int maxFrames = 200) {
        headless.StepUntil([] { return !Transition::IsRunning(); }, maxFrames);
        headless.StepFrame();
        return draws;
    }

    HeadlessEngine headless;
    std::vector<Drawn> draws;
};

} // namespace

TEST_F(TransitionTest, ADurationOfOneCoversLoadsUnderFullCoverAndUncovers) {
    SceneObject* button = SceneObject::Create("Play");
    auto* transition = button->AddComponent<SceneTransition>();
    transition->scene = "B";
    transition->color = {0.2f, 0.4f, 0.6f, 1.0f};
    EXPECT_EQ(transition->duration, 1.0f);
    transition->PerformTransition();

    // The canvas and the component over the whole screen, surviving the load.
    SceneObject* canvas = Transition::transitionCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetName(), "TransitionCanvas");
    EXPECT_TRUE(canvas->SurvivesSceneLoads());
    EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->sortingOrder, Transition::CanvasSortingOrder);
    ASSERT_EQ(canvas->GetChildCount(), 2u);
    EXPECT_EQ(canvas->GetChild(0)->GetName(), "Overlay");
    EXPECT_EQ(canvas->GetChild(1)->GetName(), "Transition");
    const auto* overlay = canvas->GetChild(0)->GetComponent<engine::UIImage>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->color.a, 0.0f);
    EXPECT_EQ(overlay->sprite->GetImage()->At(0, 0), (engine::Rgba8{51, 102, 153, 255}));

    const std::vector<Drawn> seen = RunToTheEnd();
    size_t firstB = 0;
    while (firstB < seen.size() && seen[firstB].scene != "B") {
        ++firstB;
    }
    ASSERT_LT(firstB, seen.size());
    ASSERT_GE(firstB, 1u);
    for (size_t i = 0; i < firstB; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].scene, "A");
        EXPECT_TRUE(seen[i].covered);
        if (i > 0) {
            EXPECT_GE(seen[i].alpha, seen[i - 1].alpha) << "the cover only grows over the old scene";
        }
    }
    EXPECT_EQ(seen[firstB - 1].alpha, 1.0f) << "the last draw of the old scene is fully covered";
    EXPECT_FLOAT_EQ(seen[1].alpha, 1.0f / 30.0f) << "0.5 s of fade in at 60 frames a second";
    EXPECT_FLOAT_EQ(seen[firstB].alpha, 1.0f - 1.0f / 30.0f)
        << "the new scene comes out from under the cover";
    size_t last = firstB;
    while (last + 1 < seen.size() && seen[last + 1].covered) {
        ++last;
        EXPECT_LT(seen[last].alpha, seen[last - 1].alpha);
        EXPECT_EQ(seen[last].scene, "B");
    }
    // 0.5 s each way at 60 frames a second, give or take the frame where the sum of the frame
    // times reaches the half: the old scene drawn at 0, 29 rising, 1 or 2 full; the new one
    // 29 or 30 falling, then not at all.
    EXPECT_GE(firstB, 31u);
    EXPECT_LE(firstB, 32u);
    EXPECT_GE(last - firstB + 1, 29u);
    EXPECT_LE(last - firstB + 1, 30u);
    EXPECT_FALSE(seen.back().covered);
    EXPECT_EQ(seen.back().scene, "B");
    EXPECT_EQ(FindRoot("TransitionCanvas"), nullptr);
    EXPECT_EQ(FindRoot("Transition"), nullptr);
    EXPECT_FALSE(Transition::IsRunning());
}

TEST_F(TransitionTest, ADurationOfZeroCoversInOneFrameLoadsAndUncoversInTheNext) {
    Transition::LoadLevel("B", 0.0f, {0.0f, 0.0f, 0.0f, 1.0f});
    const std::vector<Drawn> seen = RunToTheEnd();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].scene, "A"); // the frame of the call: the overlay is made at alpha 0
    EXPECT_EQ(seen[0].alpha, 0.0f);
    EXPECT_EQ(seen[1].scene, "A"); // covered in one frame; the load follows at its end
    EXPECT_TRUE(seen[1].covered);
    EXPECT_EQ(seen[1].alpha, 1.0f);
    EXPECT_EQ(seen[2].scene, "B"); // uncovered, the canvas gone
    EXPECT_FALSE(seen[2].covered);
    EXPECT_EQ(FindRoot("TransitionCanvas"), nullptr);
}

TEST_F(TransitionTest, ASecondChangeWhileOneRunsIsIgnored) {
    Transition::LoadLevel("B", 1.0f, {0.0f, 0.0f, 0.0f, 1.0f});
    const engine::Handle<SceneObject> first = Transition::transitionCanvas;
    headless.StepFrames(10);
    Transition::LoadLevel("C", 1.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(Transition::transitionCanvas, first);
    headless.StepFrames(25); // after the load of B
    Transition::LoadLevel("C", 0.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    const std::vector<Drawn> seen = RunToTheEnd();
    EXPECT_EQ(seen.back().scene, "B");
    int canvases = 0;
    for (SceneObject* root : Engine::Current().GetRootObjects()) {
        canvases += root->GetName() == "TransitionCanvas" ? 1 : 0;
    }
    EXPECT_EQ(canvases, 0);

    // Once it is over, the next change runs.
    Transition::LoadLevel("C", 0.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    draws.clear();
    EXPECT_EQ(RunToTheEnd().back().scene, "C");
}

TEST_F(TransitionTest, AnUnknownSceneStartsNothingAndTheSceneStays) {
    testing::internal::CaptureStderr();
    Transition::LoadLevel("<Insert the scene name>", 1.0f, {0.0f, 0.0f, 0.0f, 1.0f});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("<Insert the scene name>"), std::string::npos);
    EXPECT_FALSE(Transition::IsRunning());
    headless.StepFrames(3);
    EXPECT_NE(FindRoot("Scene A"), nullptr);
    EXPECT_EQ(FindRoot("Transition"), nullptr);
}

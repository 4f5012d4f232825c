// The two camera shakes: random steps that add up, steps shrinking towards the end, the return to
// the starting place at the end or at once when stopped.
#include "view/CameraShaking.h"

#include "engine/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "random/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::HeadlessEngine;
using engine::SceneObject;
using engine::Vector3;

namespace {

struct Fixture {
    HeadlessEngine headless;
    CameraShaking* shaking = nullptr;
    Vector3 start{1.0f, 2.0f, -10.0f};

    Fixture() {
        SceneObject* camera = SceneObject::Create("Main Camera");
        camera->GetTransform().SetPosition(start);
        shaking = camera->AddComponent<CameraShaking>();
        headless.StepFrame(); // Start takes the original position
    }
    [[nodiscard]] Vector3 At() const { return shaking->GetTransform().GetPosition(); }

    // The camera's position after each frame until it is back at the start (or maxFrames).
    std::vector<Vector3> Run(int maxFrames) {
        std::vector<Vector3> path{At()};
        for (int frame = 0; frame < maxFrames && !(At() == start && path.size() > 1); ++frame) {
            headless.StepFrame();
            path.push_back(At());
        }
        return path;
    }
};

float PlanarDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

TEST(CameraShaking, StrongShakeTakesAbout24RandomStepsOfAtMostTheAmplitudeThenReturnsExactly) {
    Fixture f;
    f.shaking->StartShake(true);
    const std::vector<Vector3> path = f.Run(60);
    ASSERT_EQ(path.back(), f.start) << "exactly back where it started";
    // 0.4 s at 60 frames a second, the first step at once.
    const size_t steps = path.size() - 1;
    EXPECT_GE(steps, 23u);
    EXPECT_LE(steps, 25u);
    bool leftTheStart = false;
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(PlanarDistance(path[i], path[i - 1]), 0.1f + 1e-5f);
        EXPECT_EQ(path[i].z, f.start.z) << "depth kept";
        leftTheStart = leftTheStart || PlanarDistance(path[i], f.start) > 0.0f;
    }
    EXPECT_TRUE(leftTheStart);
}

TEST(CameraShaking, StepsAddUpFromWhereTheLastOneLeftTheCamera) {
    // Every draw at its highest: each strong step adds the same offset, so the camera walks away.
    struct Highest final : engine::RandomSource {
        int32_t NextInt(int32_t, int32_t maxExclusive) override { return maxExclusive - 1; }
        float NextFloat(float, float maxInclusive) override { return maxInclusive; }
    } highest;
    const engine::Random::ScopedSource scoped(engine::Random::Cosmetic(), highest);
    Fixture f;
    f.shaking->StartShake(false);
    f.headless.StepFrames(5);
    // Weak steps: x grows by (0.4 - elapsed) x 0.1 x (2 x 1 - 1) each frame.
    float expected = f.start.x;
    for (int step = 1; step <= 6; ++step) {
        expected += (0.4f - static_cast<float>(step) / 60.0f) * 0.1f;
    }
    EXPECT_NEAR(f.At().x, expected, 1e-4f);
    EXPECT_NEAR(f.At().y - f.start.y, expected - f.start.x, 1e-4f);
}

TEST(CameraShaking, WeakShakeStepsShrinkToNothingAndEndAtTheStart) {
    Fixture f;
    f.shaking->StartShake(false);
    const std::vector<Vector3> path = f.Run(60);
    ASSERT_EQ(path.back(), f.start);
    ASSERT_GE(path.size(), 20u);
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        SCOPED_TRACE(i);
        // Step i (elapsed i / 60) moves each axis by at most (0.4 - elapsed) x 0.1.
        const float bound = (0.4f - static_cast<float>(i) / 60.0f) * 0.1f + 1e-5f;
        EXPECT_LE(std::abs(path[i].x - path[i - 1].x), bound);
        EXPECT_LE(std::abs(path[i].y - path[i - 1].y), bound);
        EXPECT_EQ(path[i].z, f.start.z);
    }
}

TEST(CameraShaking, StopShakingInTheMiddlePutsTheCameraBackAtOnceAndNothingMovesItAfter) {
    for (const bool strong : {true, false}) {
        SCOPED_TRACE(strong ? "strong" : "weak");
        Fixture f;
        f.shaking->StartShake(strong);
        f.headless.StepFrames(10);
        ASSERT_NE(f.At(), f.start);
        f.shaking->StopShaking();
        EXPECT_EQ(f.At(), f.start);
        f.headless.StepFrames(30);
        EXPECT_EQ(f.At(), f.start);
    }
}

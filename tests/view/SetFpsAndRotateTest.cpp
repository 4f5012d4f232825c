// The two small scene components: the target frame rate at scene start, and a decoration turning
// about the view axis from a random whole-degree angle.
#include "view/Rotate.h"
#include "view/SetFps.h"

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "random/Random.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::HeadlessEngine;
using engine::SceneObject;

namespace {

// Always the lowest value: direction 0 (to the right), angle 0.
struct Lowest final : engine::RandomSource {
    int32_t NextInt(int32_t minInclusive, int32_t) override { return minInclusive; }
    float NextFloat(float minInclusive, float) override { return minInclusive; }
};
// Always the highest: direction 1 (to the left), angle 359.
struct Highest final : engine::RandomSource {
    int32_t NextInt(int32_t, int32_t maxExclusive) override { return maxExclusive - 1; }
    float NextFloat(float, float maxInclusive) override { return maxInclusive; }
};

} // namespace

TEST(SetFps, SetsTheTargetFrameRateWhenItsSceneStarts) {
    HeadlessEngine headless;
    auto* setFps = SceneObject::Create("Fps")->AddComponent<SetFps>();
    EXPECT_EQ(setFps->fps, 60);
    setFps->fps = 30;
    headless.StepFrame();
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
}

TEST(Rotate, TurnsBySpeedTimesFrameTimeInItsDirection) {
    struct Case {
        bool randomDirection;
        bool toTheRight;
        bool highest;
        float startAngle;
        float degreesPerSecond;
    };
    const Case cases[] = {
        {false, false, false, 0.0f, -40.0f}, // set to the left: -40 degrees a second
        {false, true, true, 359.0f, 40.0f},  // set to the right, whatever is drawn
        {true, false, false, 0.0f, 40.0f},   // drawn 0: to the right
        {true, true, true, 359.0f, -40.0f},  // drawn 1: to the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.randomDirection << c.toTheRight << c.highest);
        Lowest lowest;
        Highest highest;
        const engine::Random::ScopedSource scoped(engine::Random::Cosmetic(),
                                                  c.highest ? static_cast<engine::RandomSource&>(highest)
                                                            : static_cast<engine::RandomSource&>(lowest));
        HeadlessEngine headless;
        SceneObject* decoration = SceneObject::Create("Decoration");
        auto* rotate = decoration->AddComponent<Rotate>();
        rotate->_randomDirection = c.randomDirection;
        rotate->_toTheRight = c.toTheRight;
        headless.StepFrame(); // Start sets the angle, then the first Update turns by one frame
        const float afterFirst = c.startAngle + c.degreesPerSecond / 60.0f;
        EXPECT_NEAR(decoration->GetTransform().GetRotationZ(), afterFirst, 1e-3f);
        headless.StepFrames(60);
        EXPECT_NEAR(decoration->GetTransform().GetRotationZ(), afterFirst + c.degreesPerSecond, 1e-2f);
        EXPECT_NEAR(rotate->_currentRotatingAngle, afterFirst + c.degreesPerSecond, 1e-2f);
    }
}

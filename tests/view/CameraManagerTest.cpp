// The camera fit on the headless engine: the 9:16 width on narrow screens, 13 units of height on
// 9:16 and wider ones, once per scene; and the shake front.
#include "view/CameraManager.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

using engine::HeadlessEngine;
using engine::SceneObject;

namespace {

// Builds the camera object the manager works with: it reads the Camera for the fit and passes
// shakes on to CameraShaking. A HeadlessEngine must exist first.
CameraManager* MakeCamera() {
    SceneObject* object = SceneObject::Create("Main Camera");
    object->AddComponent<engine::Camera>();
    object->AddComponent<CameraShaking>();
    return object->AddComponent<CameraManager>();
}

} // namespace

TEST(CameraManager, FitsTheOrthographicSizeToTheScreenAtTheFirstFrame) {
    struct Case {
        engine::PixelSize screen;
        float size;
    };
    // The narrow sizes follow from 0.5625 x 6.5 = 3.65625 divided by the aspect: 720 / 1600 is
    // 0.45, which gives 8.125. From 0.5625 upwards the size stays 6.5.
    const Case cases[] = {
        {{1080, 2340}, 7.921875f}, // 0.5625 x 6.5 / (1080 / 2340): narrower than 9:16, more height
        {{1080, 1920}, 6.5f},      // exactly 9:16
        {{1536, 2048}, 6.5f},      // a 3:4 tablet
        {{1920, 1080}, 6.5f},      // landscape
        {{720, 1600}, 8.125f},     // 9:20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width << " x " << c.screen.height);
        // A new engine per case, since the fit happens once per scene. The screen size is set
        // before the first frame, when it is read.
        HeadlessEngine headless;
        headless.SetScreenSize(c.screen);
        CameraManager* manager = MakeCamera();
        headless.StepFrame();
        EXPECT_NEAR(manager->GetCamera()->orthographicSize, c.size, 1e-4f);
        // The visible width of a narrow screen is the 9:16 one.
        if (manager->GetCamera()->aspect() < manager->_desiredAspectRatio) {
            EXPECT_NEAR(2.0f * manager->GetCamera()->orthographicSize * manager->GetCamera()->aspect(),
                        7.3125f, 1e-4f);
        }
    }
}

TEST(CameraManager, AScreenOfNoWidthKeepsTheDefaultSize) {
    HeadlessEngine headless;
    CameraManager* manager = MakeCamera();
    // Dividing by an aspect of zero would give no usable size, so the default is expected. At
    // exactly 0.5625 the formula and the default agree.
    EXPECT_EQ(manager->OrthographicSizeFor(0.0f), 6.5f);
    EXPECT_EQ(manager->OrthographicSizeFor(0.5625f), 6.5f);
}

TEST(CameraManager, DoesNotRefitWhenTheScreenTurnsLaterInTheScene) {
    HeadlessEngine headless;
    headless.SetScreenSize({1080, 2340});
    CameraManager* manager = MakeCamera();
    headless.StepFrame();
    // Landscape would give 6.5 if the camera were fitted again, so the old 7.921875 shows it was
    // not.
    headless.SetScreenSize({2340, 1080});
    headless.StepFrames(3);
    EXPECT_NEAR(manager->GetCamera()->orthographicSize, 7.921875f, 1e-4f);
}

TEST(CameraManager, IsTheSceneRegisteredInstanceAndShakesThroughItsShakingComponent) {
    HeadlessEngine headless;
    CameraManager* manager = MakeCamera();
    EXPECT_EQ(&CameraManager::Instance(), manager);
    headless.StepFrame();
    const engine::Vector3 start = manager->GetTransform().GetPosition();

    manager->StartShaking();
    headless.StepFrames(3);
    EXPECT_NE(manager->GetTransform().GetPosition(), start);
    manager->StopShaking();
    // Exact equality, with no frame stepped after the stop: the camera is put back at its starting
    // place immediately.
    EXPECT_EQ(manager->GetTransform().GetPosition(), start);
}

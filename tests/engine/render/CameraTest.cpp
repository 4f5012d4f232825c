// The orthographic camera: screen to world and back at several output sizes, edges of the view,
// and which camera is the main one.
#include "engine/render/Camera.h"
#include "engine/runtime/Presentation.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Camera;
using engine::HeadlessEngine;
using engine::PixelSize;
using engine::SceneObject;
using engine::Vector3;

namespace {
// The checks do not stop the test, so one call can report all three axes. Failures point at these
// lines, so callers that loop need a SCOPED_TRACE to tell the cases apart.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST(Camera, ScreenToWorldMapsCornersAndRoundTripsAtSeveralAspects) {
    struct Case {
        PixelSize screen;
        float size;
        Vector3 eye;
    };
    const Case cases[] = {
        {{540, 960}, 6.5f, {0.0f, 0.0f, -10.0f}},    // 9:16
        {{1080, 2340}, 7.92f, {3.5f, 6.0f, -10.0f}}, // tall phone
        {{1536, 2048}, 6.5f, {-2.0f, 1.25f, -5.0f}}, // 3:4 tablet
        {{1920, 1080}, 5.0f, {10.0f, -4.0f, 0.0f}},  // landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.width << "x" << c.screen.height);
        // A new engine for each case, so no camera or screen size carries over from the one
        // before.
        HeadlessEngine headless;
        headless.SetScreenSize(c.screen);
        SceneObject* object = SceneObject::Create("Main Camera");
        object->GetTransform().SetPosition(c.eye);
        auto* camera = object->AddComponent<Camera>();
        // This is half the visible height; half the width is this times the aspect. At 540 x 960
        // and 6.5 that is 6.5 * 0.5625 = 3.65625, so the first case's top left corner is
        // (-3.65625, 6.5).
        camera->orthographicSize = c.size;

        const float width = static_cast<float>(c.screen.width);
        const float height = static_cast<float>(c.screen.height);
        const float aspect = width / height;
        EXPECT_FLOAT_EQ(camera->aspect(), aspect);
        // Float error grows with the size of the numbers, so the allowance does too: about 4.7e-4
        // for the first case.
        const float tolerance = 1e-4f * (1.0f + std::abs(c.eye.x) + c.size * aspect);
        // Top left of the screen is the world's upper left corner of the view; y runs down on screen.
        ExpectNear(camera->ScreenToWorldPoint(Vector3{0.0f, 0.0f, 10.0f}),
                   {c.eye.x - c.size * aspect, c.eye.y + c.size, c.eye.z + 10.0f}, tolerance);
        // Screen z is the distance in front of the camera, so 0 gives the eye's own z, where the
        // 10 above gave eye z + 10.
        ExpectNear(camera->ScreenToWorldPoint(Vector3{width, height, 0.0f}),
                   {c.eye.x + c.size * aspect, c.eye.y - c.size, c.eye.z}, tolerance);
        ExpectNear(camera->ScreenToWorldPoint(Vector3{width / 2, height / 2, 0.0f}),
                   {c.eye.x, c.eye.y, c.eye.z}, tolerance);

        // Off-centre points with different x and y, so a swapped or mirrored axis shows. The
        // tolerance here is in pixels, and one world unit is about 74 of them in the first case,
        // hence looser than the one for world points below.
        for (const Vector3 screen : {Vector3{13.0f, 700.0f, 0.0f}, Vector3{width - 1, 1.0f, 2.0f},
                                     Vector3{width * 0.3f, height * 0.8f, 0.0f}}) {
            const Vector3 world = camera->ScreenToWorldPoint(screen);
            ExpectNear(camera->WorldToScreenPoint(world), screen, 1e-2f);
        }
        // In the first case x = -3.675 lies just outside the view, whose left edge is -3.65625, so
        // the mapping must not clamp to the screen.
        for (const Vector3 world : {Vector3{1.0f, 2.0f, 0.0f}, Vector3{-3.675f, -6.0f, 0.0f}}) {
            ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world, 1e-4f);
        }
    }
}

TEST(Camera, MovingTheCameraMovesTheViewAndResizingChangesTheAspect) {
    HeadlessEngine headless;
    auto* camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 6.5f;
    const engine::Vector2 centre{270.0f, 480.0f};
    EXPECT_EQ(camera->ScreenToWorld2D(centre), (engine::Vector2{0.0f, 0.0f}));
    // No frame is stepped before the next read, so the camera has to use its transform as it
    // stands now.
    camera->GetTransform().SetPosition({0.1f, -0.05f, -10.0f}); // as a shake step does
    const engine::Vector2 moved = camera->ScreenToWorld2D(centre);
    EXPECT_FLOAT_EQ(moved.x, 0.1f);
    EXPECT_FLOAT_EQ(moved.y, -0.05f);

    // The camera already exists, so its aspect must follow the output rather than be fixed at
    // creation. Below, x = 540 is the middle of the new width and y = 0 the top edge, so the
    // expected y is -0.05 + 6.5 = 6.45.
    headless.SetScreenSize({1080, 2340});
    EXPECT_NEAR(camera->aspect(), 1080.0f / 2340.0f, 1e-6f);
    // Half the visible height stays the orthographic size whatever the resolution.
    EXPECT_NEAR(camera->ScreenToWorld2D({540.0f, 0.0f}).y, -0.05f + 6.5f, 1e-5f);
}

TEST(Camera, MainIsTheFirstActiveEnabledCameraInCreationOrder) {
    HeadlessEngine headless;
    // Without a usable camera the result is null, so callers have to allow for that.
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = SceneObject::Create("First")->AddComponent<Camera>();
    auto* second = SceneObject::Create("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    // An inactive object and, further down, a disabled component each take a camera out of the
    // choice.
    first->GetSceneObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera is still disabled, so this shows that the first can be chosen again once
    // its object is active.
    first->GetSceneObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), first);
}

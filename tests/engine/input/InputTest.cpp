// Input read through the scripted pointer and keys of the headless harness: edges last one
// frame, buttons are told apart, fingers count as touches, typed text lasts its frame.
#include "engine/input/Input.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::HeadlessEngine;
using engine::Input;
using engine::Key;
using engine::SceneObject;
using engine::Vector2;

namespace {
// What one frame of Update read from Input. Update fills it by position, so the order of the
// fields must match the order of the values there; the defaulted comparison lets a whole frame be
// checked at once.
struct Seen {
    bool down;
    bool held;
    bool up;
    bool rightDown;
    Vector2 position;
    int touches;
    constexpr bool operator==(const Seen&) const = default;
};

// Writes what Update sees each frame, as game code would read it.
class InputWatcher : public engine::Behaviour<InputWatcher> {
public:
    // The three lists belong to the test and start out null. Update writes through them unchecked,
    // so they must be set before the first frame is stepped. It adds one entry to each per frame,
    // which makes an index the number of frames before it.
    std::vector<Seen>* seen = nullptr;
    std::vector<std::string>* typed = nullptr;
    std::vector<bool>* backspace = nullptr;

protected:
    void Update() override {
        const engine::Vector3 position = Input::mousePosition();
        seen->push_back({Input::GetMouseButtonDown(0),
                         Input::GetMouseButton(0),
                         Input::GetMouseButtonUp(0),
                         Input::GetMouseButtonDown(1),
                         {position.x, position.y},
                         Input::touchCount()});
        typed->push_back(Input::inputString());
        backspace->push_back(Input::GetKeyDown(Key::Backspace));
    }
};
} // namespace

// Each harness call below steps the engine itself, one frame per pointer event, so the script
// yields nine snapshots: four from the drag, two from the right click, two from the touch and one
// idle.
TEST(Input, PointerEdgesPositionsAndButtonsAsUpdateSeesThem) {
    HeadlessEngine headless;
    std::vector<Seen> seen;
    std::vector<std::string> typed;
    std::vector<bool> backspace;
    auto* watcher = SceneObject::Create("Watcher")->AddComponent<InputWatcher>();
    watcher->seen = &seen;
    watcher->typed = &typed;
    watcher->backspace = &backspace;

    // The 60 pixels are split over two moves, so the pointer is seen at x = 130 and then 160, and
    // the release comes in a frame of its own at the last position.
    headless.Drag({100, 200}, {160, 200}, 2); // press, two moves, release
    headless.PressAt({50, 60}, engine::PointerButton::Right);
    headless.ReleaseAt({50, 60});
    // A finger acts as button 0 as well as counting as a touch.
    headless.PressAt({10, 20}, engine::PointerButton::Left, /*touch*/ true);
    headless.ReleaseAt({10, 20});
    // An idle frame shows what does not last: the release edge is gone and the touch count falls
    // back to 0. The finger still counted in the frame that lifted it.
    headless.StepFrame();

    const std::vector<Seen> expected = {
        {true, true, false, false, {100, 200}, 0},  {false, true, false, false, {130, 200}, 0},
        {false, true, false, false, {160, 200}, 0}, {false, false, true, false, {160, 200}, 0},
        {false, false, false, true, {50, 60}, 0},  // a right press is not button 0
        {false, false, false, false, {50, 60}, 0}, // nor is its release
        {true, true, false, false, {10, 20}, 1},    {false, false, true, false, {10, 20}, 1},
        {false, false, false, false, {10, 20}, 0},
    };
    // This stops the test on a wrong count, because the loop below indexes seen by the length of
    // expected.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i], expected[i]);
    }
}

TEST(Input, TypedTextAndKeyPressesLastOneFrame) {
    HeadlessEngine headless;
    std::vector<Seen> seen;
    std::vector<std::string> typed;
    std::vector<bool> backspace;
    auto* watcher = SceneObject::Create("Watcher")->AddComponent<InputWatcher>();
    watcher->seen = &seen;
    watcher->typed = &typed;
    watcher->backspace = &backspace;

    headless.TypeText("Ana");
    // A tap takes two frames, press and release. With the typing frame before it that makes three
    // entries, and only the middle one sees the key go down.
    headless.TapKey(Key::Backspace);
    EXPECT_EQ(typed, (std::vector<std::string>{"Ana", "", ""}));
    EXPECT_EQ(backspace, (std::vector<bool>{false, true, false}));
}

TEST(Input, WorldPositionsOfTheScriptedPointerGoThroughTheMainCamera) {
    HeadlessEngine headless;
    // No camera exists yet, so there is nothing to convert with and the call throws instead of
    // returning a made-up point. The cast discards the result.
    EXPECT_THROW(static_cast<void>(HeadlessEngine::WorldToScreen({0.0f, 0.0f})), std::logic_error);
    auto* camera = SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 6.5f;
    // Moving the camera off the origin makes its position count: a conversion that ignored it in
    // one direction would miss the point by (1, 2).
    camera->GetTransform().SetPosition({1.0f, 2.0f, -10.0f});
    headless.PressAtWorld({2.05f, -1.0f});
    const engine::Vector3 screen = Input::mousePosition();
    // This is a round trip: the harness turned the world point into screen pixels, and the camera
    // turns them back. The tolerance leaves room for float rounding on the way.
    const Vector2 world = camera->ScreenToWorld2D({screen.x, screen.y});
    EXPECT_NEAR(world.x, 2.05f, 1e-4f);
    EXPECT_NEAR(world.y, -1.0f, 1e-4f);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

namespace {
// Counts the frames in which Update saw the focus go and come back, as a pause would.
class FocusWatcher : public engine::Behaviour<FocusWatcher> {
public:
    // Each pair is (lost, gained) for one frame. The list is owned by the test and must be set
    // before the first Update.
    std::vector<std::pair<bool, bool>>* seen = nullptr;

protected:
    void Update() override { seen->emplace_back(Input::focusLost(), Input::focusGained()); }
};
} // namespace

TEST(Input, FocusLossAndReturnLastOneFrameAndEndTheDrag) {
    HeadlessEngine headless;
    std::vector<std::pair<bool, bool>> seen;
    SceneObject::Create("Watcher")->AddComponent<FocusWatcher>()->seen = &seen;
    headless.PressAt({10, 10});
    ASSERT_TRUE(Input::GetMouseButton(0));
    // Queued events take effect in the next StepFrame, not here. The loss comes with a pointer
    // release in the same frame, which is what ends the hold; releasing at the current position
    // keeps the pointer from moving.
    headless.GetPlatform().QueueEvents([](engine::PlatformEvents& frame) {
        frame.focusLost = true;
        frame.ReleasePointer(frame.pointer.position);
    });
    headless.StepFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    headless.StepFrame();
    headless.GetPlatform().QueueEvents([](engine::PlatformEvents& frame) { frame.focusGained = true; });
    headless.StepFrame();
    headless.StepFrame();
    using Frame = std::pair<bool, bool>;
    // Five frames in order: the press, the loss, an idle one, the return, another idle one. The
    // idle frames show that each flag clears by itself after one frame and that being without
    // focus is not reported again.
    EXPECT_EQ(seen, (std::vector<Frame>{
                        {false, false}, {true, false}, {false, false}, {false, true}, {false, false}}));
}

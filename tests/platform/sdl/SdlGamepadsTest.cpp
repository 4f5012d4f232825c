// A game controller played as keys, through SDL's own game controller API on a virtual pad: the
// buttons' keys, the stick's directions with their two thresholds, and a pad that goes while a
// button is held.
#include "platform/sdl/SdlGamepads.h"

#include "support/VirtualGamepad.h"

#include <gtest/gtest.h>

#include <optional>

using engine::Key;
using engine::PlatformEvents;
using platform::SdlGamepads;

namespace {

// The order of the members matters: the virtual pad is made before the reader that opens it and,
// as members go in reverse order, outlives it.
struct Pad {
    VirtualGamepad pad;
    SdlGamepads pads;
    PlatformEvents frame;

    // The first frame brings the reader the news of the pad plugged in, so a test starts with the
    // pad already open.
    Pad() { Frame(); }
    // One frame's worth of SDL's events.
    void Frame() {
        // This ends the presses and releases of the frame before, while held keys stay held;
        // without it WasPressed() would still be true a frame later.
        frame.BeginFrame();
        VirtualGamepad::Pump(pads, frame);
    }
};

} // namespace

TEST(SdlGamepads, EachButtonIsItsKeyDownAndUp) {
    Pad pad;
    ASSERT_EQ(pad.pads.Count(), 1u) << "the pad plugged in is opened";
    const struct {
        SDL_GameControllerButton button;
        // No value means the button plays no key, and the test then expects a frame without any
        // press.
        std::optional<Key> key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_A, Key::Enter},           {SDL_CONTROLLER_BUTTON_B, Key::Escape},
        {SDL_CONTROLLER_BUTTON_START, Key::Escape},      {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::Tab}, {SDL_CONTROLLER_BUTTON_X, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(each.button));
        pad.pad.SetButton(each.button, true);
        pad.Frame();
        if (!each.key) {
            EXPECT_TRUE(pad.frame.keysPressed.none());
            // The button without a key is let go as well, so that nothing stays down for a row
            // added after it.
            pad.pad.SetButton(each.button, false);
            pad.Frame();
            continue;
        }
        EXPECT_TRUE(pad.frame.WasPressed(*each.key));
        EXPECT_TRUE(pad.frame.IsHeld(*each.key));
        // Exactly one key goes down, so a button cannot press a second key along with its own.
        EXPECT_EQ(pad.frame.keysPressed.count(), 1u);
        // Three buttons share Escape. Each is let go before the next is pressed, or the next would
        // find the key already held and its press could not be told apart.
        pad.pad.SetButton(each.button, false);
        pad.Frame();
        EXPECT_TRUE(pad.frame.WasReleased(*each.key));
        EXPECT_FALSE(pad.frame.IsHeld(*each.key));
    }
}

TEST(SdlGamepads, TheStickPressesPastOneLineAndReleasesUnderTheOther) {
    Pad pad;
    const struct {
        SDL_GameControllerAxis axis;
        int16_t value;
        Key key;
    } directions[] = {{SDL_CONTROLLER_AXIS_LEFTX, -30000, Key::Left},
                      {SDL_CONTROLLER_AXIS_LEFTX, 30000, Key::Right},
                      {SDL_CONTROLLER_AXIS_LEFTY, -30000, Key::Up},
                      {SDL_CONTROLLER_AXIS_LEFTY, 30000, Key::Down}};
    for (const auto& each : directions) {
        SCOPED_TRACE(static_cast<int>(each.key));
        // The thresholds are distances from the centre; the sign turns them to the side under
        // test, so for -30000 the first position is -(StickPress - 1000).
        const int16_t sign = each.value < 0 ? -1 : 1;
        // Not yet past the press line.
        pad.pad.SetAxis(each.axis, static_cast<int16_t>(sign * (SdlGamepads::StickPress - 1000)));
        pad.Frame();
        EXPECT_FALSE(pad.frame.IsHeld(each.key));
        pad.pad.SetAxis(each.axis, each.value);
        pad.Frame();
        EXPECT_TRUE(pad.frame.WasPressed(each.key));
        // Back between the lines: still held, no second press.
        pad.pad.SetAxis(each.axis, static_cast<int16_t>(sign * (SdlGamepads::StickRelease + 1000)));
        pad.Frame();
        EXPECT_TRUE(pad.frame.IsHeld(each.key));
        EXPECT_FALSE(pad.frame.WasPressed(each.key));
        // Back at the centre the stick is under the release line, and the next direction on the
        // same axis starts from rest.
        pad.pad.SetAxis(each.axis, 0);
        pad.Frame();
        EXPECT_TRUE(pad.frame.WasReleased(each.key));
    }
}

TEST(SdlGamepads, APadThatGoesReleasesWhatItHeld) {
    std::optional<Pad> pad(std::in_place);
    pad->pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    pad->Frame();
    ASSERT_TRUE(pad->frame.IsHeld(Key::Enter));
    // The copy carries Enter as held into the second reader's frame, so there is something to
    // release when the pad goes.
    PlatformEvents frame = pad->frame;
    SdlGamepads pads;
    // The same pad seen by a second reader, which then hears it go.
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // In an added event this number is the device's index, but in a removed event it is the
    // instance id, which is why the two are filled in differently.
    added.cdevice.which = 0;
    // The events are handed straight to this reader and not put in SDL's queue, so the first
    // reader hears nothing of them. Translate() returns true for an event it takes.
    ASSERT_TRUE(pads.Translate(added, frame));
    ASSERT_EQ(pads.Count(), 1u);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = SDL_JoystickGetDeviceInstanceID(0);
    // A new frame drops the earlier press, so what is checked below comes from the removal alone.
    frame.BeginFrame();
    ASSERT_TRUE(pads.Translate(removed, frame));
    EXPECT_EQ(pads.Count(), 0u);
    EXPECT_TRUE(frame.WasReleased(Key::Enter));
    EXPECT_FALSE(frame.IsHeld(Key::Enter));
    // Other events are not the pads'.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(pads.Translate(key, frame));
}

// Input translation: one pointer from mouse or first finger (never both for one tap), points
// scaled to output pixels, keys with repeats, and focus loss ending what was held.
#include "platform/sdl/SdlEventTranslator.h"

#include <gtest/gtest.h>

using engine::PlatformEvents;
using engine::Vector2;
using platform::SdlEventTranslator;

namespace {

// The default device number stands for a real mouse. Passing SDL_TOUCH_MOUSEID instead marks the
// event as SDL's mouse copy of a touch, which is how the translator can tell the two apart.
// Positions are in window points, not output pixels.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse helpers
// above. On a 540 wide output an x of 0.25 is pixel 135.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Only the keycode is filled in and the scancode stays zero, so the translator has to recognise
// keys by keycode.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

SDL_Event Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// The events of one frame and the pointer state expected once all of them are translated. The
// position is in output pixels, and it has to be given even for frames that should leave the
// pointer where it was.
struct Frame {
    std::vector<SDL_Event> events;
    bool pressed;
    bool held;
    bool released;
    Vector2 position;
};

// Plays frames of events through one translator, checking the pointer after each frame.
void Play(const std::vector<Frame>& frames, engine::PixelSize window, engine::PixelSize output) {
    // The translator and the snapshot both live through all the frames, because a hold, the
    // leading finger and the last position must carry over from one frame to the next. A new pair
    // per frame would hide those faults.
    SdlEventTranslator translator;
    translator.SetSizes(window, output);
    PlatformEvents snapshot;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // This has to run before the frame's events: it drops the pressed and released edges of
        // the previous frame while the hold and the position stay.
        snapshot.BeginFrame();
        for (const SDL_Event& event : frames[i].events) {
            translator.Translate(event, snapshot);
        }
        EXPECT_EQ(snapshot.pointer.pressed, frames[i].pressed);
        EXPECT_EQ(snapshot.pointer.held, frames[i].held);
        EXPECT_EQ(snapshot.pointer.released, frames[i].released);
        EXPECT_FLOAT_EQ(snapshot.pointer.position.x, frames[i].position.x);
        EXPECT_FLOAT_EQ(snapshot.pointer.position.y, frames[i].position.y);
    }
}

} // namespace

// Finger and copy name the same spot: 0.25 of 540 is 135 and 0.5 of 960 is 480. In the last frame
// a copy arrives with no finger down, and it must still be ignored, so the position stays at 270,
// 720 from the lift.
TEST(SdlEventTranslator, TapWithItsSyntheticMouseEventsCountsOnce) {
    // A phone sends the finger and then a made-up mouse copy of it; the copy must not press again.
    Play(
        {
            {{Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f),
              MouseButton(SDL_MOUSEBUTTONDOWN, 135, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
             true,
             true,
             false,
             {135, 480}},
            {{Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), MouseMotion(270, 480, SDL_TOUCH_MOUSEID)},
             false,
             true,
             false,
             {270, 480}},
            {{Finger(SDL_FINGERUP, 7, 0.5f, 0.75f),
              MouseButton(SDL_MOUSEBUTTONUP, 270, 720, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
             false,
             false,
             true,
             {270, 720}},
            {{MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
             false,
             false,
             false,
             {270, 720}},
        },
        {540, 960}, {540, 960});
}

// Finger 1 lands at a tenth of 100 x 200, which is 10, 20, and leads from then on. The second
// frame moves finger 2 and presses a real mouse, and neither may move the pointer or press again.
// Lifting finger 2 leaves the hold alone; only lifting finger 1 releases, at 20, 40.
TEST(SdlEventTranslator, OnlyTheFirstFingerLeadsAndMouseWaitsForIt) {
    Play(
        {
            {{Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)},
             true,
             true,
             false,
             {10, 20}},
            {{Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), MouseMotion(50, 50),
              MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50)},
             false,
             true,
             false,
             {10, 20}},
            {{Finger(SDL_FINGERUP, 2, 0.8f, 0.8f)}, false, true, false, {10, 20}},
            {{Finger(SDL_FINGERUP, 1, 0.2f, 0.2f)}, false, false, true, {20, 40}},
        },
        {100, 200}, {100, 200});
}

// Both axes double, so a motion to 100, 100 is expected at 200, 200. The right button goes down at
// 30, 40, but the pointer stays at 20, 40 from the left press, so other buttons must not move it
// either. In the last frame the press and the lift both show while held is already false, and the
// position is that of the lift: 2, 2 becomes 4, 4.
TEST(SdlEventTranslator, MouseOnAHighDensityScreenIsScaledAndOtherButtonsDoNotRelease) {
    // The window is 270 x 480 points drawn on 540 x 960 pixels.
    Play(
        {
            {{MouseMotion(100, 100)}, false, false, false, {200, 200}},
            {{MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
              MouseButton(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_RIGHT)},
             true,
             true,
             false,
             {20, 40}},
            {{MouseButton(SDL_MOUSEBUTTONUP, 30, 40, SDL_BUTTON_RIGHT), MouseMotion(50, 60)},
             false,
             true,
             false,
             {100, 120}},
            {{MouseButton(SDL_MOUSEBUTTONUP, 50, 60)}, false, false, true, {100, 120}},
            // A quick click inside one frame shows both edges.
            {{MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), MouseButton(SDL_MOUSEBUTTONUP, 2, 2)},
             true,
             false,
             true,
             {4, 4}},
        },
        {270, 480}, {540, 960});
}

TEST(SdlEventTranslator, FocusLossReleasesThePointerAndKeysSoNothingStaysStuck) {
    SdlEventTranslator translator;
    translator.SetSizes({100, 100}, {100, 100});
    PlatformEvents frame;
    frame.BeginFrame();
    translator.Translate(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), frame);
    translator.Translate(KeyEvent(SDL_KEYDOWN, SDLK_LEFT), frame);
    // Starting a new frame clears the press edges, so the releases checked below can come only
    // from the focus loss. No finger lift or key-up event is sent.
    frame.BeginFrame();
    translator.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST), frame);
    EXPECT_TRUE(frame.focusLost);
    EXPECT_TRUE(frame.pointer.released);
    EXPECT_FALSE(frame.pointer.held);
    EXPECT_TRUE(frame.WasReleased(engine::Key::Left));
    EXPECT_FALSE(frame.IsHeld(engine::Key::Left));

    // The finger that was down before is forgotten: its late lift releases nothing, a new one presses.
    frame.BeginFrame();
    // Three events share this frame, and the order of the checks matters: the late lift of finger
    // 3 is checked before finger 4 goes down.
    translator.Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED), frame);
    translator.Translate(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f), frame);
    EXPECT_TRUE(frame.focusGained);
    EXPECT_FALSE(frame.pointer.released);
    translator.Translate(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), frame);
    EXPECT_TRUE(frame.pointer.pressed);
}

TEST(SdlEventTranslator, KeysTextAndQuit) {
    SdlEventTranslator translator;
    PlatformEvents frame;
    frame.BeginFrame();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text holds an e with an acute accent, which takes two bytes in UTF-8. It is sent twice
    // in the loop below, so the test also shows that text events within a frame are appended whole
    // and do not replace each other.
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "h\xC3\xA9");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const SDL_Event& event :
         {KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true),
          KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER), KeyEvent(SDL_KEYDOWN, SDLK_F5), text, text, quit}) {
        translator.Translate(event, frame);
    }
    EXPECT_TRUE(frame.WasPressed(engine::Key::Backspace));
    EXPECT_TRUE(frame.WasRepeated(engine::Key::Backspace));
    EXPECT_TRUE(frame.WasPressed(engine::Key::Enter));
    // The two are Backspace and Enter. The repeated Backspace adds no further press, and the
    // keypad's enter key counts as the ordinary one.
    EXPECT_EQ(frame.keysPressed.count(), 2u); // F5 means nothing to the game
    EXPECT_EQ(frame.text, "h\xC3\xA9h\xC3\xA9");
    EXPECT_TRUE(frame.quitRequested);

    struct KeyCase {
        SDL_Keycode sdl;
        engine::Key key;
    };
    // Several SDL keys may lead to one engine key: the keypad digits share the number row's
    // values, and Android's back button acts as Escape. The first and last of the letters and
    // digits are listed to catch a range that is off by one at either end.
    const KeyCase keys[] = {{SDLK_a, engine::Key::A},
                            {SDLK_z, engine::Key::Z},
                            {SDLK_0, engine::Key::Digit0},
                            {SDLK_9, engine::Key::Digit9},
                            {SDLK_KP_0, engine::Key::Digit0},
                            {SDLK_KP_7, engine::Key::Digit7},
                            {SDLK_AC_BACK, engine::Key::Escape},
                            {SDLK_RETURN, engine::Key::Enter}};
    for (const KeyCase& k : keys) {
        EXPECT_EQ(SdlEventTranslator::KeyFor(k.sdl), k.key) << k.sdl;
    }
}

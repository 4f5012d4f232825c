// The SDL back end as the game starts it: a window through SDL's offscreen driver, the event
// pump, texture reload on device reset, the sound card, fonts and PNG files.
#include "platform/sdl/SdlPlatform.h"
#include "engine/audio/AudioMixer.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlDrivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using platform::SdlPlatform;

namespace {

// A failed start is recorded here with its error and gives a null pointer, so each caller asserts
// the result before using it.
std::unique_ptr<SdlPlatform> StartWindow() {
    platform::SdlOptions options;
    options.windowSize = {270, 480};
    SdlPlatform::StartResult started = SdlPlatform::Create(options);
    EXPECT_TRUE(started.platform) << started.error;
    // The pointer is a member of a local object, which a return does not move by itself, and a
    // unique_ptr cannot be copied.
    return std::move(started.platform);
}

engine::AudioClipPtr Tone(std::string name, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    // Every sample has the same value, as the tests care only how long the clip plays: 0.05 s is a
    // twentieth of SampleRate samples.
    clip->samples.assign(static_cast<size_t>(seconds * engine::AudioClip::SampleRate), 0.1f);
    return clip;
}

// For what another thread brings about, such as the sound callback: it asks every 5 ms for up to 5
// seconds and returns as soon as the answer is yes.
bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline, for a condition that came true during the final sleep.
    return done();
}

// Every variable of the process's environment, sorted.
std::vector<std::string> EnvironmentNow() {
    std::vector<std::string> variables;
    // The list of variables ends with a null pointer and carries no count.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        variables.emplace_back(*variable);
    }
    std::sort(variables.begin(), variables.end());
    return variables;
}

} // namespace

// Both events are queued before a single pump, which must handle the reset and the quit in the
// same frame.
TEST(SdlPlatform, WindowPumpsQuitAndReloadsTexturesWhenTheDeviceResets) {
    // These runs need SDL's offscreen video driver, named in the environment by the test preset.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    // Skipped and not failed, because without this driver the test would open a real window or
    // find no display.
    if (driver == nullptr || std::string(driver) != "offscreen") {
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    }
    const std::unique_ptr<SdlPlatform> sdl = StartWindow();
    ASSERT_TRUE(sdl);
    EXPECT_FALSE(sdl->IsHeadless());
    EXPECT_EQ(sdl->Renderer().OutputSize(), (engine::PixelSize{270, 480}));
    // Without a GPU the window is drawn by SDL's own software renderer, not a software OpenGL.
    if (platform::SdlDrivers::SoftwareDrawing(platform::SdlDrivers::Current())) {
        EXPECT_TRUE(sdl->Drawing().IsSoftware());
        EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    }

    const auto image = std::make_shared<engine::Image>(8, 8, engine::Rgba8{255, 255, 0, 255});
    const engine::TextureId texture = sdl->Renderer().RegisterTexture(image);
    // Registering uploads the picture once; this is the count that the reset further down must
    // raise.
    EXPECT_EQ(sdl->Drawing().TextureUploads(), 1);

    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    // SDL_PushEvent() returns 1 when the event is queued, 0 when a filter drops it and a negative
    // number on error, so only 1 will do.
    ASSERT_EQ(SDL_PushEvent(&reset), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    engine::PlatformEvents frame;
    sdl->PumpEvents(frame);
    EXPECT_TRUE(frame.quitRequested);
    // The second upload happened during the pump, from the image handed over at registration,
    // without the test registering it again.
    EXPECT_EQ(sdl->Drawing().TextureUploads(), 2);

    sdl->Renderer().BeginFrame({0, 0, 0, 1});
    // One triangle covers the upper right half of the window. Its white corners leave the
    // texture's colour unchanged.
    const std::vector<engine::Vertex> quad = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                              {{270, 0}, {255, 255, 255, 255}, {1, 0}},
                                              {{270, 480}, {255, 255, 255, 255}, {1, 1}}};
    sdl->Renderer().DrawTriangles(texture, quad);
    sdl->Renderer().EndFrame();
    // The pixels are read before Present(), after which SDL no longer promises what the back
    // buffer holds.
    const engine::Image shot = sdl->Renderer().ReadPixels();
    // At x = 260 the slanted edge lies at y = 260 * 480 / 270, about 462, so the point at y = 20
    // is well inside. Yellow there, not the black background, shows that the reloaded texture is
    // drawn.
    EXPECT_EQ(shot.At(260, 20), (engine::Rgba8{255, 255, 0, 255}));
    sdl->Present();

    // The edge is gone on the next frame.
    sdl->PumpEvents(frame);
    EXPECT_FALSE(frame.quitRequested);
}

TEST(SdlPlatform, StartingAWindowChangesNoEnvironmentVariable) {
    // The font lookup the start runs on a thread of its own reads the environment meanwhile: a
    // variable set then can crash it in getenv. The window's class is set beforehand instead.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::string(driver) != "offscreen") {
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    }
    // PrepareEnvironment() keeps a value that is already set, so one from outside would spoil the
    // checks at the end.
    ASSERT_EQ(SDL_getenv("SDL_VIDEO_X11_WMCLASS"), nullptr);
    platform::SdlOptions options;
    options.windowSize = {270, 480};
    options.appId = "io.github.glowtile.Test";
    // The whole environment is compared, not only the two class variables, so any variable that is
    // added, changed or removed shows up.
    const std::vector<std::string> before = EnvironmentNow();
    {
        // The inner block closes the window at its end, so that the environment can be compared
        // once more after the shutdown.
        SdlPlatform::StartResult started = SdlPlatform::Create(options);
        ASSERT_TRUE(started.platform) << started.error;
        EXPECT_EQ(EnvironmentNow(), before) << "while the window is open";
    }
    EXPECT_EQ(EnvironmentNow(), before) << "once it is closed";

    // This call is the one meant to change the environment; it has to come before anything starts
    // a thread that reads it.
    SdlPlatform::PrepareEnvironment(options);
    EXPECT_STREQ(SDL_getenv("SDL_VIDEO_X11_WMCLASS"), "io.github.glowtile.Test");
    EXPECT_STREQ(SDL_getenv("SDL_VIDEO_WAYLAND_WMCLASS"), "io.github.glowtile.Test");
    options.appId = "another.Id";
    // The second id must not replace the first. Both variables are removed after the check, so
    // later tests in the same process do not inherit them.
    SdlPlatform::PrepareEnvironment(options);
    EXPECT_STREQ(SDL_getenv("SDL_VIDEO_X11_WMCLASS"), "io.github.glowtile.Test") << "the first one set stays";
    ::unsetenv("SDL_VIDEO_X11_WMCLASS");
    ::unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
}

TEST(SdlPlatform, PresentPacesTheWindowToTheTargetFrameRate) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::string(driver) != "offscreen") {
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    }
    const std::unique_ptr<SdlPlatform> sdl = StartWindow();
    ASSERT_TRUE(sdl);
    sdl->SetTargetFrameRate(60);
    // The offscreen renderer may claim vsync without waiting; the pacing must hold regardless.
    sdl->Present(); // the first frame sets the rhythm
    // The clock starts after the first Present(), so the time measured holds the twelve paced
    // frames and not the start of the rhythm.
    const auto start = std::chrono::steady_clock::now();
    constexpr int Frames = 12;
    for (int i = 0; i < Frames; ++i) {
        sdl->Renderer().BeginFrame({0, 0, 0, 1});
        sdl->Renderer().EndFrame();
        sdl->Present();
    }
    // The bound below comes to 12 * (16.67 - 1.5) ms, about 182 ms. There is no upper bound, since
    // a busy machine may take longer without the pacing being wrong.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 12 frames at 60 a second are 0.2 s; whole-millisecond waits may round each one down by 1 ms.
    EXPECT_GE(seconds, Frames * (1.0 / 60.0 - 0.0015));
}

TEST(SdlPlatform, SoundCardPullsTheMixerAndReopensWhenItsDeviceGoesAway) {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (driver == nullptr || std::string(driver) != "dummy") {
        GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
    }
    // No SdlPlatform is made here, so the test starts SDL's audio itself. The inner block closes
    // the device before the audio is shut down again.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        engine::AudioMixer mixer;
        // The device pulls from the mixer on SDL's audio thread, so the mixer is declared first
        // and destroyed last.
        platform::SdlAudioDevice device(mixer);
        ASSERT_TRUE(device.Open());
        const SDL_AudioDeviceID first = device.Device();

        // The device's callback mixes: a short clip runs out on its own.
        const engine::VoiceId blip = mixer.Play(Tone("blip", 0.05));
        // Nothing in this test advances the mixer, so the clip can end only if the device's
        // callback is running.
        EXPECT_TRUE(WaitUntil([&] { return !mixer.IsPlaying(blip); }));

        // The number only has to differ from the open device's own.
        device.OnDeviceRemoved(first + 1000, false); // somebody else's device: nothing happens
        EXPECT_EQ(device.Device(), first);
        // SDL numbers recording and playback devices separately, so an equal number alone does not
        // mean our device.
        device.OnDeviceRemoved(first, true); // a microphone with the same number: not ours
        EXPECT_EQ(device.Device(), first);

        // The new device's number is not compared with the old one, as only an open device that
        // plays the next clip to its end matters.
        device.OnDeviceRemoved(first, false); // ours went away: the default one is opened
        ASSERT_TRUE(device.IsOpen());
        const engine::VoiceId again = mixer.Play(Tone("again", 0.05));
        EXPECT_TRUE(WaitUntil([&] { return !mixer.IsPlaying(again); }));
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(FontLocator, FindsTheGameFontAndRefusesSubstitutes) {
    const std::optional<std::string> font =
        platform::FontLocator::FindFamily(platform::FontLocator::DefaultFamily);
    ASSERT_TRUE(font) << "install " << platform::FontLocator::DefaultFontPackage;
    EXPECT_NE(font->find(".ttf"), std::string::npos) << *font;
    // A family that is not installed must give no file at all, not the file of some similar font.
    EXPECT_FALSE(platform::FontLocator::FindFamily("No Such Family Glowtile"));
}

// A missing font does not fail the start. Text then measures as zero wide and leaves the picture
// as it was.
TEST(SdlPlatform, MissingFontFileIsReportedWhenTextIsDrawnAndDrawingGoesOn) {
    platform::SdlOptions options;
    options.headless = true;
    options.windowSize = {64, 32};
    options.fontFile = "does-not-exist.ttf";
    SdlPlatform::StartResult started = SdlPlatform::Create(options);
    ASSERT_TRUE(started.platform) << started.error;
    engine::RenderBackend& renderer = started.platform->Renderer();
    renderer.BeginFrame({0, 0, 1, 1});
    renderer.DrawText({.text = "Score", .box = {0, 0, 64, 32}});
    renderer.EndFrame();
    EXPECT_EQ(renderer.MeasureText("Score", 20).x, 0.0f);
    // The background was given as fractions from 0 to 1 and is read back as bytes, so a blue of 1
    // becomes 255. The point lies inside the text's box, so stray drawing there would show.
    EXPECT_EQ(renderer.ReadPixels().At(10, 10), (engine::Rgba8{0, 0, 255, 255}));
}

TEST(PngFile, RoundTripKeepsEveryPixelAndBadPathsFail) {
    // Unequal sides reveal width and height swapped on the way to the file or back.
    engine::Image image(5, 3);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            // Each pixel differs from the others and none overflows a byte: the last, at x = 4 and
            // y = 2, is {200, 200, 7, 215}. Alpha varies too, so a file that dropped it would
            // fail.
            image.At(x, y) = {static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 7,
                              static_cast<uint8_t>(255 - x * 10)};
        }
    }
    const std::string path = ::testing::TempDir() + "glowtile-roundtrip.png";
    std::string error;
    ASSERT_TRUE(platform::PngFile::Save(image, path, &error)) << error;
    const std::optional<engine::Image> loaded = platform::PngFile::Load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 5);
    EXPECT_EQ(loaded->height, 3);
    EXPECT_EQ(loaded->pixels, image.pixels);
    std::remove(path.c_str());

    EXPECT_FALSE(platform::PngFile::Save(image, "/no/such/folder/shot.png", &error));
    // The save before this one succeeded, so the message must come from the failed one.
    EXPECT_FALSE(error.empty());
    // An image without pixels is refused, and the error argument may be left out.
    EXPECT_FALSE(platform::PngFile::Save(engine::Image{}, path));
    EXPECT_FALSE(platform::PngFile::Load("/no/such/folder/shot.png"));
}

TEST(SdlPlatform, HeadlessPresentPullsTheMixerItWasGiven) {
    // The game gives the engine's one mixer; without one the platform has its own.
    engine::AudioMixer given;
    for (const bool giveMixer : {true, false}) {
        SCOPED_TRACE(giveMixer ? "given mixer" : "own mixer");
        platform::SdlOptions options;
        options.headless = true;
        options.windowSize = {64, 64};
        SdlPlatform::StartResult started = SdlPlatform::Create(options, giveMixer ? &given : nullptr);
        ASSERT_TRUE(started.platform) << started.error;
        SdlPlatform& sdl = *started.platform;
        // The addresses must be equal when a mixer was given and differ when none was.
        EXPECT_EQ(&sdl.Mixer() == &given, giveMixer);
        sdl.SetTargetFrameRate(60);
        // Five frames at 60 a second pull 1/12 s: a 0.05 s clip is over, a 1 s clip is not.
        const engine::VoiceId blip = sdl.Mixer().Play(Tone("blip", 0.05));
        const engine::VoiceId song = sdl.Mixer().Play(Tone("song", 1.0));
        // Without a sound card each Present() pulls one frame's worth of sound itself, so no
        // waiting is needed and the result does not depend on the machine's speed.
        for (int frame = 0; frame < 5; ++frame) {
            sdl.Present();
        }
        EXPECT_FALSE(sdl.Mixer().IsPlaying(blip));
        EXPECT_TRUE(sdl.Mixer().IsPlaying(song));
        // The long clip is still playing, and the given mixer lives on after this round.
        sdl.Mixer().StopAll();
    }
}

TEST(SdlPlatform, FitToUsableKeepsTheShapeAndRoomForTheTitleBar) {
    struct Case {
        engine::PixelSize wanted;
        engine::PixelSize usable;
        engine::PixelSize expected;
    };
    // In the second row the height is cut to 630 and the width follows as 540 * 630 / 960 = 354.4,
    // cut to 354. In the third the width may fill all 1000, as the title bar takes only height,
    // and the height becomes 1000 * 1000 / 4000 = 250.
    const std::vector<Case> cases = {
        {{540, 960}, {1920, 1080}, {540, 960}},    // fits: as asked
        {{540, 960}, {1366, 700}, {354, 630}},     // too tall: 630 is nine tenths of 700
        {{4000, 1000}, {1000, 2000}, {1000, 250}}, // too wide
        {{300, 900}, {0, 0}, {300, 900}},          // no usable area known: as asked
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlPlatform::FitToUsable(c.wanted, c.usable), c.expected)
            << c.wanted.width << "x" << c.wanted.height << " on " << c.usable.width << "x" << c.usable.height;
    }
}

TEST(SdlPlatform, WindowLargerThanTheScreenIsShrunkOntoItAndF11SwitchesFullScreen) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::string(driver) != "offscreen") {
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    }
    platform::SdlOptions options;
    options.windowSize = {4000, 6000};
    options.icon = engine::Image(32, 32, engine::Rgba8{200, 40, 40, 255});
    SdlPlatform::StartResult started = SdlPlatform::Create(options);
    ASSERT_TRUE(started.platform) << started.error;
    SdlPlatform& sdl = *started.platform;
    SDL_Rect usable{};
    // The limits are asked of SDL and not written down, as the size of the offscreen screen is the
    // driver's choice.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const engine::PixelSize size = sdl.Renderer().OutputSize();
    EXPECT_LE(size.width, usable.w);
    EXPECT_LE(size.height, usable.h);
    // Sides are whole pixels, so the shape can be kept only nearly. The cast avoids an integer
    // division, which would give 0 for a window taller than wide.
    EXPECT_NEAR(static_cast<double>(size.width) / size.height, 4000.0 / 6000.0, 0.01);

    // The key goes through SDL's queue and PumpEvents(), the way a real one does. A failed
    // assertion inside leaves only this lambda, not the test.
    auto pressF11 = [&sdl] {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F11;
        ASSERT_EQ(SDL_PushEvent(&key), 1);
        engine::PlatformEvents frame;
        sdl.PumpEvents(frame);
    };
    EXPECT_FALSE(sdl.IsFullscreen());
    pressF11();
    EXPECT_TRUE(sdl.IsFullscreen());
    // No key release is sent in between: each key-down event alone switches the mode.
    pressF11();
    EXPECT_FALSE(sdl.IsFullscreen());
}

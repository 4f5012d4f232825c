// The headless back end: scripted pointer and key edges per frame, texture registration and draw
// counts, and the audio record of what played.
#include "platform/headless/HeadlessPlatform.h"
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

using engine::Key;
using engine::PlatformEvents;
using engine::Vector2;
using platform::AudioRecord;
using platform::HeadlessPlatform;

namespace {

// The three pointer flags of one frame, gathered so that a single comparison covers them and a
// failure points to the frame's index.
struct PointerSeen {
    bool pressed;
    bool held;
    bool released;
    constexpr bool operator==(const PointerSeen&) const = default;
};

PointerSeen Seen(const PlatformEvents& frame) {
    return {frame.pointer.pressed, frame.pointer.held, frame.pointer.released};
}

} // namespace

TEST(HeadlessPlatform, PointerEdgesLastOneFrameAndAQuickTapShowsBoth) {
    HeadlessPlatform platform;
    PlatformEvents frame;
    platform.QueueEvents([](PlatformEvents& f) {
        f.PressPointer({10, 20}, engine::PointerButton::Left, true);
    });
    // The number counts the pumps to let pass first: 0 would be the next PumpEvents and 1 is the
    // one after it. Each script therefore lands in the row of the expected table with the same
    // index.
    platform.QueueEventsAfter(1, [](PlatformEvents& f) { f.MovePointer({30, 40}); });
    platform.QueueEventsAfter(2, [](PlatformEvents& f) { f.ReleasePointer({35, 45}); });
    // A press and release within one frame must report both edges, yet held is false because the
    // pointer is up when the frame ends. Code that looks only at held would miss such a tap.
    platform.QueueEventsAfter(3, [](PlatformEvents& f) {
        f.PressPointer({5, 5}, engine::PointerButton::Right, false);
        f.ReleasePointer({6, 6});
    });

    const std::vector<PointerSeen> expected = {{true, true, false},
                                               {false, true, false},
                                               {false, false, true},
                                               {true, false, true},
                                               {false, false, false}};
    // The last position repeats because a frame without events keeps the pointer where it was.
    const std::vector<Vector2> positions = {{10, 20}, {30, 40}, {35, 45}, {6, 6}, {6, 6}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        platform.PumpEvents(frame);
        EXPECT_EQ(Seen(frame), expected[i]);
        EXPECT_EQ(frame.pointer.position, positions[i]);
    }
    // The button and touch flag outlive the release. They come from the latest press, the right
    // button without touch, and not from the first one, which was a left touch.
    EXPECT_EQ(frame.pointer.button, engine::PointerButton::Right);
    EXPECT_FALSE(frame.pointer.fromTouch);
}

TEST(HeadlessPlatform, KeysSeparateFirstPressRepeatHoldAndRelease) {
    HeadlessPlatform platform;
    PlatformEvents frame;
    platform.QueueEvents([](PlatformEvents& f) {
        f.PressKey(Key::Backspace, false);
        f.PressKey(Key::Escape, true); // a repeat with no press before it counts as a press
        f.text += "ab";
    });
    platform.PumpEvents(frame);
    EXPECT_TRUE(frame.WasPressed(Key::Backspace));
    EXPECT_TRUE(frame.WasPressed(Key::Escape));
    EXPECT_EQ(frame.text, "ab");

    // Backspace is still held from the previous frame, so this repeat counts as repeated and not
    // as pressed.
    platform.QueueEvents([](PlatformEvents& f) { f.PressKey(Key::Backspace, true); });
    platform.PumpEvents(frame);
    EXPECT_FALSE(frame.WasPressed(Key::Backspace));
    EXPECT_TRUE(frame.WasRepeated(Key::Backspace));
    EXPECT_TRUE(frame.IsHeld(Key::Backspace));
    // Text belongs to a single frame, so the "ab" typed before must be gone although the same
    // frame object is used again.
    EXPECT_EQ(frame.text, "");

    platform.QueueEvents([](PlatformEvents& f) { f.ReleaseKey(Key::Backspace); });
    platform.PumpEvents(frame);
    EXPECT_TRUE(frame.WasReleased(Key::Backspace));
    EXPECT_FALSE(frame.IsHeld(Key::Backspace));
    // Nothing has released Escape, so it stays held over all three pumps while Backspace comes and
    // goes.
    EXPECT_TRUE(frame.IsHeld(Key::Escape));
}

TEST(NullRenderBackend, SameImageGivesSameTextureAndReleasedTexturesDrawNothing) {
    platform::NullRenderBackend renderer({100, 200});
    const auto image = std::make_shared<engine::Image>(4, 3);
    const auto other = std::make_shared<engine::Image>(2, 2);
    const engine::TextureId first = renderer.RegisterTexture(image);
    // Registering the same shared image again returns the existing id, so callers need not
    // remember what they have registered.
    EXPECT_EQ(renderer.RegisterTexture(image), first);
    const engine::TextureId second = renderer.RegisterTexture(other);
    EXPECT_NE(second, first);
    EXPECT_EQ(renderer.TextureSize(first), (engine::PixelSize{4, 3}));
    // A null image gives NoTexture instead of an id, and that value can still be drawn with, as
    // the untextured call below shows.
    EXPECT_EQ(renderer.RegisterTexture(nullptr), engine::NoTexture);

    const std::vector<engine::Vertex> quad(4);
    // Six indices make 6 / 3 = 2 triangles from four vertices. The call without indices gets its 2
    // triangles from six vertices taken in threes.
    const std::vector<int32_t> indices = {0, 1, 2, 0, 2, 3};
    renderer.BeginFrame({0.5f, 0.0f, 0.0f, 1.0f});
    renderer.DrawTriangles(first, quad, indices);                              // 2 triangles
    renderer.DrawTriangles(engine::NoTexture, std::vector<engine::Vertex>(6)); // 2 more
    renderer.ReleaseTexture(second);
    renderer.DrawTriangles(second, quad, indices); // gone: nothing
    renderer.DrawText({.text = "Score"});
    renderer.EndFrame();

    // Only the first two draws count. The one with the released texture adds neither a batch nor
    // triangles, and the text is listed separately in FrameTexts().
    EXPECT_EQ(renderer.LastFrame().batches, 2);
    EXPECT_EQ(renderer.LastFrame().triangles, 4);
    const auto texts = renderer.FrameTexts();
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end()), (std::vector<std::string>{"Score"}));
    // A released id reports a size of zero, and only the first image is still counted.
    EXPECT_EQ(renderer.TextureSize(second), (engine::PixelSize{}));
    EXPECT_EQ(renderer.TextureCount(), 1u);
    const engine::Image shot = renderer.ReadPixels();
    EXPECT_EQ(shot.width, 100);
    // The pixel shows the clear colour from BeginFrame: 0.5 * 255 = 127.5, which rounds to 128.
    EXPECT_EQ(shot.At(50, 150), (engine::Rgba8{128, 0, 0, 255}));
}

TEST(RecordingAudioDevice, RecordsStartsChangesStopsAndNaturalEndsWithTheirTimes) {
    double now = 0.0;
    // The platform reads its time from this variable, so the test sets the clock by hand. Pull()
    // moves the sound forward by its own argument and doesn't change the clock.
    HeadlessPlatform platform({540, 960}, [&now] { return now; });
    auto blip = std::make_shared<engine::AudioClip>();
    blip->name = "blip";
    // A tenth of the samples in one second gives a clip of 0.1 s.
    blip->samples.assign(engine::AudioClip::SampleRate / 10, 0.1f); // 0.1 s
    auto music = std::make_shared<engine::AudioClip>();
    music->name = "music";
    music->samples.assign(engine::AudioClip::SampleRate, 0.1f);

    engine::AudioMixer& mixer = platform.Mixer();
    const engine::VoiceId song = mixer.Play(music, 0.8f, true);
    now = 0.5;
    mixer.Play(blip, 0.6f);
    mixer.SetMute(song, true);
    now = 0.55;
    // This plays 0.05 s of the blip and leaves 0.05 s, so no end may be recorded yet.
    platform.Audio().Pull(0.05); // half the blip
    now = 0.6;
    // The 0.06 s asked for is more than the 0.05 s left, so the blip ends within this call. Its
    // record carries the clock's 0.6, which is why the time is set before pulling.
    platform.Audio().Pull(0.06); // the rest: it ends on its own
    now = 1.0;
    // The song has played only 0.11 s of its looping second, so its end is recorded as Stopped and
    // not as Finished.
    mixer.Stop(song);

    using Kind = AudioRecord::Kind;
    struct Expected {
        Kind kind;
        double time;
        std::string clip;
        float volume;
        bool mute;
    };
    // Muting shows up as Changed with the volume still at 0.8, so mute is kept apart from the
    // volume. The record of the later stop carries the mute state too.
    const std::vector<Expected> expected = {
        {Kind::Started, 0.0, "music", 0.8f, false}, {Kind::Started, 0.5, "blip", 0.6f, false},
        {Kind::Changed, 0.5, "music", 0.8f, true},  {Kind::Finished, 0.6, "blip", 0.6f, false},
        {Kind::Stopped, 1.0, "music", 0.8f, true},
    };
    const std::vector<AudioRecord> records = platform.Audio().Records();
    // The sizes must match before the loop, as it indexes records by the length of the expected
    // list.
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].kind, expected[i].kind);
        EXPECT_DOUBLE_EQ(records[i].time, expected[i].time);
        EXPECT_EQ(records[i].clipName, expected[i].clip);
        EXPECT_FLOAT_EQ(records[i].volume, expected[i].volume);
        EXPECT_EQ(records[i].mute, expected[i].mute);
    }
    EXPECT_EQ(platform.Audio().StartedClips(), (std::vector<std::string>{"music", "blip"}));
}

TEST(RecordingAudioDevice, KeepsNothingWhileRecordsAreOffAndStillNamesTheVoicesPlayingOn) {
    HeadlessPlatform platform;
    engine::AudioMixer& mixer = platform.Mixer();
    auto blip = std::make_shared<engine::AudioClip>();
    blip->name = "blip";
    blip->samples.assign(engine::AudioClip::SampleRate / 100, 0.1f); // 0.01 s
    auto music = std::make_shared<engine::AudioClip>();
    music->name = "music";
    music->samples.assign(engine::AudioClip::SampleRate, 0.1f);
    EXPECT_TRUE(platform.Audio().KeepsRecords());

    // Recording is switched off before the song starts, so its start leaves no record from which
    // the name could be looked up later.
    platform.Audio().KeepRecords(false);
    const engine::VoiceId song = mixer.Play(music, 0.8f, true);
    // A long run's worth of clips: none of them is kept.
    for (int i = 0; i < 10000; ++i) {
        mixer.Play(blip);
        // Pulling 0.02 s outlasts the 0.01 s blip, so each clip ends before the next begins. The
        // 10000 rounds add up to 200 s, which the one-second song survives only because it loops.
        platform.Audio().Pull(0.02);
    }
    mixer.SetMute(song, true);
    EXPECT_TRUE(platform.Audio().Records().empty());

    platform.Audio().KeepRecords(true);
    mixer.Stop(song);
    const std::vector<AudioRecord> records = platform.Audio().Records();
    // Switching records back on doesn't fill in what was missed; the stop is the only entry. It
    // still has the right name, loop flag and the mute set while recording was off, so the device
    // must follow playing voices even when it keeps no records.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, AudioRecord::Kind::Stopped);
    EXPECT_EQ(records[0].clipName, "music");
    EXPECT_TRUE(records[0].loop);
    EXPECT_TRUE(records[0].mute);
}

TEST(RecordingAudioDevice, RecordsTheMixerThePlatformWasGiven) {
    // The mixer is declared before the platform that points to it, so it is destroyed after the
    // platform.
    engine::AudioMixer engineMixer;
    HeadlessPlatform platform({540, 960}, {}, &engineMixer);
    EXPECT_EQ(&platform.Mixer(), &engineMixer);
    auto blip = std::make_shared<engine::AudioClip>();
    blip->name = "blip";
    blip->samples.assign(engine::AudioClip::SampleRate / 10, 0.1f);
    // The clip is played on the outside mixer directly, without going through the platform, and
    // must be recorded all the same.
    engineMixer.Play(blip);
    platform.Audio().Pull(0.2);
    const std::vector<AudioRecord> records = platform.Audio().Records();
    // Pulling 0.2 s covers the whole 0.1 s clip, so one start and one natural end are expected.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, AudioRecord::Kind::Started);
    EXPECT_EQ(records[1].kind, AudioRecord::Kind::Finished);
    EXPECT_EQ(records[1].clipName, "blip");
    EXPECT_EQ(engineMixer.PlayingCount(), 0u);

    HeadlessPlatform alone;
    // Without a mixer argument the platform has to use a different mixer, so that two platforms
    // don't share voices by accident.
    EXPECT_NE(&alone.Mixer(), &engineMixer);
}

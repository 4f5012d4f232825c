// Audio sources on the engine's mixer in the headless harness: what is recorded, when a clip
// ends, and what plays nothing.
#include "engine/audio/AudioSource.h"
#include "engine/audio/Audio.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::HeadlessEngine;
using engine::SceneObject;
using platform::AudioRecord;
using Kind = platform::AudioRecord::Kind;

namespace {

// Plays clips through AudioSource components on a headless engine and looks at the outcome from
// three sides: the source's own state, the mixer's voice count and the list of audio records. Each
// test or case builds its engine before it creates objects or makes the static Time, Audio and
// Settings calls, which work on the engine that is alive. Sounds run on only as frames are
// stepped, so the tests set something up, step a known number of frames and then compare states
// and times.
AudioClipPtr MakeClip(std::string name, size_t samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(samples, 0.25f);
    return clip;
}

AudioSource* MakeSource(AudioClipPtr clip, std::string name = "Source") {
    AudioSource* source = SceneObject::Create(std::move(name))->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    return source;
}

// Steps until the source stops playing; returns the frames stepped (or -1 after maxFrames).
int64_t FramesUntilSilent(HeadlessEngine& headless, const AudioSource& source, int64_t maxFrames) {
    // Checks after stepping and counts from 1, so the result is the number of frames that passed.
    // A source that was silent from the outset also gives 1, which is why the caller first makes
    // sure that it plays.
    for (int64_t frame = 1; frame <= maxFrames; ++frame) {
        headless.StepFrame();
        if (!source.isPlaying()) {
            return frame;
        }
    }
    return -1;
}

// Plays its source in the first frame, from Start, as game code does.
class PlayOnStart : public engine::Behaviour<PlayOnStart> {
public:
    // Stays at -1 until Start has run.
    double startedAt = -1.0;

protected:
    void Start() override {
        // Needs an AudioSource on the same object, since the result is used without a check. The
        // time is read in the same callback, so it belongs to the frame the sound began in.
        GetComponent<AudioSource>()->Play();
        startedAt = engine::Time::realtimeSinceStartup();
    }
};

} // namespace

TEST(AudioSource, AClipEndsInTheFirstFrameAtOrPastItsLength) {
    struct Case {
        int framesPerSecond;
        size_t samples;
        int64_t frames; // ceil(samples / 44100 x framesPerSecond), worked out by hand
    };
    // Frames are rounded up: at 60 fps, 4411 / 735 is just over 6 and takes 7. At 144 fps a frame
    // is 306.25 samples, and 4410 / 306.25 = 14.4 takes 15. Even a single sample lasts until the
    // next frame.
    const std::vector<Case> cases = {
        {60, 4410, 6},   // 0.1 s: 735 samples a frame, exactly six
        {60, 4411, 7},   // one sample more needs another frame
        {30, 4410, 3},   // 1470 samples a frame
        {144, 4410, 15}, // 14.4 frames
        {60, 1, 1},
    };
    for (const Case& c : cases) {
        // Both ways of starting must give the same count: the frame in which Start calls Play uses
        // up none of the clip.
        for (const bool inFrame : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.framesPerSecond << " fps, " << c.samples << " samples, "
                                            << (inFrame ? "played in a frame" : "played between frames"));
            HeadlessEngine headless(c.framesPerSecond);
            headless.StepFrames(3); // not at time zero
            AudioSource* source = MakeSource(MakeClip("blip", c.samples));
            double started = 0.0;
            if (inFrame) {
                PlayOnStart* player = source->GetSceneObject()->AddComponent<PlayOnStart>();
                headless.StepFrame();
                started = player->startedAt;
            } else {
                source->Play();
                started = engine::Time::realtimeSinceStartup();
            }
            ASSERT_TRUE(source->isPlaying());
            EXPECT_EQ(FramesUntilSilent(headless, *source, 100), c.frames);

            const std::vector<AudioRecord> records = headless.GetAudio().Records();
            // One record for the start and one for the end. Fatal, because the second is read
            // next.
            ASSERT_EQ(records.size(), 2u);
            EXPECT_EQ(records[1].kind, Kind::Finished);
            EXPECT_NEAR(records[1].time - started, static_cast<double>(c.frames) / c.framesPerSecond, 1e-9)
                << "the end is stamped with the frame that sees it";
        }
    }
}

TEST(AudioSource, ClipsFollowRealTimeNotTheGameClock) {
    HeadlessEngine headless;
    headless.StepFrame();
    AudioSource* shortClip = MakeSource(MakeClip("short", AudioClip::SampleRate / 5)); // 0.2 s
    AudioSource* looped = MakeSource(MakeClip("looped", AudioClip::SampleRate / 10));
    looped->SetLoop(true);
    shortClip->Play();
    looped->Play();
    engine::Time::SetTimeScale(0.0f); // the game stands still; the sound card does not
    headless.StepFrameBy(0.5);        // a stall: the game sees 0.1 s, the device played 0.5 s
    EXPECT_FALSE(shortClip->isPlaying());
    EXPECT_TRUE(looped->isPlaying()) << "a looped clip plays until stopped";
    // Three seconds are thirty passes through the 0.1 s clip.
    headless.StepSeconds(3);
    EXPECT_TRUE(looped->isPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
}

TEST(AudioSource, RecordsStartsChangesAndStopsWithClipVolumeMuteAndTime) {
    HeadlessEngine headless;
    headless.StepFrames(6); // 0.1 s
    // Four seconds long, so it cannot finish by itself within the 0.3 s stepped here and the last
    // record has to be a stop.
    AudioSource* source = MakeSource(MakeClip("chime", static_cast<size_t>(AudioClip::SampleRate) * 4));
    // Set before there is a voice to change, so these two calls leave no records of their own and
    // only show in the Started one.
    source->SetVolume(0.6f);
    source->SetMute(true);
    source->Play();
    headless.StepFrames(6);
    // Two calls in one frame give two records with the same time, each holding the state right
    // after its call. Swapping them would change the first of the two to volume 0.3 and still
    // muted.
    source->SetMute(false);
    source->SetVolume(0.3f);
    headless.StepFrames(6);
    source->GetSceneObject()->SetActive(false); // deactivation stops the sound
    EXPECT_FALSE(source->isPlaying());

    struct Expected {
        Kind kind;
        double time;
        float volume;
        bool mute;
    };
    const std::vector<Expected> expected = {
        {Kind::Started, 0.1, 0.6f, true},
        {Kind::Changed, 0.2, 0.6f, false},
        {Kind::Changed, 0.2, 0.3f, false},
        {Kind::Stopped, 0.3, 0.3f, false},
    };
    const std::vector<AudioRecord> records = headless.GetAudio().Records();
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].kind, expected[i].kind);
        EXPECT_EQ(records[i].clipName, "chime");
        EXPECT_NEAR(records[i].time, expected[i].time, 1e-9);
        EXPECT_FLOAT_EQ(records[i].volume, expected[i].volume);
        EXPECT_EQ(records[i].mute, expected[i].mute);
    }
}

TEST(AudioSource, PlaysNothingWithoutClipOrWhileInactiveOrDisabled) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> prepare;
    };
    const std::vector<Case> cases = {
        {"no clip", [](AudioSource& s) { s.SetClip(nullptr); }},
        {"empty clip", [](AudioSource& s) { s.SetClip(MakeClip("empty", 0)); }},
        {"inactive object", [](AudioSource& s) { s.GetSceneObject()->SetActive(false); }},
        {"inactive parent",
         [](AudioSource& s) {
             // The source's own object stays switched on here; only its parent is off, and that
             // alone must keep it silent.
             SceneObject* parent = SceneObject::Create("Parent");
             s.GetSceneObject()->SetParent(parent);
             parent->SetActive(false);
         }},
        {"disabled", [](AudioSource& s) { s.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so the records and the voice count start out empty.
        HeadlessEngine headless;
        AudioSource* source = MakeSource(MakeClip("blip", 1000));
        c.prepare(*source);
        source->Play();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_TRUE(headless.GetAudio().Records().empty());
        EXPECT_EQ(engine::Audio::Mixer().PlayingCount(), 0u);
    }
}

TEST(AudioSource, ReplayingOrChangingTheClipEndsTheOldSoundAndACloneStartsSilent) {
    HeadlessEngine headless;
    AudioSource* source = MakeSource(MakeClip("first", AudioClip::SampleRate));
    source->SetVolume(0.4f);
    source->SetLoop(true);
    source->Play();
    source->Play(); // from the start again: one voice, not two
    EXPECT_EQ(engine::Audio::Mixer().PlayingCount(), 1u);

    AudioSource* copy = engine::Instantiate(*source->GetSceneObject())->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isPlaying()) << "the copy does not own the original's sound";
    copy->Stop();
    EXPECT_TRUE(source->isPlaying()) << "stopping the copy leaves the original playing";
    // Pointer equality: the copy shares the clip's samples with the original and does not
    // duplicate them.
    EXPECT_EQ(copy->clip(), source->clip());
    EXPECT_FLOAT_EQ(copy->volume(), 0.4f);
    EXPECT_TRUE(copy->loop());

    source->SetClip(MakeClip("second", AudioClip::SampleRate));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(engine::Audio::Mixer().PlayingCount(), 0u);
    // Each Play leaves a start, even when it replaces a running sound. Neither making the copy nor
    // setting the second clip starts anything.
    EXPECT_EQ(headless.GetAudio().StartedClips(), (std::vector<std::string>{"first", "first"}));
}

TEST(AudioSource, VolumeIsLimitedToZeroToOne) {
    struct Case {
        float given;
        float kept;
    };
    // NaN is a case of its own because every ordered comparison with it is false, so a simple pair
    // of limit checks could let it through. It has to end up as 0.
    const std::vector<Case> cases = {{-0.5f, 0.0f},  {0.0f, 0.0f},
                                     {0.25f, 0.25f}, {1.0f, 1.0f},
                                     {3.0f, 1.0f},   {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    HeadlessEngine headless;
    AudioSource* source = MakeSource(MakeClip("blip", AudioClip::SampleRate));
    source->Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        source->SetVolume(c.given);
        EXPECT_FLOAT_EQ(source->volume(), c.kept);
        // Reads the newest record and does not count them, so the case for 0 right after -0.5
        // holds whether or not setting an unchanged volume adds a record.
        EXPECT_FLOAT_EQ(headless.GetAudio().Records().back().volume, c.kept) << "the mixer hears the same";
    }
}

TEST(EngineServices, EachEngineHasItsOwnMixerAndAnInMemoryStoreUntilGivenOne) {
    {
        // The inner scope destroys this engine, with its loop still playing and its key still
        // stored, before the second one is built. Neither may carry over.
        HeadlessEngine first;
        AudioSource* looped = MakeSource(MakeClip("music", 100));
        looped->SetLoop(true);
        looped->Play();
        engine::Settings::Store().SetString("key", "first run");
        EXPECT_EQ(engine::Audio::Mixer().PlayingCount(), 1u);
    }
    HeadlessEngine second;
    EXPECT_EQ(engine::Audio::Mixer().PlayingCount(), 0u);
    EXPECT_FALSE(engine::Settings::Store().HasKey("key"));

    auto given = std::make_shared<engine::MemorySettingsStore>();
    given->SetString("key", "given");
    engine::Settings::SetStore(given);
    EXPECT_EQ(engine::Settings::Store().GetString("key"), "given");
    // The very same object and not a copy of its contents, so the caller can go on using its own
    // pointer to the store.
    EXPECT_EQ(engine::Settings::SharedStore(), given);
    engine::Settings::SetStore(nullptr);
    EXPECT_FALSE(engine::Settings::Store().HasKey("key")) << "a null store means a fresh in-memory one";
}

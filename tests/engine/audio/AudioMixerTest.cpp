// The mixer: sums voices, wraps loops, ends stopped and finished voices, soft-clips, and stays
// consistent while one thread mixes and another starts and stops voices.
#include "engine/audio/AudioMixer.h"
#include "support/BrowserBuild.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioMixer;

namespace {

// Feeds the mixer small clips whose samples are known, so that much of the expected output is
// plain arithmetic on sample, voice volume and group volume. Play turns a clip into a voice id for
// later calls, and MixFrames both fetches output and moves the voices on by that many frames, so
// the order of mixing and control calls is part of what is tested. Two tests compare a pair of
// mixers with each other instead, and one mixes on a second thread while the first starts and
// stops voices.
AudioClipPtr MakeClip(std::string name, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    return clip;
}

AudioClipPtr Constant(float value, size_t length) {
    return MakeClip("constant", std::vector<float>(length, value));
}

// The buffer starts at -9, far outside the mixer's range of -1 to 1, so a sample that Mix skipped,
// or added to instead of overwriting, shows up in the comparisons. The product is taken in int32_t
// before the cast and has to fit there.
std::vector<float> MixFrames(AudioMixer& mixer, int32_t frames, int32_t channels) {
    std::vector<float> out(static_cast<size_t>(frames * channels), -9.0f);
    mixer.Mix(out.data(), frames, channels);
    return out;
}

} // namespace

TEST(AudioMixer, SumsVoicesWithTheirVolumesOnEveryChannel) {
    for (const int32_t channels : {1, 2}) {
        SCOPED_TRACE(channels);
        AudioMixer mixer;
        mixer.Play(Constant(0.2f, 16), 1.0f);
        mixer.Play(Constant(0.3f, 16), 0.5f);
        mixer.Play(Constant(0.4f, 16), 1.0f, false, true); // muted: adds nothing
        const std::vector<float> out = MixFrames(mixer, 8, channels);
        for (const float sample : out) {
            // 0.2 x 1.0 + 0.3 x 0.5 = 0.35. If the muted voice counted, the sum would be 0.75.
            EXPECT_NEAR(sample, 0.35f, 1e-6f);
        }
    }
}

TEST(AudioMixer, LoopingVoiceWrapsAndOneShotEndsInSilence) {
    struct Case {
        bool loop;
        std::vector<float> expected;
        bool playingAfter;
    };
    // Seven frames over three samples: the loop wraps twice and ends on its first sample again,
    // while the one-shot leaves the last four frames silent.
    const std::vector<Case> cases = {
        {true, {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}, true},
        {false, {0.1f, 0.2f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        AudioMixer mixer;
        const engine::VoiceId voice = mixer.Play(MakeClip("ramp", {0.1f, 0.2f, 0.3f}), 1.0f, c.loop);
        const std::vector<float> out = MixFrames(mixer, 7, 1);
        // Fatal, because the loop below indexes the expected values by the size of the output.
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i], c.expected[i], 1e-6f) << "frame " << i;
        }
        EXPECT_EQ(mixer.IsPlaying(voice), c.playingAfter);
    }
}

TEST(AudioMixer, OneShotThatEndsExactlyAtTheBufferEndIsOver) {
    AudioMixer mixer;
    const engine::VoiceId voice = mixer.Play(Constant(0.5f, 4));
    // Four samples fill the four frames exactly, so the end has to be noticed in this call and not
    // at the start of the next. Two channels do not use the clip up faster: one sample serves a
    // whole frame.
    MixFrames(mixer, 4, 2);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST(AudioMixer, StoppedVoicesFallSilentAndUnknownIdsAreHarmless) {
    AudioMixer mixer;
    const engine::VoiceId music = mixer.Play(Constant(0.25f, 100), 1.0f, true);
    const engine::VoiceId effect = mixer.Play(Constant(0.5f, 100));
    EXPECT_NE(music, effect);
    EXPECT_EQ(mixer.PlayingCount(), 2u);

    mixer.Stop(effect);
    mixer.Stop(effect);          // a second stop does nothing
    mixer.Stop(engine::NoVoice); // nor does an id never given
    // Changing an ended voice must neither bring it back nor reach another one: the music is still
    // heard at 0.25 below.
    mixer.SetVolume(effect, 1.0f);
    EXPECT_FALSE(mixer.IsPlaying(effect));
    EXPECT_TRUE(mixer.IsPlaying(music));
    for (const float sample : MixFrames(mixer, 4, 2)) {
        EXPECT_NEAR(sample, 0.25f, 1e-6f);
    }

    mixer.StopAll();
    EXPECT_FALSE(mixer.IsPlaying(music));
    for (const float sample : MixFrames(mixer, 4, 2)) {
        EXPECT_EQ(sample, 0.0f);
    }
}

TEST(AudioMixer, NullOrEmptyClipStartsNothing) {
    AudioMixer mixer;
    EXPECT_EQ(mixer.Play(nullptr), engine::NoVoice);
    EXPECT_EQ(mixer.Play(MakeClip("empty", {})), engine::NoVoice);
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST(AudioMixer, MutedVoiceKeepsItsPlaceAndVolumeChangesApplyAtOnce) {
    AudioMixer mixer;
    const engine::VoiceId voice = mixer.Play(MakeClip("ramp", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
    EXPECT_NEAR(MixFrames(mixer, 1, 1)[0], 0.1f, 1e-6f);
    mixer.SetMute(voice, true);
    // These two frames use up 0.2 and 0.3 unheard. With the 0.1 mixed before them, the next sample
    // is 0.4.
    const std::vector<float> muted = MixFrames(mixer, 2, 1);
    EXPECT_EQ(muted, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.SetMute(voice, false);
    mixer.SetVolume(voice, 0.5f);
    const std::vector<float> resumed = MixFrames(mixer, 3, 1);
    EXPECT_NEAR(resumed[0], 0.2f, 1e-6f); // 0.4 at half volume: three samples went by while muted
    EXPECT_NEAR(resumed[1], 0.25f, 1e-6f);
    EXPECT_NEAR(resumed[2], 0.3f, 1e-6f);
}

TEST(AudioMixer, SoftClipIsExactBelowTheKneeAndBoundedAbove) {
    // Up to the knee, and on it, the input comes back unchanged on both sides of zero, so exact
    // equality is the right test.
    for (const float value : {0.0f, 0.3f, -0.5f, AudioMixer::SoftClipKnee, -AudioMixer::SoftClipKnee}) {
        EXPECT_EQ(AudioMixer::SoftClip(value), value);
    }
    float previous = AudioMixer::SoftClip(AudioMixer::SoftClipKnee);
    for (float value = AudioMixer::SoftClipKnee + 0.05f; value < 20.0f; value += 0.05f) {
        const float clipped = AudioMixer::SoftClip(value);
        // The small allowance lets neighbours be equal, which happens where the curve is so flat
        // that both round to the same float.
        EXPECT_GT(clipped, previous - 1e-7f) << value; // never folds back
        EXPECT_LE(clipped, 1.0f) << value;
        EXPECT_EQ(AudioMixer::SoftClip(-value), -clipped);
        previous = clipped;
    }
    // Four loud voices together stay inside full scale instead of wrapping.
    AudioMixer mixer;
    // 4 x 0.9 = 3.6 before clipping, which has to come out above 0.95 but not above 1.
    for (int i = 0; i < 4; ++i) {
        mixer.Play(Constant(0.9f, 8));
    }
    for (const float sample : MixFrames(mixer, 8, 2)) {
        EXPECT_GT(sample, 0.95f);
        EXPECT_LE(sample, 1.0f);
    }
}

TEST(AudioMixer, StaysConsistentWhileAnotherThreadMixes) {
    GLOWTILE_SKIP_WITHOUT_THREADS();
    AudioMixer mixer;
    std::atomic<bool> running{true};
    std::atomic<int64_t> badSamples{0};
    // Nothing between here and the join may leave the function early, such as a fatal assertion:
    // destroying a std::thread that is still joinable ends the process.
    std::thread audio([&] {
        std::vector<float> buffer(size_t{256} * 2);
        while (running.load()) {
            mixer.Mix(buffer.data(), 256, 2);
            for (const float sample : buffer) {
                // Written as a negated range test so that NaN counts as bad too, since both
                // comparisons are false for it.
                if (!(sample >= -1.0f && sample <= 1.0f)) {
                    badSamples.fetch_add(1);
                }
            }
        }
    });
    // An unlooped short clip ends within one 256-frame buffer, while the long one spans sixteen.
    // Voices therefore end by themselves on the audio thread as well as being stopped from this
    // one.
    const AudioClipPtr shortClip = Constant(0.6f, 64);
    const AudioClipPtr longClip = Constant(-0.6f, 4096);
    std::vector<engine::VoiceId> voices;
    for (int i = 0; i < 3000; ++i) {
        voices.push_back(mixer.Play(i % 2 == 0 ? shortClip : longClip, 0.8f, i % 7 == 0));
        // Keeps the ten newest ids. The oldest may have finished on the audio thread already, so
        // Stop also meets ids whose voice is gone.
        if (voices.size() > 10) {
            mixer.Stop(voices.front());
            voices.erase(voices.begin());
        }
        mixer.SetVolume(voices.back(), 0.5f);
        mixer.SetMute(voices.back(), i % 3 == 0);
        (void)mixer.IsPlaying(voices.back());
    }
    // Stopping everything while the other thread is still running puts StopAll under the same
    // contention. The join then has to come before the checks, so that no Mix is in progress while
    // they read the results.
    mixer.StopAll();
    running.store(false);
    audio.join();
    EXPECT_EQ(badSamples.load(), 0);
    EXPECT_EQ(mixer.PlayingCount(), 0u);
    for (const float sample : MixFrames(mixer, 16, 2)) {
        EXPECT_EQ(sample, 0.0f);
    }
    // The clips are shared only by the test again: no voice kept a reference.
    EXPECT_EQ(shortClip.use_count(), 1);
    EXPECT_EQ(longClip.use_count(), 1);
}

TEST(AudioMixer, SixteenBitClipSoundsAsItsFloatFormWithinOneStepAndLoopsAlike) {
    const std::vector<float> wave = {0.5f, -0.25f, 1.0f, -1.0f, 0.0f, 0.123f, -0.987f};
    AudioClip floats;
    floats.samples = wave;
    const AudioClip halved = AudioClip::To16Bit(floats);
    EXPECT_TRUE(halved.samples.empty());
    ASSERT_EQ(halved.SampleCount(), wave.size());
    EXPECT_EQ(halved.Length(), floats.Length());
    // Full scale is 32767 in both directions, so 1.0 and -1.0 map to opposite values and -32768 is
    // not used.
    EXPECT_EQ(halved.samples16[2], 32767);
    EXPECT_EQ(halved.samples16[3], -32767);
    // Out of range is clamped to full scale rather than wrapping round to the other side.
    AudioClip loud;
    loud.samples = {1.5f, -2.0f};
    EXPECT_EQ(AudioClip::To16Bit(loud).samples16, (std::vector<int16_t>{32767, -32767}));
    // A long clip is converted piece by piece, its float pages handed back behind: every sample
    // still comes out as its own rounding, across the pieces' seams.
    AudioClip ramp;
    for (int32_t i = 0; i < 200000; ++i) {
        // The whole numbers run from -32767 to 32767 and start over, a little more than three
        // times in 200000 samples. Each is divided by 32767, and the conversion has to give the
        // same number back.
        ramp.samples.push_back(static_cast<float>(i % 65535 - 32767) / 32767.0f);
    }
    const AudioClip rampHalved = AudioClip::To16Bit(ramp);
    ASSERT_EQ(rampHalved.samples16.size(), ramp.samples.size());
    bool exact = true;
    // Stops at the first mismatch and is checked once afterwards, so a broken conversion gives one
    // failure and not thousands.
    for (size_t i = 0; i < ramp.samples.size() && exact; ++i) {
        exact = rampHalved.samples16[i] == static_cast<int16_t>(i % 65535 - 32767);
    }
    EXPECT_TRUE(exact);
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        AudioMixer reference;
        AudioMixer sixteen;
        (void)reference.Play(std::make_shared<const AudioClip>(floats), 0.5f, loop);
        (void)sixteen.Play(std::make_shared<const AudioClip>(halved), 0.5f, loop);
        // Eleven frames over seven samples: the looping voice goes on into its fourth sample
        // again, and the one-shot is silent for the last four frames.
        const std::vector<float> expected = MixFrames(reference, 11, 2);
        const std::vector<float> got = MixFrames(sixteen, 11, 2);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(got[i], expected[i], AudioClip::Pcm16Scale) << i;
        }
        EXPECT_EQ(sixteen.PlayingCount(), reference.PlayingCount());
    }
}

// A device that only keeps time moves the voices on as mixing would: the next mixed sample
// (a ramp shows the position), whether the voice still plays and the ends reported agree.
TEST(AudioMixer, AdvanceMovesVoicesOnAsMixingWould) {
    // Counts only voices that ran to their end; one that was stopped by a call arrives with
    // finished false and adds nothing.
    struct Ends final : engine::AudioMixerObserver {
        void OnVoiceStarted(engine::VoiceId, const AudioClip&, float, bool, bool) override {}
        void OnVoiceChanged(engine::VoiceId, float, bool) override {}
        void OnVoiceStopped(engine::VoiceId, bool finished) override { ended += finished ? 1 : 0; }
        int ended = 0;
    };
    struct Case {
        size_t length;
        bool loop;
        std::vector<int32_t> steps;
    };
    // The steps stop short of the end, on it and past it, in one go or in several. On ten looping
    // samples, {7, 7, 7} adds up to 21 and {0, 31} to 31, so both land on position 1. The clip
    // without samples starts no voice in either mixer, and the two must agree on that too.
    const std::vector<Case> cases = {
        {10, false, {3}}, {10, false, {10}},   {10, false, {4, 6}}, {10, false, {25}},
        {10, true, {3}},  {10, true, {10}},    {10, true, {10, 1}}, {10, true, {7, 7, 7}},
        {10, true, {20}}, {10, true, {0, 31}}, {1, true, {5}},      {0, false, {1}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(::testing::Message()
                     << one.length << (one.loop ? " loop" : "") << " steps " << one.steps.size());
        std::vector<float> ramp(one.length);
        for (size_t i = 0; i < ramp.size(); ++i) {
            // Starts at 0.01 and not at 0, so the first sample can be told from silence.
            ramp[i] = 0.01f * static_cast<float>(i + 1);
        }
        AudioMixer mixed;
        AudioMixer advanced;
        Ends mixedEnds;
        Ends advancedEnds;
        mixed.SetObserver(&mixedEnds);
        advanced.SetObserver(&advancedEnds);
        const auto a = mixed.Play(MakeClip("ramp", ramp), 1.0f, one.loop);
        const auto b = advanced.Play(MakeClip("ramp", ramp), 1.0f, one.loop);
        for (const int32_t step : one.steps) {
            // A step of zero is not mixed but is still passed to Advance, which must then leave
            // the voice where it is.
            if (step > 0) {
                (void)MixFrames(mixed, step, 2);
            }
            advanced.Advance(step);
        }
        EXPECT_EQ(mixedEnds.ended, advancedEnds.ended);
        EXPECT_EQ(mixed.IsPlaying(a), advanced.IsPlaying(b));
        // Compared exactly, because both mixers should read the same floats from the same
        // position. After {7, 7, 7} that is 0.02, 0.03, 0.04 for the looping clip.
        EXPECT_EQ(MixFrames(mixed, 3, 1), MixFrames(advanced, 3, 1));
        // The observers are declared after the mixers and so are destroyed first. Detaching them
        // here keeps the mixers from holding pointers to dead objects.
        mixed.SetObserver(nullptr);
        advanced.SetObserver(nullptr);
    }
}

TEST(AudioMixer, EachGroupsVolumeScalesItsVoicesAtOnceAndOnlyThem) {
    AudioMixer mixer;
    EXPECT_EQ(mixer.GroupVolume(engine::AudioGroup::Music), 1.0f);
    EXPECT_EQ(mixer.GroupVolume(engine::AudioGroup::Effects), 1.0f);
    mixer.Play(Constant(0.2f, 64), 1.0f, true, false, engine::AudioGroup::Music);
    mixer.Play(Constant(0.1f, 64), 1.0f, true, false, engine::AudioGroup::Effects);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 4, 1)[0], 0.3f);
    struct Case {
        float music;
        float effects;
        float heard;
    };
    // Each result is 0.2 x music + 0.1 x effects, for example 0.25 x 0.2 + 0.5 x 0.1 = 0.1. In the
    // last case 2 is limited to 1 and -1 to 0, which gives 0.2.
    for (const Case c : {Case{0.5f, 1.0f, 0.2f}, Case{0.0f, 1.0f, 0.1f}, Case{1.0f, 0.0f, 0.2f},
                         Case{0.25f, 0.5f, 0.1f}, Case{2.0f, -1.0f, 0.2f}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", effects " << c.effects);
        mixer.SetGroupVolume(engine::AudioGroup::Music, c.music);
        mixer.SetGroupVolume(engine::AudioGroup::Effects, c.effects);
        for (const float sample : MixFrames(mixer, 4, 2)) {
            EXPECT_FLOAT_EQ(sample, c.heard);
        }
    }
    EXPECT_EQ(mixer.GroupVolume(engine::AudioGroup::Music), 1.0f);
    EXPECT_EQ(mixer.GroupVolume(engine::AudioGroup::Effects), 0.0f);
}

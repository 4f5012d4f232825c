// The synthesized sound judged by its content: every clip audible, below full scale and as long
// as its use needs; combo steps rising; the music loop joining itself without a click.
#include "content/sound/SoundLibrary.h"
#include "content/sound/SpokenCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using content::SoundLibrary;

namespace {

const SoundLibrary& Sounds() {
    static const SoundLibrary sounds; // made once: every test hears the same library
    return sounds;
}

float Rms(const std::vector<float>& samples, size_t from, size_t count) {
    double energy = 0.0;
    for (size_t i = from; i < from + count; ++i) {
        energy += static_cast<double>(samples[i]) * samples[i];
    }
    return static_cast<float>(std::sqrt(energy / static_cast<double>(count)));
}

// The fundamental of a clip just after its strike, by autocorrelation over 150 to 2500 Hz: the
// shortest lag that correlates nearly as well as the best one (longer lags repeat the period).
float Fundamental(const engine::AudioClip& clip) {
    const size_t window = 2048;
    const size_t start = 256;
    const int32_t shortest = engine::AudioClip::SampleRate / 2500;
    const int32_t longest = engine::AudioClip::SampleRate / 150;
    std::vector<double> correlation(static_cast<size_t>(longest) + 2, 0.0);
    for (int32_t lag = shortest; lag <= longest + 1; ++lag) {
        for (size_t i = start; i < start + window; ++i) {
            correlation[static_cast<size_t>(lag)] +=
                static_cast<double>(clip.SampleAt(i)) * clip.SampleAt(i + static_cast<size_t>(lag));
        }
    }
    const double best = *std::max_element(correlation.begin(), correlation.end());
    for (int32_t lag = shortest + 1; lag <= longest; ++lag) {
        const auto at = static_cast<size_t>(lag);
        if (correlation[at] >= 0.85 * best && correlation[at] >= correlation[at - 1] &&
            correlation[at] >= correlation[at + 1]) {
            return static_cast<float>(engine::AudioClip::SampleRate) / static_cast<float>(lag);
        }
    }
    return 0.0f;
}

} // namespace

TEST(SoundLibrary, EveryClipIsAudibleBelowFullScaleAndFitsItsUse) {
    struct Use {
        std::string name;
        float shortest; // seconds
        float longest;
    };
    std::vector<Use> uses = {
        {"Move", 0.03f, 0.15f},
        {"Fall", 0.1f, 0.4f},
        {"RainbowCombo", 0.5f, 2.0f},
        {"ButtonClick", 0.02f, 0.12f},
        {"LevelUp", 0.5f, 2.0f},
        {"NewBest", 0.6f, 2.5f},
        // played every 0.1 s while the scores count up, so each tick ends before the next
        {"ScoreTick", 0.01f, 0.099f},
        {"ContinueOffer", 0.3f, 1.5f},
        {"GameOver", 0.8f, 3.0f},
        {"BackgroundMusic", 30.0f, 120.0f},
    };
    for (int32_t steps = 1; steps <= 6; ++steps) {
        uses.push_back({SoundLibrary::ComboStepName(steps), 0.2f, 1.0f}); // 0.8 s between combo steps
    }
    for (int32_t steps = 2; steps <= 6; ++steps) {
        uses.push_back({SoundLibrary::ComboCallName(steps), 0.2f, 1.5f});
    }
    EXPECT_EQ(Sounds().Names().size(), uses.size()) << "a clip without a use, or a use without a clip";
    for (const Use& use : uses) {
        SCOPED_TRACE(use.name);
        ASSERT_NE(Sounds().Get(use.name), nullptr);
        const auto clip =
            std::make_shared<const engine::AudioClip>(engine::AudioClip::ToFloat(*Sounds().Get(use.name)));
        EXPECT_EQ(clip->name, use.name);
        EXPECT_GE(clip->Length(), use.shortest);
        EXPECT_LE(clip->Length(), use.longest);
        float peak = 0.0f;
        for (const float sample : clip->samples) {
            ASSERT_TRUE(std::isfinite(sample));
            peak = std::max(peak, std::fabs(sample));
        }
        EXPECT_LE(peak, 0.9f);
        EXPECT_GE(peak, 0.3f) << "too quiet";
        EXPECT_GT(Rms(clip->samples, 0, clip->samples.size()), 0.03f) << "next to silent";
        // No clip starts or ends on a jump from silence.
        EXPECT_LT(std::fabs(clip->samples.front()), 0.05f);
        EXPECT_LT(std::fabs(clip->samples.back()), 0.05f);
    }
    EXPECT_THROW((void)Sounds().Get("NoSuchClip"), std::out_of_range);
    EXPECT_EQ(Sounds().Find("NoSuchClip"), nullptr);
}

TEST(SoundLibrary, ComboStepsRiseInPitch) {
    const auto& steps = Sounds().ComboSteps();
    ASSERT_EQ(steps.size(), 6u);
    float previous = 0.0f;
    for (size_t step = 0; step < steps.size(); ++step) {
        EXPECT_EQ(steps[step], Sounds().Get(SoundLibrary::ComboStepName(static_cast<int32_t>(step) + 1)));
        const float pitch = Fundamental(*steps[step]);
        EXPECT_GT(pitch, previous * 1.05f) << "step " << step + 1 << " at " << pitch << " Hz";
        previous = pitch;
    }
}

TEST(SoundLibrary, SpokenCallsAreFiveDistinctWords) {
    const auto& calls = Sounds().ComboCalls();
    ASSERT_EQ(calls.size(), 5u);
    std::set<std::string_view> words;
    std::set<size_t> lengths;
    for (int32_t index = 0; index < content::SpokenCalls::Count; ++index) {
        EXPECT_EQ(calls[static_cast<size_t>(index)], Sounds().Get(SoundLibrary::ComboCallName(index + 2)));
        words.insert(content::SpokenCalls::Text(index));
        lengths.insert(calls[static_cast<size_t>(index)]->SampleCount());
    }
    EXPECT_EQ(words.size(), 5u);
    EXPECT_EQ(words.count(""), 0u);
    EXPECT_EQ(lengths.size(), 5u) << "two calls are the same recording";
}

TEST(SoundLibrary, MusicLoopJoinsItsEndToItsStartWithoutAClick) {
    const engine::AudioClipPtr clip = Sounds().Get(SoundLibrary::BackgroundMusic);
    EXPECT_TRUE(clip->samples.empty()) << "the clips are held in 16-bit form";
    const std::vector<float> music = engine::AudioClip::ToFloat(*clip).samples;
    ASSERT_GT(music.size(), 30u * engine::AudioClip::SampleRate);
    // The loop plays on at both ends (no fade to silence hides the seam)...
    const size_t stretch = engine::AudioClip::SampleRate / 20;
    EXPECT_GT(Rms(music, 0, stretch), 0.05f);
    EXPECT_GT(Rms(music, music.size() - stretch, stretch), 0.05f);
    // ...and runs on across the seam as it does between any two neighbouring samples: the step
    // and the change of slope there are tiny. A note cut off at the end (not carried round to the
    // start) jumps by about 0.01 here.
    const float before = music[music.size() - 1] - music[music.size() - 2];
    const float across = music[0] - music[music.size() - 1];
    const float after = music[1] - music[0];
    EXPECT_LT(std::fabs(across), 0.005f);
    EXPECT_LT(std::fabs(across - before), 0.002f);
    EXPECT_LT(std::fabs(after - across), 0.002f);
}

TEST(SoundLibrary, WithTheMusicLaterItHoldsEveryOtherClip) {
    const SoundLibrary effects(SoundLibrary::Music::Later);
    EXPECT_EQ(effects.Find(SoundLibrary::BackgroundMusic), nullptr);
    std::vector<std::string> expected = Sounds().Names();
    std::erase(expected, std::string(SoundLibrary::BackgroundMusic));
    EXPECT_EQ(effects.Names(), expected);
}

// A sound clip: mono PCM samples in -1 .. 1 at a fixed sample rate, with a name for tests and logs.
// A clip holds its samples as floats, or, for long clips such as the music loop, as 16-bit
// integers at half the memory (the same resolution the sound card is usually given).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int SampleRate = 44100;
    // One 16-bit step: full scale is 32767 steps either side of silence.
    static constexpr float Pcm16Scale = 1.0f / 32767.0f;

    std::string name;
    std::vector<float> samples;       // mono, SampleRate samples a second
    std::vector<int16_t> samples16{}; // the 16-bit form; used only while samples is empty

    [[nodiscard]] size_t SampleCount() const { return samples.empty() ? samples16.size() : samples.size(); }
    [[nodiscard]] bool Empty() const { return SampleCount() == 0; }
    // The sample at index (below SampleCount()) in -1 .. 1, whichever form the clip holds.
    [[nodiscard]] float SampleAt(size_t index) const {
        return samples.empty() ? static_cast<float>(samples16[index]) * Pcm16Scale : samples[index];
    }
    [[nodiscard]] float Length() const { return static_cast<float>(SampleCount()) / SampleRate; }

    // The clip in its 16-bit form: each sample clamped to -1 .. 1 and rounded to the nearest
    // step; the float samples are freed.
    [[nodiscard]] static AudioClip To16Bit(AudioClip clip);
    // A copy in float form, whichever form the clip holds (for tools and tests that read samples).
    [[nodiscard]] static AudioClip ToFloat(const AudioClip& clip);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine

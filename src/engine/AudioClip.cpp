// The 16-bit form of a clip.
#include "engine/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Converts clips between float samples and the smaller 16-bit form, which holds its samples in
// samples16 and leaves samples empty.
AudioClip AudioClip::To16Bit(AudioClip clip) {
    constexpr float FullScale = 32767.0f;
    clip.samples16.resize(clip.samples.size());
    std::transform(clip.samples.begin(), clip.samples.end(), clip.samples16.begin(), [](float sample) {
        // Clamping comes first, as louder samples would not fit 16 bits: 1.5 becomes 32767.
        return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * FullScale));
    });
    // Swapping with an empty vector releases the memory, which clear() need not do.
    std::vector<float>().swap(clip.samples);
    return clip;
}

AudioClip AudioClip::ToFloat(const AudioClip& clip) {
    if (!clip.samples.empty()) {
        return clip;
    }
    AudioClip copy{clip.name, std::vector<float>(clip.samples16.size()), {}};
    for (size_t i = 0; i < clip.samples16.size(); ++i) {
        copy.samples[i] = clip.SampleAt(i);
    }
    return copy;
}

} // namespace engine

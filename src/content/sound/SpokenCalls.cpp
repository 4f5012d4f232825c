// The spoken combo calls as clips.
#include "content/sound/SpokenCalls.h"

#include "content/sound/SpokenCallRecordings.h"
#include "content/sound/Synth.h"
#include "content/sound/WavFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace content {

// Turns an embedded recording into a clip ready to play: parse the WAV bytes, trim the silence,
// resample, set the level, fade the ends. Trimming comes before resampling, so the silence is not
// converted for nothing. The fades come last, because the trimmed ends need not lie at zero.
static_assert(SpokenCalls::Count == SpokenCallCount);

namespace {

// Linear interpolation is enough for speech brought up from a lower rate.
std::vector<float> Resample(const std::vector<float>& samples, int32_t fromRate, int32_t toRate) {
    if (fromRate == toRate || samples.empty()) {
        return samples;
    }
    // From 22050 to 44100 Hz, 1000 samples become 2000 and the step is 0.5, so result 3 lies at
    // 1.5, halfway between samples 1 and 2.
    const auto length = static_cast<size_t>(static_cast<double>(samples.size()) * toRate / fromRate);
    std::vector<float> result(length);
    const double step = static_cast<double>(fromRate) / toRate;
    for (size_t i = 0; i < length; ++i) {
        const double position = static_cast<double>(i) * step;
        const auto index = static_cast<size_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        // The last sample has no successor, so its value is held.
        const float next = index + 1 < samples.size() ? samples[index + 1] : samples[index];
        result[i] = samples[index] + (next - samples[index]) * fraction;
    }
    return result;
}

// Cuts the silence before and after the word, keeping a few milliseconds of it.
std::vector<float> Trim(const std::vector<float>& samples, int32_t sampleRate) {
    // The threshold follows the recording's own peak, so quiet recordings are trimmed like loud
    // ones.
    const float threshold = 0.02f * synth::Peak(samples);
    const auto loud = [threshold](float sample) { return std::fabs(sample) > threshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    // base() points one past the last loud sample, which makes it a proper end iterator.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    // In pure silence nothing is loud: first is the end and last the beginning, and the samples go
    // back uncut.
    if (first >= last) {
        return samples;
    }
    const auto margin = static_cast<std::ptrdiff_t>(sampleRate / 100);
    const auto begin = std::max(samples.begin(), first - margin);
    const auto end = std::min(samples.end(), last + margin);
    return std::vector<float>(begin, end);
}

} // namespace

engine::AudioClip SpokenCalls::Make(int32_t index) {
    // An index outside the array throws std::out_of_range, a negative one too, since the cast
    // makes it huge.
    const SpokenCallRecording& recording = SpokenCallRecordings.at(static_cast<size_t>(index));
    const auto file = WavFile::Parse({recording.wav, recording.size});
    if (!file || file->samples.empty()) {
        throw std::runtime_error("the recording of the combo call \"" + std::string(recording.text) +
                                 "\" is not a 16-bit PCM WAV file");
    }
    std::vector<float> samples =
        Resample(Trim(file->samples, file->sampleRate), file->sampleRate, engine::AudioClip::SampleRate);
    synth::Normalize(samples, 0.85f);
    synth::FadeEnds(samples, 0.005f, 0.02f);
    return engine::AudioClip{"ComboCall/" + std::to_string(index + 2), std::move(samples)};
}

std::string_view SpokenCalls::Text(int32_t index) {
    return SpokenCallRecordings.at(static_cast<size_t>(index)).text;
}

} // namespace content

// A sound clip: mono PCM samples in -1 .. 1 at a fixed sample rate, with a name for tests and logs.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int SampleRate = 44100;

    std::string name;
    std::vector<float> samples; // mono, SampleRate samples a second

    [[nodiscard]] float Length() const { return static_cast<float>(samples.size()) / SampleRate; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine

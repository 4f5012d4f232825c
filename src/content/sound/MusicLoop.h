// The background music: a calm loop of chords, bass, a soft beat and a melody, rendered so that
// its end runs straight into its start.
#pragma once

#include "engine/audio/AudioClip.h"

namespace content {

class MusicLoop {
public:
    static constexpr float BeatsPerMinute = 100.0f;
    static constexpr int BeatsPerBar = 4;
    static constexpr int Bars = 16; // 38.4 s at 100 beats a minute

    [[nodiscard]] static engine::AudioClip Make();
};

} // namespace content

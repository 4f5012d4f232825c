// The spoken combo calls as clips: the build's espeak-ng recordings, trimmed, brought to the
// game's sample rate and level.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string_view>

namespace content {

class SpokenCalls {
public:
    static constexpr int32_t Count = 5; // for chains of 2 to 6 combo steps

    // The call for a chain of index + 2 combo steps.
    [[nodiscard]] static engine::AudioClip Make(int32_t index);
    // The word it speaks, for the combo badge.
    [[nodiscard]] static std::string_view Text(int32_t index);
};

} // namespace content

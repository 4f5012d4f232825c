// The spoken combo calls as recorded at build time: WAV files embedded in the program, with the
// words they speak (the words the combo badges show).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace content {

inline constexpr int32_t SpokenCallCount = 5; // chains of 2 to 6 combo steps

struct SpokenCallRecording {
    std::string_view text;
    const unsigned char* wav = nullptr;
    size_t size = 0;
};

// Defined in a source made by the build from the recordings.
extern const std::array<SpokenCallRecording, SpokenCallCount> SpokenCallRecordings;

} // namespace content

// Reads the PCM samples of a WAV file held in memory (16-bit integer samples, any channel count,
// mixed down to mono), as the build's recordings of the spoken calls are stored.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace content {

struct WavFile {
    int32_t sampleRate = 0;
    std::vector<float> samples; // mono, -1 .. 1

    // The file's samples, or nothing when the bytes are not a 16-bit PCM WAV file.
    [[nodiscard]] static std::optional<WavFile> Parse(std::span<const unsigned char> bytes);
};

} // namespace content

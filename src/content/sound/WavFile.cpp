// Reads the PCM samples of a WAV file held in memory.
#include "content/sound/WavFile.h"

#include <algorithm>
#include <string_view>

namespace content {

namespace {

// Walks the chunks of a RIFF file held in memory and returns the first data chunk as mono floats.
// The format chunk must come before the data, since it tells how to read it; other chunks are
// skipped. The small readers put little-endian numbers together byte by byte, so neither alignment
// nor the machine's byte order matters. They check no bounds: Parse makes sure the bytes are there
// first.
uint32_t ReadU32(std::span<const unsigned char> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8u |
           static_cast<uint32_t>(bytes[at + 2]) << 16u | static_cast<uint32_t>(bytes[at + 3]) << 24u;
}

uint16_t ReadU16(std::span<const unsigned char> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8u);
}

bool TagIs(std::span<const unsigned char> bytes, size_t at, std::string_view tag) {
    return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

} // namespace

std::optional<WavFile> WavFile::Parse(std::span<const unsigned char> bytes) {
    // Twelve bytes hold the RIFF tag, a size that is not checked, and the WAVE tag.
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    uint16_t channels = 0;
    uint16_t bitsPerSample = 0;
    uint32_t sampleRate = 0;
    bool formatSeen = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t chunkSize = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // A writer that streamed its output may leave a size larger than what follows.
        const size_t available = std::min<size_t>(chunkSize, bytes.size() - body);
        if (TagIs(bytes, at, "fmt ")) {
            // The fields read below end at byte 16 of the chunk, so a shorter one is refused
            // before any is read.
            if (available < 16 || ReadU16(bytes, body) != 1) {
                return std::nullopt; // not integer PCM
            }
            channels = ReadU16(bytes, body + 2);
            sampleRate = ReadU32(bytes, body + 4);
            bitsPerSample = ReadU16(bytes, body + 14);
            formatSeen = true;
        } else if (TagIs(bytes, at, "data")) {
            if (!formatSeen || bitsPerSample != 16 || channels == 0 || sampleRate == 0) {
                return std::nullopt;
            }
            const size_t frameBytes = static_cast<size_t>(channels) * 2;
            // The division drops an incomplete last frame: 10 bytes of stereo, at 4 bytes a frame,
            // give 2 frames.
            const size_t frames = available / frameBytes;
            WavFile file;
            file.sampleRate = static_cast<int32_t>(sampleRate);
            file.samples.reserve(frames);
            for (size_t frame = 0; frame < frames; ++frame) {
                float sum = 0.0f;
                for (size_t channel = 0; channel < channels; ++channel) {
                    // The cast to a signed type restores negative values: 65535 becomes -1, and
                    // 32768 becomes -32768, which scales to -1.0.
                    const auto value =
                        static_cast<int16_t>(ReadU16(bytes, body + frame * frameBytes + channel * 2));
                    sum += static_cast<float>(value) / 32768.0f;
                }
                // Averaging the channels keeps the mix within -1 .. 1.
                file.samples.push_back(sum / static_cast<float>(channels));
            }
            return file;
        }
        // A chunk of 5 bytes is followed by one padding byte, so the next header starts 6 bytes
        // after body.
        at = body + chunkSize + (chunkSize & 1u); // chunks are padded to even sizes
    }
    return std::nullopt;
}

} // namespace content

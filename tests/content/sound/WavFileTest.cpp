// Reading WAV bytes: 16-bit PCM in any channel count, sizes that overrun the file, and refusals.
#include "content/sound/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using content::WavFile;

namespace {

// A WAV file of 16-bit samples; dataSizeField lets a case lie about the data chunk's size.
std::vector<unsigned char> MakeWav(uint16_t format, uint16_t channels, uint16_t bits,
                                   const std::vector<int16_t>& samples, int64_t dataSizeField = -1) {
    std::vector<unsigned char> bytes;
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<unsigned char>(text[i]));
        }
    };
    auto u32 = [&](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<unsigned char>(v >> shift));
        }
    };
    auto u16 = [&](uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("LIST"); // a chunk the reader must step over
    u32(3);
    tag("abc"); // three bytes of an odd-sized chunk and its padding byte
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(22050);
    u32(22050u * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(bits);
    tag("data");
    u32(dataSizeField < 0 ? dataBytes : static_cast<uint32_t>(dataSizeField));
    for (const int16_t sample : samples) {
        u16(static_cast<uint16_t>(sample));
    }
    return bytes;
}

} // namespace

TEST(WavFile, ReadsPcmSamplesAndMixesChannelsDown) {
    const auto mono = WavFile::Parse(MakeWav(1, 1, 16, {0, 16384, -32768, 32767}));
    ASSERT_TRUE(mono.has_value());
    EXPECT_EQ(mono->sampleRate, 22050);
    EXPECT_EQ(mono->samples, (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));

    const auto stereo = WavFile::Parse(MakeWav(1, 2, 16, {16384, 0, -16384, -16384}));
    ASSERT_TRUE(stereo.has_value());
    EXPECT_EQ(stereo->samples, (std::vector<float>{0.25f, -0.5f}));
}

TEST(WavFile, ReadsWhatIsThereWhenTheDataSizeOverrunsTheFile) {
    // A writer that streamed its output may leave the largest size in the data chunk.
    const auto file = WavFile::Parse(MakeWav(1, 1, 16, {100, 200, 300}, 0x7FFFFFFF));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->samples.size(), 3u);
}

TEST(WavFile, RefusesWhatIsNotSixteenBitPcm) {
    struct Case {
        std::string what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> notRiff = MakeWav(1, 1, 16, {1, 2});
    std::memcpy(notRiff.data(), "RIFX", 4);
    std::vector<unsigned char> noData = MakeWav(1, 1, 16, {});
    noData.resize(noData.size() - 8); // the data chunk's header is cut off
    const std::vector<Case> cases = {
        {"float samples", MakeWav(3, 1, 16, {1, 2})},
        {"8-bit samples", MakeWav(1, 1, 8, {1, 2})},
        {"no channels", MakeWav(1, 0, 16, {1, 2})},
        {"another container", notRiff},
        {"no data chunk", noData},
        {"too short", {'R', 'I', 'F', 'F'}},
    };
    for (const Case& refused : cases) {
        EXPECT_FALSE(WavFile::Parse(refused.bytes).has_value()) << refused.what;
    }
}

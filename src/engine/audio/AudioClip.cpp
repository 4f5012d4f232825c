// The 16-bit and float forms of a clip.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// Gives the memory pages wholly inside [begin, end) back to the system at once; what they held
// reads as zero afterwards, so only memory that is never read again is passed here.
void ReleasePages(const void* begin, const void* end) {
#if defined(__linux__)
    static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
    const uintptr_t to = reinterpret_cast<uintptr_t>(end) / page * page;
    if (to > from) {
        (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
#else
    (void)begin;
    (void)end;
#endif
}

} // namespace

AudioClip AudioClip::To16Bit(AudioClip clip) {
    constexpr float FullScale = 32767.0f;
    // Samples converted between two hand-backs of the float pages already read: the clip never
    // holds both forms whole (the music's would be 10 MB at once instead of 7).
    constexpr size_t Chunk = 64 * 1024;
    const size_t count = clip.samples.size();
    std::vector<int16_t> converted;
    converted.reserve(count); // its pages take memory only as they are written
    for (size_t from = 0; from < count; from += Chunk) {
        const size_t to = std::min(count, from + Chunk);
        for (size_t i = from; i < to; ++i) {
            converted.push_back(
                static_cast<int16_t>(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * FullScale)));
        }
        ReleasePages(clip.samples.data(), clip.samples.data() + to);
    }
    clip.samples16 = std::move(converted);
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

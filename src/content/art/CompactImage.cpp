// Run-length rows: a code per run (its length, and whether it repeats one pixel), then the pixels.
#include "content/art/CompactImage.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace content {

namespace {

// Packs an image into a list of run codes and a list of pixels, and unpacks them on demand. The
// constructor scans each row and sets the high bit of a code for one repeated pixel, or leaves it
// clear for a stretch of literal pixels. Paint walks both lists in that same order, so they must
// stay in step. HeldAsRuns puts the packed form in a shared constant object that the returned
// image's paint callback keeps alive.
class Runs {
public:
    explicit Runs(const engine::Image& image) : _width(image.width), _height(image.height) {
        for (int32_t y = 0; y < image.height; ++y) {
            const engine::Rgba8* row = &image.At(0, y);
            int32_t x = 0;
            // A row A A A B C C becomes the codes Repeat|3, 1, Repeat|2 and the pixels A, B, C.
            while (x < image.width) {
                int32_t end = x + 1;
                while (end < image.width && end - x < MaxRun && row[end] == row[x]) {
                    ++end;
                }
                if (end - x >= 2) {
                    _codes.push_back(static_cast<uint16_t>(Repeat | (end - x)));
                    _pixels.push_back(row[x]);
                    x = end;
                    continue;
                }
                // As they are, up to where two alike start.
                while (end < image.width && end - x < MaxRun &&
                       !(end + 1 < image.width && row[end] == row[end + 1])) {
                    ++end;
                }
                _codes.push_back(static_cast<uint16_t>(end - x));
                _pixels.insert(_pixels.end(), row + x, row + end);
                x = end;
            }
        }
        _codes.shrink_to_fit();
        _pixels.shrink_to_fit();
    }

    [[nodiscard]] bool Paint(std::span<engine::Rgba8> target) const {
        // The codes say nothing of the target's size, so a wrong one is refused before a pixel is
        // written.
        if (target.size() != static_cast<size_t>(_width) * static_cast<size_t>(_height)) {
            return false;
        }
        // Runs never cross a row, so the whole image decodes as one stream.
        auto out = target.begin();
        auto pixel = _pixels.begin();
        for (const uint16_t code : _codes) {
            const int32_t length = code & MaxRun;
            if ((code & Repeat) != 0) {
                out = std::fill_n(out, length, *pixel++);
            } else {
                out = std::copy_n(pixel, length, out);
                pixel += length;
            }
        }
        return true;
    }

private:
    static constexpr uint16_t Repeat = 0x8000;
    static constexpr int32_t MaxRun = 0x7FFF;
    int32_t _width;
    int32_t _height;
    std::vector<uint16_t> _codes;
    std::vector<engine::Rgba8> _pixels;
};

} // namespace

engine::Image HeldAsRuns(const engine::Image& image) {
    engine::Image held;
    held.width = image.width;
    held.height = image.height;
    // An empty image keeps its size but gets no paint callback.
    if (image.width <= 0 || image.height <= 0) {
        return held;
    }
    auto runs = std::make_shared<const Runs>(image);
    held.paint = [runs](std::span<engine::Rgba8> target) { return runs->Paint(target); };
    return held;
}

} // namespace content

// An RGBA image of 8-bit channels, row by row from the top: what procedural art makes and
// what textures and screenshots are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Rgba8> pixels; // width * height, top row first
    // Set on an image kept without pixels of its own (pixels empty): makes them, width * height.
    // Large images that are only ever uploaded (the atlas pages) are kept so, and the back end's
    // texture is then their one copy in memory: it asks again only when the device loses it.
    std::function<std::vector<Rgba8>()> remake{};
    // Set, instead of or beside remake, on an image kept without pixels of its own: writes all its
    // width * height pixels into `target`, top row first, and says whether it could. A back end
    // may hand it the memory its texture keeps, so the pixels are never held twice.
    std::function<bool(std::span<Rgba8> target)> paint{};

    Image() = default;
    Image(int32_t w, int32_t h, Rgba8 fill = {})
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

    [[nodiscard]] Rgba8& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    [[nodiscard]] const Rgba8& At(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * width + x];
    }

    // Holds width * height pixels of its own, or can make them.
    [[nodiscard]] bool HasPixels() const {
        return width > 0 && height > 0 &&
               (pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) ||
                (pixels.empty() && (remake || paint)));
    }
    // A copy with pixels of its own, remade if it keeps none (for tests and tools that read them).
    [[nodiscard]] Image WithPixels() const {
        Image copy;
        copy.width = width;
        copy.height = height;
        if (!pixels.empty() || (!remake && !paint)) {
            copy.pixels = pixels;
        } else if (paint) {
            copy.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
            if (!paint(copy.pixels)) {
                copy.pixels.clear();
            }
        } else {
            copy.pixels = remake();
        }
        return copy;
    }
};

} // namespace engine

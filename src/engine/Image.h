// An RGBA image of 8-bit channels, row by row from the top: what procedural art makes and
// what textures and screenshots are made of.
#pragma once

#include <cstddef>
#include <cstdint>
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

    Image() = default;
    Image(int32_t w, int32_t h, Rgba8 fill = {})
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

    [[nodiscard]] Rgba8& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    [[nodiscard]] const Rgba8& At(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * width + x];
    }
};

} // namespace engine

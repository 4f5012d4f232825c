// Small drawing tools for the procedural art: float colours, blending, and signed distances of
// simple shapes (negative inside), from which every image is shaded pixel by pixel.
#pragma once

#include "engine/base/Vector.h"
#include "engine/render/Image.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace content::paint {

// A colour with straight (not premultiplied) alpha, every channel 0 .. 1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

[[nodiscard]] inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }
[[nodiscard]] inline float Clamp01(float value) { return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }
[[nodiscard]] inline float Smoothstep(float edge0, float edge1, float value) {
    const float t = Clamp01((value - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}
[[nodiscard]] inline float Lerp(float from, float to, float t) { return from + (to - from) * t; }

[[nodiscard]] inline Rgba FromColor(engine::Color color) { return {color.r, color.g, color.b, color.a}; }
[[nodiscard]] inline Rgba WithAlpha(Rgba color, float alpha) { return {color.r, color.g, color.b, alpha}; }
[[nodiscard]] inline Rgba Mix(Rgba from, Rgba to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}
// Multiplies red, green and blue by factor (above 1 lightens), keeping alpha.
[[nodiscard]] inline Rgba Shade(Rgba color, float factor) {
    return {Clamp01(color.r * factor), Clamp01(color.g * factor), Clamp01(color.b * factor), color.a};
}
// Hue in degrees (0 .. 360), saturation and value 0 .. 1.
[[nodiscard]] Rgba Hsv(float hueDegrees, float saturation, float value, float alpha = 1.0f);
// Hue in degrees and saturation (HSV) of a colour; hue 0 for greys.
[[nodiscard]] float HueOf(Rgba color);
[[nodiscard]] float SaturationOf(Rgba color);
// Source-over blend of two straight-alpha colours.
[[nodiscard]] inline Rgba Over(Rgba top, Rgba bottom) {
    const float bottomWeight = bottom.a * (1.0f - top.a);
    const float alpha = top.a + bottomWeight;
    if (alpha <= 0.0f) {
        return {};
    }
    const float scale = 1.0f / alpha;
    return {(top.r * top.a + bottom.r * bottomWeight) * scale,
            (top.g * top.a + bottom.g * bottomWeight) * scale,
            (top.b * top.a + bottom.b * bottomWeight) * scale, alpha};
}

[[nodiscard]] inline engine::Rgba8 ToRgba8(Rgba color) {
    auto channel = [](float value) { return static_cast<uint8_t>(Clamp01(value) * 255.0f + 0.5f); };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}
[[nodiscard]] inline Rgba FromRgba8(engine::Rgba8 pixel) {
    constexpr float Scale = 1.0f / 255.0f;
    return {pixel.r * Scale, pixel.g * Scale, pixel.b * Scale, pixel.a * Scale};
}
void BlendPixel(engine::Image& image, int32_t x, int32_t y, Rgba color);

// Share of a pixel covered by a shape whose signed distance at the pixel's centre is given in
// pixels: a one-pixel-wide smooth edge.
[[nodiscard]] inline float Coverage(float distancePixels) { return Clamp01(0.5f - distancePixels); }

// Signed distances, negative inside.
[[nodiscard]] inline float BoxDistance(engine::Vector2 point, engine::Vector2 center,
                                       engine::Vector2 halfSize, float cornerRadius) {
    const float qx = std::fabs(point.x - center.x) - halfSize.x + cornerRadius;
    const float qy = std::fabs(point.y - center.y) - halfSize.y + cornerRadius;
    const float ox = qx > 0.0f ? qx : 0.0f;
    const float oy = qy > 0.0f ? qy : 0.0f;
    const float inside = qx > qy ? qx : qy;
    return std::sqrt(ox * ox + oy * oy) + (inside < 0.0f ? inside : 0.0f) - cornerRadius;
}
[[nodiscard]] inline float CircleDistance(engine::Vector2 point, engine::Vector2 center, float radius) {
    return Length(point.x - center.x, point.y - center.y) - radius;
}
[[nodiscard]] float PolygonDistance(engine::Vector2 point, std::span<const engine::Vector2> corners);
// Unsigned distance to a line segment, and its square (cheaper when only the nearest matters).
[[nodiscard]] inline float SegmentDistanceSquared(engine::Vector2 point, engine::Vector2 from,
                                                  engine::Vector2 to) {
    const float ax = to.x - from.x;
    const float ay = to.y - from.y;
    const float px = point.x - from.x;
    const float py = point.y - from.y;
    const float lengthSquared = ax * ax + ay * ay;
    const float t = lengthSquared > 0.0f ? Clamp01((px * ax + py * ay) / lengthSquared) : 0.0f;
    const float dx = px - ax * t;
    const float dy = py - ay * t;
    return dx * dx + dy * dy;
}
[[nodiscard]] inline float SegmentDistance(engine::Vector2 point, engine::Vector2 from, engine::Vector2 to) {
    return std::sqrt(SegmentDistanceSquared(point, from, to));
}

// The corners of a star of the given number of points, outer and inner radius, the first point
// straight up (y up), for PolygonDistance.
[[nodiscard]] std::vector<engine::Vector2> StarCorners(engine::Vector2 center, int32_t points,
                                                       float outerRadius, float innerRadius);

// An image of the given size whose every pixel is shade(point): the pixel's centre in pixels,
// x from the left and y up from the bottom, as a straight-alpha colour.
template <typename Shader>
[[nodiscard]] engine::Image Draw(int32_t width, int32_t height, Shader shade) {
    engine::Image image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            image.At(x, y) = ToRgba8(shade(engine::Vector2{x + 0.5f, height - y - 0.5f}));
        }
    }
    return image;
}

// A small deterministic hash: the same seed always gives the same value in 0 .. 1.
[[nodiscard]] float Hash01(uint32_t seed);

} // namespace content::paint

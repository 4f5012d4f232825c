// Small drawing tools for the procedural art: colours, blending, signed distances.
#include "content/art/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::paint {

Rgba Hsv(float hueDegrees, float saturation, float value, float alpha) {
    float hue = std::fmod(hueDegrees, 360.0f);
    if (hue < 0.0f) {
        hue += 360.0f;
    }
    const float chroma = value * saturation;
    const float sector = hue / 60.0f;
    const float second = chroma * (1.0f - std::fabs(std::fmod(sector, 2.0f) - 1.0f));
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    switch (static_cast<int>(sector)) {
    case 0:
        r = chroma, g = second;
        break;
    case 1:
        r = second, g = chroma;
        break;
    case 2:
        g = chroma, b = second;
        break;
    case 3:
        g = second, b = chroma;
        break;
    case 4:
        r = second, b = chroma;
        break;
    default:
        r = chroma, b = second;
        break;
    }
    const float lift = value - chroma;
    return {r + lift, g + lift, b + lift, alpha};
}

float HueOf(Rgba color) {
    const float high = std::max({color.r, color.g, color.b});
    const float low = std::min({color.r, color.g, color.b});
    const float chroma = high - low;
    if (chroma <= 0.0f) {
        return 0.0f;
    }
    float hue = 0.0f;
    if (high == color.r) {
        hue = std::fmod((color.g - color.b) / chroma, 6.0f);
    } else if (high == color.g) {
        hue = (color.b - color.r) / chroma + 2.0f;
    } else {
        hue = (color.r - color.g) / chroma + 4.0f;
    }
    hue *= 60.0f;
    return hue < 0.0f ? hue + 360.0f : hue;
}

float SaturationOf(Rgba color) {
    const float high = std::max({color.r, color.g, color.b});
    const float low = std::min({color.r, color.g, color.b});
    return high <= 0.0f ? 0.0f : (high - low) / high;
}

void BlendPixel(engine::Image& image, int32_t x, int32_t y, Rgba color) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || color.a <= 0.0f) {
        return;
    }
    engine::Rgba8& pixel = image.At(x, y);
    pixel = ToRgba8(Over(color, FromRgba8(pixel)));
}

float PolygonDistance(engine::Vector2 point, std::span<const engine::Vector2> corners) {
    // Distance to the nearest edge, negative when an odd number of edges lie to the right.
    float nearest = 1e18f;
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const engine::Vector2 a = corners[i];
        const engine::Vector2 b = corners[j];
        nearest = std::min(nearest, SegmentDistanceSquared(point, a, b));
        if ((a.y > point.y) != (b.y > point.y) &&
            point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    nearest = std::sqrt(nearest);
    return inside ? -nearest : nearest;
}

std::vector<engine::Vector2> StarCorners(engine::Vector2 center, int32_t points, float outerRadius,
                                         float innerRadius) {
    std::vector<engine::Vector2> corners;
    corners.reserve(static_cast<size_t>(points) * 2);
    for (int32_t i = 0; i < points * 2; ++i) {
        const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / points);
        const float radius = i % 2 == 0 ? outerRadius : innerRadius;
        corners.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
    }
    return corners;
}

float Hash01(uint32_t seed) {
    uint32_t value = seed * 747796405u + 2891336453u;
    value = ((value >> ((value >> 28u) + 4u)) ^ value) * 277803737u;
    value = (value >> 22u) ^ value;
    return static_cast<float>(value & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

} // namespace content::paint

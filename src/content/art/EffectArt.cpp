// The art of the board's effects.
#include "content/art/EffectArt.h"

#include "content/art/BlockPalette.h"
#include "content/art/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

using engine::Vector2;
using paint::Rgba;

// Draws small effect pictures by working out a colour for each pixel from its distance to a shape.
// The methods hand paint::Draw a shader that gets the pixel's centre with y pointing up. Signed
// distances are negative inside a shape; paint::Coverage turns them into soft edges, and
// exponentials of them make the glows. Nothing is shared between calls, so each picture depends on
// its arguments alone.
engine::Image EffectArt::MakeSpark(int32_t colorIndex, int32_t size) {
    const float half = size * 0.5f;
    const bool rainbow = colorIndex == RainbowColorIndex;
    const Rgba tone = BlockTone(colorIndex);
    return paint::Draw(size, size, [&](Vector2 point) {
        const Vector2 local{(point.x - half) / half, (point.y - half) / half};
        const float radius = paint::Length(local.x, local.y);
        const float fade = paint::Clamp01(1.0f - radius);
        // Each term is 1 on one axis and falls to about a third at 1/14 of the half size, which
        // leaves light along both axes: the four flares. At the centre they sum to 2, so the halo
        // reaches 2.0 there and is clamped when used.
        const float flare = std::exp(-std::fabs(local.x) * 14.0f) + std::exp(-std::fabs(local.y) * 14.0f);
        const float halo = std::pow(fade, 1.6f) * (0.8f + 0.6f * flare);
        const float core = std::exp(-radius * radius / 0.05f);
        Rgba color = tone;
        if (rainbow) {
            // Maps the angle from -pi .. pi to 0 .. 1, so the gradient's ends meet on the left
            // side.
            const float angle = std::atan2(local.y, local.x) / (2.0f * std::numbers::pi_v<float>)+0.5f;
            color = RainbowTone(angle);
        }
        return paint::Over(Rgba{1, 1, 1, paint::Clamp01(core)},
                           paint::WithAlpha(color, paint::Clamp01(halo)));
    });
}

engine::Image EffectArt::MakeShard(int32_t colorIndex, int32_t size) {
    const float half = size * 0.5f;
    const bool rainbow = colorIndex == RainbowColorIndex;
    const Rgba tone = BlockTone(colorIndex);
    return paint::Draw(size, size, [&](Vector2 point) {
        // The box stops 2 pixels short of the image's edge to leave room for the glow.
        const float distance =
            paint::BoxDistance(point, {half, half}, {half - 2.0f, half - 2.0f}, size * 0.18f);
        const float cover = paint::Coverage(distance);
        Rgba body = rainbow ? RainbowTone(point.x / size * 0.6f + (1.0f - point.y / size) * 0.4f) : tone;
        body = paint::Shade(body, 0.85f + 0.3f * point.y / size);
        // Rises from 0 at a depth of 0.18 of the size to 1 at the outline. With size 50 the bevel
        // is 9 pixels deep; at 4.5 pixels edge is 0.5, and squaring it leaves a white mix of only
        // 0.125.
        const float edge = paint::Clamp01(1.0f + distance / (size * 0.18f));
        // The diagonal from lower left to upper right parts the lit upper left half from the dark
        // lower right one.
        const float lit = (point.y - half) - (point.x - half) > 0.0f ? 1.0f : -1.0f;
        body = lit > 0.0f ? paint::Mix(body, {1, 1, 1, 1}, 0.5f * edge * edge)
                          : paint::Mix(body, {0, 0, 0, 1}, 0.35f * edge * edge);
        const float glow = distance > 0.0f ? 0.5f * std::exp(-distance / 1.5f) : 0.0f;
        return paint::Over(paint::WithAlpha(body, cover),
                           paint::WithAlpha(paint::Mix(tone, {1, 1, 1, 1}, 0.3f), glow));
    });
}

engine::Image EffectArt::MakeRing(int32_t size) {
    const float half = size * 0.5f;
    return paint::Draw(size, size, [&](Vector2 point) {
        const float radius = paint::Length(point.x - half, point.y - half);
        const float band = std::fabs(radius - half * 0.78f);
        const float alpha = std::exp(-band * band / (half * half * 0.006f)) +
                            0.25f * paint::Clamp01(1.0f - band / (half * 0.2f));
        // The second factor reaches 0 at the image's inscribed circle, so the ring's soft tail is
        // never cut off square at the border.
        return Rgba{1, 1, 1, paint::Clamp01(alpha) * paint::Clamp01((half - radius) / 1.5f)};
    });
}

engine::Image EffectArt::MakeHintSquare(int32_t cellPixels) {
    const float half = cellPixels * 0.5f;
    const float inset = cellPixels * 0.06f;
    return paint::Draw(cellPixels, cellPixels, [&](Vector2 point) {
        const float distance =
            paint::BoxDistance(point, {half, half}, {half - inset, half - inset}, cellPixels * 0.14f);
        const float inside = paint::Coverage(distance);
        // A band centred 1.5 pixels inside the outline and 1.2 wide to each side, so it covers
        // depths from 0.3 to 2.7 pixels.
        const float border = paint::Coverage(std::fabs(distance + 1.5f) - 1.2f);
        // The exponential brightens the fill towards the outline. It would keep growing outside,
        // where the inside factor removes it.
        const float fill =
            0.16f + 0.14f * (point.y / cellPixels) + 0.2f * std::exp(distance / (cellPixels * 0.12f));
        const float glow = distance > 0.0f ? 0.35f * std::exp(-distance / 2.0f) : 0.0f;
        // The strongest layer wins instead of the sum, so border and fill do not add up where they
        // overlap.
        return Rgba{0.85f, 0.95f, 1.0f, std::max({inside * fill, 0.85f * border, glow})};
    });
}

engine::Image EffectArt::MakeHintArrowBackground(int32_t size) {
    const float half = size * 0.5f;
    return paint::Draw(size, size, [&](Vector2 point) {
        const float distance = paint::CircleDistance(point, {half, half}, half - 3.0f);
        const float inside = paint::Coverage(distance);
        const float rim = paint::Coverage(std::fabs(distance + 2.0f) - 1.5f);
        const float glow = distance > 0.0f ? 0.5f * std::exp(-distance / 1.5f) : 0.0f;
        const float shade = 0.8f + 0.2f * point.y / size;
        return Rgba{shade, shade, shade, std::max({inside * 0.85f, rim, glow})};
    });
}

engine::Image EffectArt::MakeHintArrow(int32_t size) {
    const float s = static_cast<float>(size);
    // A chevron arrow: a shaft and a head, pointing to +x.
    const Vector2 corners[] = {
        {0.18f * s, 0.42f * s}, {0.5f * s, 0.42f * s}, {0.5f * s, 0.26f * s},  {0.84f * s, 0.5f * s},
        {0.5f * s, 0.74f * s},  {0.5f * s, 0.58f * s}, {0.18f * s, 0.58f * s},
    };
    return paint::Draw(size, size, [&](Vector2 point) {
        const float distance = paint::PolygonDistance(point, corners);
        // The white body is pulled in by 2% of the size and the dark shape pushed out by 3%, which
        // leaves a border of 5%: 3.2 pixels at size 64.
        const float body = paint::Coverage(distance + s * 0.02f);
        const float outline = paint::Coverage(distance - s * 0.03f);
        const Rgba dark{0.05f, 0.05f, 0.1f, outline};
        return paint::Over(Rgba{1, 1, 1, body}, dark);
    });
}

engine::Image EffectArt::MakeWarningLayer(int32_t columns, int32_t rows, int32_t cellPixels) {
    const int32_t width = columns * cellPixels;
    const int32_t height = rows * cellPixels;
    return paint::Draw(width, height, [&](Vector2 point) {
        // The distance to the nearest edge in cells, so the glow keeps its proportions at any cell
        // size. One cell in, the rim is down to about 0.06.
        const float edge = std::min({point.x, width - point.x, point.y, height - point.y}) / cellPixels;
        const float rim = std::exp(-edge / 0.35f);
        // The top four rows, where the stack must not reach, glow and carry faint warning stripes.
        const float fromTop = (height - point.y) / cellPixels;
        // Runs from 1 at the upper edge to 0 four cells below it. Two cells down it is 0.5, which
        // the square below turns into 0.25, for an alpha of about 0.09 to 0.12 away from the
        // sides.
        const float top = paint::Clamp01(1.0f - fromTop / 4.0f);
        // Adding x and y makes the stripes diagonal, and they repeat once per cell along either
        // axis.
        const float stripes =
            0.5f + 0.5f * std::sin((point.x + point.y) / cellPixels * std::numbers::pi_v<float> * 2.0f);
        const float alpha = paint::Clamp01(
            0.75f * rim + top * top * (0.35f + 0.12f * paint::Smoothstep(0.4f, 0.6f, stripes)));
        return Rgba{1.0f, 0.12f + 0.1f * rim, 0.1f, alpha};
    });
}

} // namespace content

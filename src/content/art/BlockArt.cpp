// The looks of a block drawn from its cells.
#include "content/art/BlockArt.h"

#include "content/art/BlockPalette.h"
#include "content/art/Paint.h"
#include "content/art/ShapeField.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {

using engine::Vector2;
using paint::Rgba;

namespace {

// Of unit length and in the y-up space of cells, so a positive dot product with an outline normal
// means that edge is lit.
constexpr Vector2 LightDirection{-0.7071f, 0.7071f}; // from the upper left
// Being a share of a cell, it grows with the image: at 64 pixels per cell the bevel is about 9
// pixels wide.
constexpr float BevelWidth = 0.14f;                  // in cells

// Calls shade(point in cells, y up) for every pixel centre in the shape's cells and writes the
// colour it returns; pixels outside the cells stay clear.
template <typename Shader>
engine::Image Render(const ShapeField& field, int32_t cellPixels, Shader shade) {
    engine::Image image(field.Columns() * cellPixels, field.Rows() * cellPixels);
    const float scale = 1.0f / static_cast<float>(cellPixels);
    for (int32_t py = 0; py < image.height; ++py) {
        for (int32_t px = 0; px < image.width; ++px) {
            // Image rows run downward while cells count upward, so y is flipped. With 2 rows of 64
            // pixels, row 0 lies at y 1.992 and row 127 at 0.008. Sampling at pixel centres keeps
            // every point strictly inside the bounding box, which MakeElectric's cell lookup
            // relies on.
            const Vector2 point{(px + 0.5f) * scale, field.Rows() - (py + 0.5f) * scale};
            if (field.InCells(point)) {
                image.At(px, py) = paint::ToRgba8(shade(point));
            }
        }
    }
    return image;
}

// Signed distance of a colour's mark around a cell's centre, in cells.
float MarkDistance(CellMark mark, Vector2 local, const std::vector<Vector2>& star) {
    // Only the diamond uses these: it is symmetric about both axes, so one quadrant's edge serves
    // for all four.
    const float ax = std::fabs(local.x);
    const float ay = std::fabs(local.y);
    switch (mark) {
    case CellMark::Dot:
        return paint::CircleDistance(local, {}, 0.12f);
    case CellMark::Ring:
        // Taking the absolute distance from a circle and subtracting a half-width leaves a band,
        // here from radius 0.093 to 0.177.
        return std::fabs(paint::CircleDistance(local, {}, 0.135f)) - 0.042f;
    case CellMark::Diamond:
        // The edge is the line ax + ay = 0.17; the factor 0.7071 turns that sum into a
        // perpendicular distance, so the edge softens as evenly as those of the other marks.
        return (ax + ay - 0.17f) * 0.7071f;
    case CellMark::Bars:
        // The smaller of two distances is the distance to both shapes joined.
        return std::min(paint::BoxDistance(local, {-0.075f, 0.0f}, {0.032f, 0.15f}, 0.02f),
                        paint::BoxDistance(local, {0.075f, 0.0f}, {0.032f, 0.15f}, 0.02f));
    case CellMark::Cross: {
        // Measures along the diagonals, so that two upright boxes come out as an X: the point
        // (0.1, 0.1) becomes (0.141, 0), on the middle line of one arm.
        const Vector2 turned{(local.x + local.y) * 0.7071f, (local.x - local.y) * 0.7071f};
        return std::min(paint::BoxDistance(turned, {}, {0.17f, 0.04f}, 0.02f),
                        paint::BoxDistance(turned, {}, {0.04f, 0.17f}, 0.02f));
    }
    case CellMark::Star:
        return paint::PolygonDistance(local, star);
    }
    // A value outside the enumerators counts as a whole cell away from any mark, so nothing is
    // drawn for it.
    return 1.0f;
}

// Light and dark edges: the side of the outline that faces the light is lit, the other shaded.
Rgba Bevel(Rgba body, const ShapeField& field, Vector2 point, float depth, float strength) {
    if (depth >= BevelWidth) {
        return body;
    }
    const Vector2 normal = field.OutwardNormal(point);
    const float facing = normal.x * LightDirection.x + normal.y * LightDirection.y;
    // Full at the outline and beyond it, fading to nothing at BevelWidth. Halfway, at depth 0.07,
    // edge is 0.5, so amount is a quarter of strength.
    const float edge = 1.0f - paint::Clamp01(depth / BevelWidth);
    const float amount = edge * edge * strength;
    // White and black carry the body's own alpha, so mixing changes only the colour.
    return facing > 0.0f ? paint::Mix(body, {1, 1, 1, body.a}, facing * amount * 0.75f)
                         : paint::Mix(body, {0, 0, 0, body.a}, -facing * amount * 0.55f);
}

} // namespace

namespace {

// What every colour of one shape shares, worked out once per pixel: the distance from the
// outline, how much the outline there faces the light, the nearness of a seam between cells.
struct PixelGeometry {
    // When false, the other members keep their zeros and ShadeBlock leaves the pixel clear.
    bool inCells = false;
    // In cells: positive inside the outline, negative in the margin between the outline and the
    // cells' edge.
    float depth = 0.0f;
    float facing = 0.0f;
    // 1 on a seam, falling to 0 at 1.4 pixels from it.
    float seam = 0.0f;
};

// Row by row from the top, in the pixel order of the finished image. ShadeBlock indexes it the
// same way, so both must be given the same field and cellPixels.
std::vector<PixelGeometry> ShapeGeometry(const ShapeField& field, int32_t cellPixels) {
    const int32_t width = field.Columns() * cellPixels;
    const int32_t height = field.Rows() * cellPixels;
    const float pixel = 1.0f / static_cast<float>(cellPixels);
    std::vector<PixelGeometry> geometry(static_cast<size_t>(width) * height);
    for (int32_t py = 0; py < height; ++py) {
        for (int32_t px = 0; px < width; ++px) {
            const Vector2 point{(px + 0.5f) * pixel, field.Rows() - (py + 0.5f) * pixel};
            PixelGeometry& here = geometry[static_cast<size_t>(py) * width + px];
            here.inCells = field.InCells(point);
            if (!here.inCells) {
                continue;
            }
            here.depth = field.Depth(point);
            // ShadeBlock reads facing only where the body shows within the bevel, so elsewhere the
            // normal is not worked out and facing stays 0.
            if (here.depth > -field.Inset() && here.depth < BevelWidth) {
                const Vector2 normal = field.OutwardNormal(point);
                here.facing = normal.x * LightDirection.x + normal.y * LightDirection.y;
            }
            // Measured in pixels, so the seam line stays equally thin at any cell size.
            here.seam = paint::Clamp01(1.0f - field.SeamDistance(point) / (1.4f * pixel));
        }
    }
    return geometry;
}

// What every cell shares, by pixel within the cell: the sheen and the coverage of the mark and
// of its drop shadow.
struct CellTables {
    std::vector<float> sheen;
    std::vector<float> mark;
    std::vector<float> markShadow;
};

CellTables MakeCellTables(CellMark mark, int32_t cellPixels) {
    const float pixel = 1.0f / static_cast<float>(cellPixels);
    const std::vector<Vector2> star = paint::StarCorners({}, 5, 0.21f, 0.09f);
    const size_t count = static_cast<size_t>(cellPixels) * cellPixels;
    CellTables tables{std::vector<float>(count), std::vector<float>(count), std::vector<float>(count)};
    for (int32_t py = 0; py < cellPixels; ++py) {
        for (int32_t px = 0; px < cellPixels; ++px) {
            // Relative to the cell's centre with y up: at 64 pixels the top left pixel is at
            // (-0.492, 0.492).
            const Vector2 local{(px + 0.5f) * pixel - 0.5f, 0.5f - (py + 0.5f) * pixel};
            const size_t index = static_cast<size_t>(py) * cellPixels + px;
            // A horizontal band centred 0.28 above the middle: full there, about 0.37 at 0.16
            // above or below, and down to a fifth at the cell's left and right edges.
            const float sheen =
                std::exp(-std::pow((local.y - 0.28f) / 0.16f, 2.0f)) * (1.0f - std::fabs(local.x) * 1.6f);
            tables.sheen[index] = paint::Clamp01(sheen);
            // Dividing by the pixel size turns cells into pixels, so the soft edge is equally wide
            // at every cell size.
            tables.mark[index] = paint::Coverage(MarkDistance(mark, local, star) / pixel);
            // Looking up the mark 1.3 pixels up and to the left makes its shadow appear that far
            // down and to the right.
            const Vector2 shadowLocal{local.x - 1.3f * pixel, local.y + 1.3f * pixel};
            tables.markShadow[index] = paint::Coverage(MarkDistance(mark, shadowLocal, star) / pixel);
        }
    }
    return tables;
}

engine::Image ShadeBlock(const ShapeField& field, const std::vector<PixelGeometry>& geometry,
                         int32_t colorIndex, int32_t cellPixels) {
    const bool rainbow = colorIndex == RainbowColorIndex;
    // An index outside the colours takes the mark of the nearest one.
    const CellTables tables =
        MakeCellTables(CellMarks[static_cast<size_t>(std::clamp(colorIndex, 0, ColorCount - 1))], cellPixels);
    const Rgba base = BlockTone(colorIndex);
    const float pixel = 1.0f / static_cast<float>(cellPixels);
    const int32_t width = field.Columns() * cellPixels;
    const int32_t height = field.Rows() * cellPixels;
    engine::Image image(width, height);
    for (int32_t py = 0; py < height; ++py) {
        for (int32_t px = 0; px < width; ++px) {
            const PixelGeometry& here = geometry[static_cast<size_t>(py) * width + px];
            if (!here.inCells) {
                continue;
            }
            const float u = (px + 0.5f) * pixel;
            const float v = field.Rows() - (py + 0.5f) * pixel;
            Rgba tone = base;
            // The position runs from about 0 at the upper left corner to about 1 at the lower
            // right (0.55 + 0.45). Dividing by the shape's own size stretches the whole sweep over
            // it, whatever its proportions.
            if (rainbow) {
                // A sweep through the hues across the block, the same on every shape.
                tone = RainbowTone(u / field.Columns() * 0.55f + (1.0f - v / field.Rows()) * 0.45f);
            }
            const Rgba glowColor = paint::Mix(tone, {1, 1, 1, 1}, 0.25f);
            // 0 at the outline, 1 at the full inset. The glow falls with the square: 0.6 just
            // outside the outline, 0.15 halfway, nothing at the cells' edge.
            const float outside = paint::Clamp01(-here.depth / field.Inset());
            const float glow = here.depth < 0.0f ? 0.6f * (1.0f - outside) * (1.0f - outside) : 0.0f;
            const float cover = paint::Coverage(-here.depth / pixel);
            // Outside the body there is only glow, so the rest of the shading is skipped.
            if (cover <= 0.0f) {
                image.At(px, py) = paint::ToRgba8(paint::WithAlpha(glowColor, glow));
                continue;
            }
            // Body: brighter at the top, a soft sheen in the upper part of each cell, the seams
            // between cells, the bevel.
            const size_t cellIndex = static_cast<size_t>(py % cellPixels) * cellPixels + px % cellPixels;
            // From 0.84 at the bottom of the whole shape to 1.10 at its top, not per cell.
            Rgba body = paint::Shade(tone, 0.84f + 0.26f * v / field.Rows());
            body = paint::Mix(body, {1, 1, 1, 1}, 0.16f * tables.sheen[cellIndex]);
            body = paint::Shade(body, 1.0f - 0.22f * here.seam);
            // The same formula as Bevel at strength 1, using the facing already stored for the
            // pixel; a change to one needs the other to follow if the looks are to match.
            if (here.depth < BevelWidth) {
                const float edge = 1.0f - paint::Clamp01(here.depth / BevelWidth);
                const float amount = edge * edge;
                body = here.facing > 0.0f ? paint::Mix(body, {1, 1, 1, 1}, here.facing * amount * 0.75f)
                                          : paint::Mix(body, {0, 0, 0, 1}, -here.facing * amount * 0.55f);
            }
            // The colour's mark, light with a dark drop shadow below and to the right.
            body = paint::Mix(body, paint::Shade(body, 0.45f), 0.55f * tables.markShadow[cellIndex]);
            const Rgba markColor = rainbow ? Rgba{1, 1, 1, 1} : paint::Mix(tone, {1, 1, 1, 1}, 0.72f);
            // Mixed in after the shadow, so the mark covers the part of the shadow beneath it.
            body = paint::Mix(body, markColor, 0.92f * tables.mark[cellIndex]);
            // On the outline itself the body covers a pixel only partly, and the glow fills in
            // behind it rather than leaving a clear fringe.
            image.At(px, py) =
                paint::ToRgba8(paint::Over(paint::WithAlpha(body, cover), paint::WithAlpha(glowColor, glow)));
        }
    }
    return image;
}

} // namespace

engine::Image BlockArt::Make(std::span<const SquareCoordinate> cells, int32_t colorIndex,
                             int32_t cellPixels) {
    const ShapeField field(cells, Inset, CornerRadius);
    return ShadeBlock(field, ShapeGeometry(field, cellPixels), colorIndex, cellPixels);
}

// Geometry depends on the cells alone, so it is worked out once and only ShadeBlock runs per
// colour. Each image stands at its colour index and equals what Make gives for that colour.
std::array<engine::Image, ColorCount> BlockArt::MakeEveryColor(std::span<const SquareCoordinate> cells,
                                                               int32_t cellPixels) {
    const ShapeField field(cells, Inset, CornerRadius);
    const std::vector<PixelGeometry> geometry = ShapeGeometry(field, cellPixels);
    std::array<engine::Image, ColorCount> images;
    for (int32_t color = 0; color < ColorCount; ++color) {
        images[static_cast<size_t>(color)] = ShadeBlock(field, geometry, color, cellPixels);
    }
    return images;
}

engine::Image BlockArt::MakeShadow(std::span<const SquareCoordinate> cells, int32_t cellPixels) {
    const ShapeField field(cells, Inset, CornerRadius);
    return Render(field, cellPixels, [&](Vector2 point) {
        const float depth = field.Depth(point);
        // The fade is centred on the outline: nothing at one inset outside, 0.275 on the outline,
        // the full 0.55 at one inset inside.
        const float alpha = 0.55f * paint::Smoothstep(-field.Inset(), field.Inset(), depth);
        return Rgba{0.02f, 0.02f, 0.06f, alpha};
    });
}

engine::Image BlockArt::MakeGameOver(std::span<const SquareCoordinate> cells, int32_t cellPixels) {
    const ShapeField field(cells, Inset, CornerRadius);
    const float pixel = 1.0f / static_cast<float>(cellPixels);
    // Two cracks per cell, from a point on the cell's edge to a point near its middle.
    std::vector<std::pair<Vector2, Vector2>> cracks;
    // A fixed start gives the same cells the same cracks every time. Each draw advances it, so
    // adding or moving one changes every later crack.
    uint32_t seed = 17;
    for (const SquareCoordinate cell : cells) {
        for (int32_t i = 0; i < 2; ++i) {
            const float side = paint::Hash01(seed++);
            const float along = 0.2f + 0.6f * paint::Hash01(seed++);
            // The first crack starts near the cell's bottom or top, the second near its left or
            // right.
            Vector2 from{cell.x + along, cell.y + (side < 0.5f ? 0.1f : 0.9f)};
            if (i == 1) {
                from = {cell.x + (side < 0.5f ? 0.1f : 0.9f), cell.y + along};
            }
            const Vector2 to{cell.x + 0.35f + 0.3f * paint::Hash01(seed++),
                             cell.y + 0.35f + 0.3f * paint::Hash01(seed++)};
            // The midpoint shifted by up to 0.06 cells each way, so a crack is two segments with a
            // kink.
            const Vector2 bend{(from.x + to.x) * 0.5f + 0.12f * (paint::Hash01(seed++) - 0.5f),
                               (from.y + to.y) * 0.5f + 0.12f * (paint::Hash01(seed++) - 0.5f)};
            cracks.emplace_back(from, bend);
            cracks.emplace_back(bend, to);
        }
    }
    return Render(field, cellPixels, [&](Vector2 point) {
        const float depth = field.Depth(point);
        const float cover = paint::Coverage(-depth / pixel);
        const float height = point.y / static_cast<float>(field.Rows());
        Rgba body = paint::Shade(Rgba{0.38f, 0.40f, 0.46f, 1.0f}, 0.85f + 0.25f * height);
        const float grain = paint::Hash01(static_cast<uint32_t>(point.x * 997.0f) * 131u +
                                          static_cast<uint32_t>(point.y * 991.0f));
        body = paint::Shade(body, 0.96f + 0.08f * grain);
        float crack = 1e9f;
        for (const auto& [from, to] : cracks) {
            crack = std::min(crack, paint::SegmentDistance(point, from, to));
        }
        // Subtracting 0.6 gives the line a half-width in pixels, so cracks stay about 1.2 pixels
        // wide at any cell size.
        body =
            paint::Mix(body, Rgba{0.12f, 0.12f, 0.15f, 1.0f}, 0.85f * paint::Coverage(crack / pixel - 0.6f));
        const float seam = paint::Clamp01(1.0f - field.SeamDistance(point) / (1.4f * pixel));
        body = paint::Shade(body, 1.0f - 0.25f * seam);
        body = Bevel(body, field, point, depth, 0.8f);
        return paint::WithAlpha(body, cover);
    });
}

engine::Image BlockArt::MakeGhost(std::span<const SquareCoordinate> cells, int32_t cellPixels) {
    const ShapeField field(cells, Inset, CornerRadius);
    const float pixel = 1.0f / static_cast<float>(cellPixels);
    return Render(field, cellPixels, [&](Vector2 point) {
        const float depthPixels = field.Depth(point) / pixel;
        const float inside = paint::Coverage(-depthPixels);
        // At or below zero for depths of 0 to 3 pixels: a three-pixel line just inside the
        // outline.
        const float outline = paint::Coverage(std::fabs(depthPixels - 1.5f) - 1.5f);
        const float glow = depthPixels < 0.0f ? 0.35f * std::exp(depthPixels / 2.5f) : 0.0f;
        // The strongest layer wins instead of adding up, so alpha never passes 0.95 where fill and
        // outline meet.
        const float alpha = std::max({0.3f * inside, 0.95f * outline, glow});
        return Rgba{1.0f, 1.0f, 1.0f, alpha};
    });
}

engine::Image BlockArt::MakeElectric(std::span<const SquareCoordinate> cells, int32_t cellPixels,
                                     int32_t frame) {
    const ShapeField field(cells, Inset, CornerRadius);
    const float pixel = 1.0f / static_cast<float>(cellPixels);
    // Jagged bolts across each cell between two points on its edges, kept by cell so that a pixel
    // only looks at the bolts of its own cell.
    using Bolt = std::pair<Vector2, Vector2>;
    // Rows count from the bottom, as the cells do; the lookup in the shader below must use the
    // same index.
    std::vector<std::vector<Bolt>> boltsByCell(static_cast<size_t>(field.Columns()) * field.Rows());
    // Each frame starts its own run of draws (1000, 8919, 16838), so frames differ but each comes
    // out the same every time.
    uint32_t seed = 1000u + static_cast<uint32_t>(frame) * 7919u;
    auto edgePoint = [&](const SquareCoordinate cell, float pick) {
        const float along = 0.15f + 0.7f * paint::Hash01(seed++);
        // Sides are 0 left, 1 right, 2 bottom, 3 top. A pick above 1 wraps round: 1.4 gives 5,
        // which is side 1.
        const int32_t side = static_cast<int32_t>(pick * 4.0f) % 4;
        const float fx = side == 0 ? 0.1f : side == 1 ? 0.9f : along;
        const float fy = side == 2 ? 0.1f : side == 3 ? 0.9f : along;
        return Vector2{cell.x + fx, cell.y + fy};
    };
    for (const SquareCoordinate cell : cells) {
        std::vector<Bolt>& bolts = boltsByCell[static_cast<size_t>(cell.y) * field.Columns() + cell.x];
        for (int32_t i = 0; i < 2; ++i) {
            const float pick = paint::Hash01(seed++);
            const Vector2 from = edgePoint(cell, pick);
            // The pick moves on by a quarter to three quarters of the way round, one to three
            // sides, so a bolt does not end on the side it started from.
            const Vector2 to = edgePoint(cell, pick + 0.25f + 0.5f * paint::Hash01(seed++));
            constexpr int32_t Steps = 5;
            Vector2 previous = from;
            for (int32_t step = 1; step <= Steps; ++step) {
                const float t = static_cast<float>(step) / Steps;
                Vector2 next{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
                // The last step is left unshifted so that the bolt ends exactly at its end point.
                // The shifts reach 0.09 cells and the points lie at least 0.1 from the cell's
                // edge, so a bolt never leaves its cell.
                if (step < Steps) {
                    next.x += 0.18f * (paint::Hash01(seed++) - 0.5f);
                    next.y += 0.18f * (paint::Hash01(seed++) - 0.5f);
                }
                bolts.emplace_back(previous, next);
                previous = next;
            }
        }
    }
    return Render(field, cellPixels, [&](Vector2 point) {
        // Render calls this only for points in the shape's cells, so the rounded-down point is a
        // valid cell.
        const auto& bolts = boltsByCell[static_cast<size_t>(std::floor(point.y)) * field.Columns() +
                                        static_cast<size_t>(std::floor(point.x))];
        // Squared distances order the same way, so one square root after the loop is enough.
        float nearest = 1e18f;
        for (const auto& [from, to] : bolts) {
            nearest = std::min(nearest, paint::SegmentDistanceSquared(point, from, to));
        }
        const float distancePixels = std::sqrt(nearest) / pixel;
        const float core = paint::Coverage(distancePixels - 1.2f);
        const float halo = 0.85f * std::exp(-distancePixels / 4.0f);
        const float depth = field.Depth(point);
        // Fades on both sides of the outline, unlike the wash, which fills only the inside.
        const float rim = 0.7f * std::exp(-std::fabs(depth) / pixel / 2.5f);
        const float wash = depth > 0.0f ? 0.18f : 0.0f;
        const Rgba haloColor{0.5f, 0.88f, 1.0f, std::max({halo, rim, wash})};
        return paint::Over(Rgba{1.0f, 1.0f, 1.0f, core}, haloColor);
    });
}

} // namespace content

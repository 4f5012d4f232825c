// The icon: the board's dark tile, and blocks from BlockArt placed on a three by three grid.
#include "content/art/AppIcon.h"

#include "content/art/BlockArt.h"
#include "content/art/BlockPalette.h"
#include "content/art/Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {

namespace {

struct Placed {
    std::vector<SquareCoordinate> cells; // the shape, from its lower-left square
    int32_t colorIndex = 0;
    int32_t row = 0; // the lower-left square on the icon's grid, rows up from the bottom
    int32_t column = 0;
};

constexpr int32_t GridCells = 3;
// Share of the icon's side that the grid of blocks covers; the rest is the tile's border.
constexpr float GridShare = 0.8f;

void BlendOnto(engine::Image& target, const engine::Image& source, int32_t left, int32_t top) {
    for (int32_t y = 0; y < source.height; ++y) {
        for (int32_t x = 0; x < source.width; ++x) {
            const int32_t tx = left + x;
            const int32_t ty = top + y;
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) {
                continue;
            }
            const paint::Rgba over =
                paint::Over(paint::FromRgba8(source.At(x, y)), paint::FromRgba8(target.At(tx, ty)));
            target.At(tx, ty) = paint::ToRgba8(over);
        }
    }
}

} // namespace

engine::Image AppIcon::Draw(int32_t pixels) {
    pixels = std::max(pixels, MinPixels);
    const float side = static_cast<float>(pixels);
    // The tile: a rounded square, lighter at the top as the board is under its lights.
    const paint::Rgba bottom{0.06f, 0.07f, 0.14f, 1.0f};
    const paint::Rgba top{0.16f, 0.18f, 0.32f, 1.0f};
    const float margin = side / 32.0f;
    const float corner = side * 0.18f;
    engine::Image icon = paint::Draw(pixels, pixels, [&](engine::Vector2 point) {
        const float distance =
            paint::BoxDistance(point, {side / 2, side / 2}, {side / 2 - margin, side / 2 - margin}, corner);
        return paint::WithAlpha(paint::Mix(bottom, top, point.y / side), paint::Coverage(distance));
    });

    const int32_t cell = std::max(2, static_cast<int32_t>(std::lround(side * GridShare / GridCells)));
    const int32_t offset = (pixels - cell * GridCells) / 2;
    // A row about to clear below, a tall block beside it, and a rainbow block falling in.
    const std::vector<Placed> blocks = {
        {{{0, 0}, {0, 1}}, 0, 0, 0},
        {{{0, 0}}, 1, 0, 2},
        {{{0, 0}}, 2, 1, 0},
        {{{0, 0}, {1, 0}}, 3, 1, 2},
        {{{0, 0}}, RainbowColorIndex, 2, 1},
    };
    for (const Placed& block : blocks) {
        const engine::Image image = BlockArt::Make(block.cells, block.colorIndex, cell);
        const int32_t left = offset + block.column * cell;
        const int32_t topEdge = pixels - offset - block.row * cell - image.height;
        BlendOnto(icon, image, left, topEdge);
    }
    return icon;
}

} // namespace content

// The placeholder board: layout from the output size, one batch per texture.
#include "app/DemoView.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The background is given in floats from 0 to 1, the three colours under it in bytes from 0 to
// 255, so a value carried from one form to the other has to be scaled.
constexpr engine::Color Background{0.04f, 0.05f, 0.09f, 1.0f};
constexpr engine::Rgba8 BoardPanel{18, 22, 38, 255};
constexpr engine::Rgba8 EmptyCell{34, 40, 66, 255};
constexpr engine::Rgba8 TitleColour{236, 240, 255, 255};

// A block one row high, measured in board cells: column 3 with width 2 covers columns 3 and 4.
// Draw does no clipping to the board, so column + width has to stay within DemoView::Columns.
struct DemoBlock {
    int32_t column;
    int32_t row; // 0 is the top row
    int32_t width;
    engine::Rgba8 colour;
};

// A few blocks resting at the bottom, in the game's kind of colours.
constexpr DemoBlock DemoBlocks[] = {
    {0, 13, 3, {255, 92, 120, 255}},  {3, 13, 2, {70, 200, 255, 255}},  {6, 13, 2, {255, 200, 60, 255}},
    {1, 12, 2, {120, 240, 130, 255}}, {4, 12, 4, {180, 110, 255, 255}}, {2, 11, 1, {255, 140, 60, 255}},
    {5, 11, 2, {70, 200, 255, 255}},  {3, 10, 3, {255, 92, 120, 255}},
};

// Rises from 0 at edge0 to 1 at edge1, flat at both ends, and holds those values outside. The
// edges must differ, since their difference is the divisor.
float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

engine::Image DemoView::MakeTile(int32_t size, float cornerRadius) {
    engine::Image image(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            // Signed distance to a rounded square, sampled at the pixel centre.
            const float px = std::fabs(static_cast<float>(x) + 0.5f - half) - (half - cornerRadius);
            const float py = std::fabs(static_cast<float>(y) + 0.5f - half) - (half - cornerRadius);
            // The first term measures how far the pixel lies past the corner's centre lines, the
            // second goes negative deep inside. For size 64 and radius 12, pixel (0, 32) has px
            // 11.5 and py -19.5, so outside is 11.5 and distance -0.5.
            const float outside =
                std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f);
            const float distance = outside - cornerRadius;
            // Coverage fades over the last pixel inside the edge: a distance of -0.5 gives 0.5,
            // stored as 127, while the corner pixel (0, 0), about 4.3 outside, gets 0.
            const float alpha = 1.0f - Smoothstep(-1.0f, 0.0f, distance);
            // Lighter at the top, with a bright rim: reads as a lit tile once tinted.
            const float shade = 0.78f + 0.22f * (1.0f - static_cast<float>(y) / static_cast<float>(size));
            const float rim = Smoothstep(-3.5f, -2.0f, distance); // 0 inside, 1 at the edge
            // Closes the gap between shade and full white by the rim's share, so the result stays
            // between shade and 1 at any height.
            const float lit = shade + (1.0f - shade) * rim;
            const auto value = static_cast<uint8_t>(std::clamp(lit, 0.0f, 1.0f) * 255.0f);
            image.At(x, y) = {value, value, value, static_cast<uint8_t>(alpha * 255.0f)};
        }
    }
    return image;
}

engine::Image DemoView::MakeGlow(int32_t size) {
    engine::Image image(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // Distances are in units of half the side, so the image's corners reach about 1.4.
            // Without the clamp the negative falloff there would turn positive when squared and
            // light the corners up. Halfway out, 0.5 squared gives alpha 63.
            const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            image.At(x, y) = {255, 255, 255, static_cast<uint8_t>(falloff * falloff * 255.0f)};
        }
    }
    return image;
}

DemoView::DemoView(engine::RenderBackend& renderer)
    : _renderer(renderer), _tileImage(std::make_shared<engine::Image>(MakeTile(64, 12.0f))),
      _glowImage(std::make_shared<engine::Image>(MakeGlow(64))) {
    // Room for 1344 vertices and 2016 indices. The largest batch Draw builds is one quad for each
    // of the 112 cells, so the vectors do not grow during a frame.
    _vertices.reserve(4 * Columns * Rows * 3);
    _indices.reserve(6 * Columns * Rows * 3);
}

void DemoView::AddQuad(engine::PixelRect rect, engine::Rgba8 color, float u0, float u1) {
    // Read before the corners go in, because indices count from the start of the batch: the second
    // quad gets 4, 5, 6, 4, 6, 7.
    const auto first = static_cast<int32_t>(_vertices.size());
    _vertices.push_back({{rect.x, rect.y}, color, {u0, 0.0f}});
    _vertices.push_back({{rect.x + rect.width, rect.y}, color, {u1, 0.0f}});
    _vertices.push_back({{rect.x + rect.width, rect.y + rect.height}, color, {u1, 1.0f}});
    _vertices.push_back({{rect.x, rect.y + rect.height}, color, {u0, 1.0f}});
    for (const int32_t corner : {0, 1, 2, 0, 2, 3}) {
        _indices.push_back(first + corner);
    }
}

void DemoView::AddWideTile(engine::PixelRect rect, engine::Rgba8 color) {
    // Half the height matches half of the square texture, which keeps the corners round; half the
    // width is the limit, so the caps never overlap. A 144 x 44 tile gets caps of 22 and a middle
    // of 100.
    const float cap = std::min(rect.height * 0.5f, rect.width * 0.5f);
    AddQuad({rect.x, rect.y, cap, rect.height}, color, 0.0f, 0.5f);
    // A zero-width texture span draws wrongly in SDL's software renderer; a narrow one is safe.
    AddQuad({rect.x + cap, rect.y, rect.width - cap * 2.0f, rect.height}, color, 0.45f, 0.55f);
    AddQuad({rect.x + rect.width - cap, rect.y, cap, rect.height}, color, 0.5f, 1.0f);
}

// One draw call takes one texture, so everything queued has to be flushed before quads for another
// texture are added. Clearing keeps the vectors' capacity for the next batch.
void DemoView::Flush(engine::TextureId texture) {
    _renderer.DrawTriangles(texture, _vertices, _indices);
    _vertices.clear();
    _indices.clear();
}

void DemoView::Draw(int64_t frame) {
    const engine::PixelSize output = _renderer.OutputSize();
    const auto width = static_cast<float>(output.width);
    const auto height = static_cast<float>(output.height);
    // The board takes most of a portrait screen and is centred; the title sits above it.
    const float cell = std::floor(std::min(width * 0.9f / Columns, height * 0.78f / Rows));
    // On a 720 x 1280 output the width allows 81 a cell and the height 71.3, so cell is 71, the
    // board 568 x 994, left 76, top 192 and gap 4.
    const float boardWidth = cell * Columns;
    const float boardHeight = cell * Rows;
    const float left = std::floor((width - boardWidth) * 0.5f);
    const float top = std::floor(height * 0.15f);
    const float gap = std::max(2.0f, std::round(cell * 0.06f));

    _renderer.BeginFrame(Background);

    const float border = gap * 2.0f;
    AddQuad({left - border, top - border, boardWidth + border * 2.0f, boardHeight + border * 2.0f},
            BoardPanel);
    Flush(engine::NoTexture);

    const engine::TextureId tile = _renderer.RegisterTexture(_tileImage);
    const engine::TextureId glow = _renderer.RegisterTexture(_glowImage);
    for (int32_t row = 0; row < Rows; ++row) {
        for (int32_t column = 0; column < Columns; ++column) {
            // Each cell is inset by gap on all four sides, which leaves two gaps between
            // neighbours: a cell of 71 with gap 4 draws a 63-wide square.
            AddQuad(
                {left + column * cell + gap, top + row * cell + gap, cell - gap * 2.0f, cell - gap * 2.0f},
                EmptyCell);
        }
    }
    Flush(tile);

    // The glow breathes over about four seconds (250 frames at 60 a second).
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(frame) * 2.0f * 3.14159265f / 250.0f);
    for (const DemoBlock& block : DemoBlocks) {
        engine::Rgba8 halo = block.colour;
        // With pulse between 0 and 1 the alpha stays between 70 and 130, well inside a byte.
        halo.a = static_cast<uint8_t>(70.0f + 60.0f * pulse);
        const float spread = cell * 0.6f;
        // The round glow is stretched over the block plus 0.6 of a cell on each side, so a block
        // three cells wide gets a halo 4.2 by 2.2 cells.
        AddQuad({left + block.column * cell - spread, top + block.row * cell - spread,
                 block.width * cell + spread * 2.0f, cell + spread * 2.0f},
                halo);
    }
    // The halos go out as a batch of their own ahead of the blocks; queuing both in one loop would
    // mix two textures and put halos over neighbouring tiles.
    Flush(glow);
    for (const DemoBlock& block : DemoBlocks) {
        AddWideTile({left + block.column * cell + gap, top + block.row * cell + gap,
                     block.width * cell - gap * 2.0f, cell - gap * 2.0f},
                    block.colour);
    }
    Flush(tile);

    // The smaller limit wins, so the title fits narrow windows too: 720 x 1280 gives 57.6 by
    // height and 54 by width, hence 54.
    const auto titleSize = static_cast<int32_t>(std::round(std::min(height * 0.045f, width * 0.075f)));
    _renderer.DrawText({.text = "Glow Tile Cascade",
                        .pixelSize = titleSize,
                        .color = TitleColour,
                        .box = {0.0f, 0.0f, width, top - border},
                        .horizontal = engine::HorizontalAlignment::Center,
                        .vertical = engine::VerticalAlignment::Middle,
                        .clip = std::nullopt});
    _renderer.EndFrame();
}

} // namespace app
